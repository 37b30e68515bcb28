/*
 * Exercises the video layer: writing with clipping, colours and palettes, clearing and scrolling,
 * boxes and the cursor. The tests set a position, colours and sometimes a window, call one
 * routine, and read the character and attribute bytes back from video_memory. The fixture zeroes
 * that memory first, so a NUL marks a cell that was not written, while a blank was. Positions
 * count from 1, and an attribute holds the background in its high four bits and the foreground in
 * its low four.
 */
#include "screen/video.h"

#include "video_cells.h"

#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "harness/test_dirs.h"
#include "platform/terminal.h"
#include "platform/terminal_device.h"

using namespace cells;

namespace {

class video_layer : public screen_fixture {};

TEST_F(video_layer, put_string_stops_at_the_right_edge) {
    std::string hundred(100, 'x');
    // Marks the last character that fits, at index 79 for column 80, so a cut one cell early or
    // late is seen.
    hundred[79] = 'E';
    set_cursor(3, 1);
    put_string(hundred.c_str());
    EXPECT_EQ(text(3, 1, 80), hundred.substr(0, 80));
    // The cursor comes to rest one past the edge and not on the next row.
    EXPECT_EQ(cursor.column, 81);
    EXPECT_EQ(ch(4, 1), '\0') << "nothing wraps onto the next row";
}

TEST_F(video_layer, writes_clip_to_a_narrowed_window_right_edge) {
    // The right edge is now column 10, so a string started at column 8 shows three characters and
    // five stars from column 9 show two. put_char is the exception and writes column 11 as well.
    set_window(1, 1, 25, 10);
    set_cursor(2, 8);
    put_string("abcdef");
    EXPECT_EQ(text(2, 8, 3), "abc");
    EXPECT_EQ(ch(2, 11), '\0');
    set_cursor(3, 8);
    put_chars("abcdef", 6);
    EXPECT_EQ(ch(3, 11), '\0');
    set_cursor(4, 9);
    repeat_char(5, '*');
    EXPECT_EQ(text(4, 9, 3), std::string("**") + '\0');
    set_cursor(5, 10);
    put_char('p');
    put_char('q');
    EXPECT_EQ(text(5, 10, 2), "pq") << "put_char does not clip";
}

TEST_F(video_layer, repeat_char_is_cut_at_the_edge_and_keeps_the_cursor) {
    set_colours(4, 1);
    set_cursor(7, 5);
    // Asks for 80 cells from column 5, where only 76 are left. The fill 0x14 is background 1 with
    // foreground 4.
    repeat_char(80, ' ');
    EXPECT_EQ(ch(7, 4), '\0');
    for (int column = 5; column <= 80; ++column) {
        ASSERT_EQ(ch(7, column), ' ') << column;
        ASSERT_EQ(attr(7, column), 0x14) << column;
    }
    EXPECT_EQ(ch(8, 1), '\0');
    EXPECT_EQ(cursor.row, 7);
    EXPECT_EQ(cursor.column, 5);
}

TEST_F(video_layer, put_chars_blanks_unprintable_bytes_and_advances) {
    // NUL, 0x07, 0x80 and 0xFF are to become blanks, while 0x7F is written as it is. Each of the
    // nine bytes takes one cell, so the columns of a fixed-width field stay aligned.
    const char field[] = {'A', '\0', 'B', '\x07', 'C', '\x80', '\xFF', '\x7F', 'D'};
    set_cursor(1, 1);
    put_chars(field, 9);
    // The "D" is a separate literal because "\x7FD" would be read as one longer hex escape.
    EXPECT_EQ(text(1, 1, 9), std::string("A B C  \x7F") + "D");
    EXPECT_EQ(cursor.column, 10);
}

TEST_F(video_layer, put_printable_skips_unprintable_bytes) {
    const char* time_text = "Mon Jan  1 09:00:00 1990\n";
    // The text has 24 characters before its line feed and fills columns 19 to 42. Unlike
    // put_chars, put_printable gives a skipped byte no cell, so the cursor stops at 43.
    set_cursor(25, 19);
    put_printable(time_text);
    EXPECT_EQ(text(25, 19, 24), "Mon Jan  1 09:00:00 1990");
    EXPECT_EQ(ch(25, 43), '\0');
    EXPECT_EQ(cursor.column, 43);
    set_cursor(2, 1);
    put_printable("a\tb\x90");
    EXPECT_EQ(text(2, 1, 3), std::string("ab") + '\0');
}

TEST_F(video_layer, set_colours_ignores_each_value_out_of_range) {
    struct {
        int fg, bg;
        uint8_t attribute;
    } cases[] = {{16, 3, 0x37}, {5, -1, 0x05}, {-2, 20, 0x07}, {15, 15, 0xFF}};
    for (const auto& c : cases) {
        // Puts back a known pair first, since a refused value keeps whatever was set before.
        set_colours(7, 0);
        set_colours(c.fg, c.bg);
        EXPECT_EQ(current_attribute(), c.attribute) << c.fg << "," << c.bg;
    }
}

TEST_F(video_layer, role_colours_come_from_the_active_palette) {
    for (int role = 0; role <= role_help; ++role) {
        set_role_colours(role, false);
        EXPECT_EQ(current_attribute(), role_attr(role)) << role;
        set_role_colours(role, true);
        EXPECT_EQ(current_attribute(), role_attr(role, true)) << role;
    }
    config.video_mode[0] = 'M';
    // The changed mode takes effect only through this call, which picks the table that
    // set_role_colours reads.
    select_palette();
    set_role_colours(role_error, false);
    EXPECT_EQ(current_attribute(), 0x07) << "monochrome palette";
    EXPECT_EQ(active_palette, config.mono_palette);
}

// The palette follows the terminal as well as the video mode: a terminal
// without colour shows the monochrome table even when the mode says colour.
TEST_F(video_layer, a_terminal_without_colour_selects_the_monochrome_table) {
    struct {
        const char* term_type;
        char mode;
        bool mono;
    } cases[] = {
        {"xterm-256color", 'C', false}, {"linux", 'C', false}, {"vt100", 'C', true},
        {"vt100", 'M', true},           {"xterm-256color", 'M', true},
    };
    // A plain file takes the terminal's output and /dev/null serves as its input, so the test
    // needs no real terminal. Both descriptors are shared by all the cases and closed after the
    // loop.
    std::string path = make_test_dir("palette_terminal") + "/terminal.out";
    int out = open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
    int in = open("/dev/null", O_RDONLY);
    ASSERT_GE(out, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.term_type) + " mode " + c.mode);
        std::string message;
        ASSERT_TRUE(open_terminal_on(c.term_type, in, out, 25, 80, message)) << message;
        config.video_mode[0] = c.mode;
        // Must come while the terminal is open, because the choice depends on the terminal type as
        // well as the mode. Colour needs both to allow it.
        select_palette();
        EXPECT_EQ(active_palette, c.mono ? config.mono_palette : config.colour_palette);
        close_terminal();
    }
    close(out);
    close(in);
    config.video_mode[0] = 'C';
    select_palette();
    EXPECT_EQ(active_palette, config.colour_palette) << "no terminal open: the mode decides";
}

TEST_F(video_layer, clear_window_fills_only_the_text_window) {
    set_colours(2, 1);
    // The arguments are top, left, bottom and right: rows 3 to 5 and columns 4 to 6. The loops
    // below also look at the ring of cells around it.
    set_window(3, 4, 5, 6);
    clear_window();
    set_window(1, 1, 25, 80);
    for (int row = 2; row <= 6; ++row)
        for (int column = 3; column <= 7; ++column) {
            bool inside = row >= 3 && row <= 5 && column >= 4 && column <= 6;
            EXPECT_EQ(ch(row, column), inside ? ' ' : '\0') << row << "," << column;
            EXPECT_EQ(attr(row, column), inside ? 0x12 : 0) << row << "," << column;
        }
}

TEST_F(video_layer, scroll_region_moves_rows_and_blanks_the_uncovered_ones) {
    for (int row = 3; row <= 6; ++row) {
        set_cursor(row, 1);
        // Rows 3 to 6 get the letters d to g, with the row number as foreground, so both the text
        // and the colour tell where a moved cell came from.
        set_colours(row, 0);
        put_string(std::string(4, static_cast<char>('a' + row)).c_str());
    }
    // Moves columns 2 and 3 of rows 3 to 6 up by one. Row 3 keeps its outer "d" cells and receives
    // the inner "ee", and only the uncovered cells of row 6 get the fill attribute.
    scroll_region(3, 2, 6, 3, 1, scroll_up, 0x70);
    EXPECT_EQ(text(3, 1, 4), "deed") << "only columns 2-3 move";
    EXPECT_EQ(attr(3, 2), 4);
    EXPECT_EQ(attr(3, 1), 3);
    EXPECT_EQ(text(5, 1, 4), "fggf");
    EXPECT_EQ(text(6, 1, 4), "g  g");
    EXPECT_EQ(attr(6, 2), 0x70);

    // Works on the result of the first scroll: rows 3 and 4 move down to 5 and 6, and the two rows
    // they leave are blanked.
    scroll_region(3, 1, 6, 4, 2, scroll_down, 0x07);
    EXPECT_EQ(text(3, 1, 4), "    ");
    EXPECT_EQ(text(4, 1, 4), "    ");
    EXPECT_EQ(text(5, 1, 4), "deed");
    EXPECT_EQ(text(6, 1, 4), "effe");

    scroll_region(3, 1, 6, 4, 0, scroll_up, 0x1F);
    for (int row = 3; row <= 6; ++row)
        EXPECT_EQ(text(row, 1, 4), "    ") << "lines 0 clears";
    EXPECT_EQ(attr(6, 4), 0x1F);
}

TEST_F(video_layer, draw_box_draws_a_single_frame_and_leaves_the_inside) {
    set_colours(3, 1);
    // The order here is left, top, right, bottom, unlike set_window, which starts with the top
    // row. The frame covers columns 2 to 6 and rows 3 to 5.
    draw_box(2, 3, 6, 5);
    EXPECT_EQ(text(3, 2, 5), "\xDA\xC4\xC4\xC4\xBF");
    EXPECT_EQ(text(4, 2, 5), std::string("\xB3") + std::string(3, '\0') + "\xB3");
    EXPECT_EQ(text(5, 2, 5), "\xC0\xC4\xC4\xC4\xD9");
    EXPECT_EQ(attr(5, 6), 0x13);
    EXPECT_EQ(ch(3, 7), '\0');
}

TEST_F(video_layer, cursor_shape_follows_visibility_and_adapter) {
    set_cursor_visible(0);
    EXPECT_FALSE(cursor.visible);
    EXPECT_EQ(cursor.start_line, 0x27);
    EXPECT_EQ(cursor.end_line, 7);
    set_cursor_visible(1);
    EXPECT_EQ(cursor.start_line, 6);
    EXPECT_EQ(cursor.end_line, 7);
    video_segment = 0xB000;
    set_cursor_visible(-1);
    EXPECT_TRUE(cursor.visible);
    EXPECT_EQ(cursor.start_line, 12);
    EXPECT_EQ(cursor.end_line, 13);
    // Sets the segment back to 0xB800, which the lines above changed.
    init_video();
    EXPECT_EQ(video_segment, 0xB800);
}

TEST_F(video_layer, teletype_keeps_the_cell_attribute) {
    // Gives the row a known attribute first, since the fixture leaves zeroes. The colours set next
    // would give 0x24 and must not appear in the written cells.
    scroll_region(1, 1, 1, 80, 0, scroll_up, 0x07);
    set_colours(4, 2);
    set_cursor(1, 1);
    put_teletype('Z');
    put_teletype('y');
    EXPECT_EQ(text(1, 1, 2), "Zy");
    EXPECT_EQ(attr(1, 1), 0x07);
    EXPECT_EQ(cursor.column, 3);
}

TEST_F(video_layer, save_restore_cursor_and_reset_screen) {
    set_cursor(4, 9);
    save_cursor();
    set_cursor(1, 1);
    restore_cursor();
    int row = 0, column = 0;
    get_cursor(row, column);
    EXPECT_EQ(row, 4);
    EXPECT_EQ(column, 9);

    set_cursor_visible(0);
    // Hides the cursor and picks other colours beforehand, so the checks show that reset_screen
    // restores visibility and clears with 0x07 and not with the current colours.
    set_colours(1, 4);
    reset_screen();
    EXPECT_TRUE(cursor.visible);
    EXPECT_EQ(attr(25, 80), 0x07);
    EXPECT_EQ(ch(1, 1), ' ');
}

} // namespace
