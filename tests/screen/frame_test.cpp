/*
 * Tests the parts of the main screen around the outline: the menu bar on row 1, the border from
 * row 2 to row 24, the status line on row 25 and a pull-down menu. Each test sets global counts,
 * flags or menu positions, calls a drawing function and reads characters and attributes back from
 * video memory. The fixture sets known capacities and clears the counts and flags first, so the
 * expected texts can be written out in full. Several tests draw twice without clearing, so new
 * output has to replace the old completely.
 */
#include "screen/frame.h"

#include <cstring>

#include "screen/menus.h"
#include "platform/keyboard.h"
#include "video_cells.h"

using namespace cells;

namespace {

class main_frame : public screen_fixture {
  protected:
    // The counters subtract from the capacities 50, 100 and 500 set here. Counts and flags are
    // globals, so values from an earlier test must not carry over.
    void SetUp() override {
        screen_fixture::SetUp();
        resource_capacity = 50;
        project_capacity = 100;
        task_capacity = 500;
        resource_count = 0;
        project_count = 0;
        task_count = 0;
        conflicts_present = 0;
        recalc_pending = 0;
        std::memset(task_file_path, 0, sizeof task_file_path);
    }
};

// First letters of the seven titles, counted in the bar text: File starts at 3 and takes four
// cells, two blanks follow, so Edit starts at 9. A title of another length moves the entries after
// it.
constexpr int hot_columns[] = {3, 9, 15, 20, 28, 39, 50};

TEST_F(main_frame, closed_menu_bar_puts_the_hot_letters_in_their_columns) {
    draw_menu_bar();
    EXPECT_EQ(text(1, 1, 56), "  File  Edit  Add  Delete  Rearrange  Configure  Print  ");
    for (int column = 1; column <= 56; ++column) {
        bool hot = false;
        for (int h : hot_columns)
            hot = hot || h == column;
        EXPECT_EQ(attr(1, column), hot ? hot_attr() : role_attr(0)) << column;
    }
    EXPECT_EQ(text(1, 72, 7), "F1 Help");
    EXPECT_EQ(attr(1, 72), hot_attr());
    EXPECT_EQ(attr(1, 74), hot_attr());
    EXPECT_EQ(attr(1, 75), role_attr(0));
}

TEST_F(main_frame, open_menu_bar_shows_the_open_title_in_inverse) {
    draw_menu_bar();
    screen_id = screen_menu_file + 4;
    open_menu = 4; // Rearrange: " Rearrange " from column 27 to 37
    draw_menu_bar();
    EXPECT_EQ(text(1, 1, 56), "  File  Edit  Add  Delete  Rearrange  Configure  Print  ");
    // While a menu is open the titles lose their hot letters: these cells are all role 0, inverse
    // only over the open title and the blank on each side of it.
    for (int column = 2; column <= 55; ++column)
        EXPECT_EQ(attr(1, column), role_attr(0, column >= 27 && column <= 37)) << column;
    EXPECT_EQ(attr(1, 72), hot_attr());

    // The test leaves screen_id as it was, so the inverse title must follow open_menu and move to
    // File, columns 2 to 7.
    open_menu = 0;
    draw_menu_bar();
    EXPECT_EQ(attr(1, 2), role_attr(0, true));
    EXPECT_EQ(attr(1, 7), role_attr(0, true));
    EXPECT_EQ(attr(1, 8), role_attr(0));

    // No draw_menu_bar() follows, so the closing call itself has to bring back the hot letters.
    close_windows_to_outline();
    EXPECT_EQ(screen_id, screen_outline);
    EXPECT_EQ(attr(1, 3), hot_attr());
    EXPECT_EQ(attr(1, 2), role_attr(0));
}

TEST_F(main_frame, status_line_has_its_separators_and_counters) {
    resource_count = 41; // 9 free
    project_count = 100; // none free
    task_count = 380;    // 120 free
    draw_status_line();
    // Nothing free is shown as blanks, not as 0: 100 - 100 leaves three blanks after P, while 50 -
    // 41 gives " 9" and 500 - 380 gives "120".
    EXPECT_EQ(text(25, 1, 15), " R 9 P    T120 ");
    for (int column = 1; column <= 80; ++column) {
        bool separator = column == 17 || column == 44 || column == 55 || column == 62 ||
                         column == 68 || column == 75;
        // Two booleans are compared, so a missing separator fails and so does a vertical line in a
        // wrong column.
        EXPECT_EQ(ch(25, column) == box::vertical, separator) << column;
        EXPECT_EQ(attr(25, column), role_attr(0)) << column;
    }
}

TEST_F(main_frame, counters_show_capacity_minus_count) {
    struct {
        int16_t resources, projects, tasks;
        const char* shown;
    } cases[] = {
        {0, 0, 0, "R50 P100 T500"},
        {50, 99, 499, "R   P  1 T  1"},
        {41, 100, 380, "R 9 P    T120"},
    };
    // The screen is not cleared between cases, so a shorter number has to wipe the digits before
    // it: T500 must become "T  1".
    for (const auto& c : cases) {
        resource_count = c.resources;
        project_count = c.projects;
        task_count = c.tasks;
        draw_counters();
        EXPECT_EQ(text(25, 2, 13), c.shown);
    }
}

TEST_F(main_frame, title_line_centres_the_path_in_the_top_border) {
    std::strcpy(task_file_path, "/home/pat/WORK.TSK"); // 18 characters: blank at 40 - 9
    draw_title_line();
    EXPECT_EQ(text(2, 31, 20), " /home/pat/WORK.TSK ");
    EXPECT_EQ(ch(2, 2), box::horizontal);
    EXPECT_EQ(ch(2, 30), box::horizontal);
    EXPECT_EQ(ch(2, 51), box::horizontal);
    EXPECT_EQ(ch(2, 79), box::horizontal);
    // Still zero: the title line stops at column 79 and leaves the corner alone.
    EXPECT_EQ(ch(2, 80), '\0');
    EXPECT_EQ(attr(2, 40), role_attr(role_outline_normal));
}

TEST_F(main_frame, redraw_screen_draws_the_whole_frame) {
    std::strcpy(task_file_path, "X.TSK");
    // -1 means true in these flags. Calc must come out in the alert colour, while Conflict, whose
    // flag SetUp() cleared, stays normal.
    recalc_pending = -1;
    redraw_screen();
    EXPECT_FALSE(cursor.visible);
    EXPECT_EQ(ch(2, 1), box::top_left);
    EXPECT_EQ(ch(24, 80), box::bottom_right);
    EXPECT_EQ(ch(12, 1), box::vertical);
    EXPECT_EQ(ch(12, 40), ' ');
    EXPECT_EQ(attr(12, 40), role_attr(role_outline_normal));
    EXPECT_EQ(text(1, 72, 7), "F1 Help");
    EXPECT_EQ(text(25, 57, 4), "Calc");
    EXPECT_EQ(attr(25, 57), role_attr(role_bar_alert));
    EXPECT_EQ(text(25, 46, 8), "Conflict");
    EXPECT_EQ(attr(25, 46), role_attr(role_bar_normal));
}

TEST_F(main_frame, status_words_light_up_and_keep_the_cursor) {
    set_cursor(9, 33);
    conflicts_present = -1;
    draw_conflict_word();
    EXPECT_EQ(attr(25, 53), role_attr(role_bar_alert));
    conflicts_present = 0;
    recalc_pending = 0;
    draw_conflict_word();
    draw_calc_word();
    EXPECT_EQ(attr(25, 46), role_attr(0));
    EXPECT_EQ(text(25, 57, 4), "Calc");
    EXPECT_EQ(attr(25, 60), role_attr(0));
    EXPECT_EQ(cursor.row, 9);
    EXPECT_EQ(cursor.column, 33);
}

TEST_F(main_frame, key_states_follow_the_keyboard_flags) {
    struct {
        uint8_t state;
        bool num, caps, ins;
    } cases[] = {{0x00, false, false, false},
                 {0x20, true, false, false},
                 {0x40, false, true, false},
                 {0x80, false, false, true},
                 {0xE0, true, true, true}};
    set_cursor(4, 4);
    // Each pass draws over the one before, so going from 0x20 to 0x40 must light Caps and also put
    // Num back to the normal colour.
    for (const auto& c : cases) {
        set_shift_state_for_test(c.state);
        draw_key_states();
        EXPECT_EQ(text(25, 64, 3), "Num");
        EXPECT_EQ(text(25, 70, 4), "Caps");
        EXPECT_EQ(text(25, 77, 3), "Ins");
        EXPECT_EQ(attr(25, 64), c.num ? hot_attr() : role_attr(0)) << int(c.state);
        EXPECT_EQ(attr(25, 73), c.caps ? hot_attr() : role_attr(0)) << int(c.state);
        EXPECT_EQ(attr(25, 79), c.ins ? hot_attr() : role_attr(0)) << int(c.state);
        EXPECT_EQ(insert_mode, c.ins ? -1 : 0);
        EXPECT_EQ(shift_state_copy, c.state);
    }
    set_shift_state_for_test(0);
    EXPECT_EQ(cursor.row, 4);
    EXPECT_EQ(cursor.column, 4);
}

TEST_F(main_frame, pull_down_full_then_only_the_two_changed_items) {
    const menu_def& file = menus[0]; // 8 items at column 2, width 11
    menu_item = 0;
    previous_menu_item = 0;
    // The last argument asks for the full menu. Item i is on row 3 + i, so eight items fill rows 3
    // to 10 inside a frame from row 2 to row 11. The item cells run from column 2 to 13, one more
    // than the width of 11, which puts the right border at 14.
    draw_pull_down(file.item_count, file.item_column, file.item_width, file.items, true);
    EXPECT_EQ(ch(2, 1), box::top_left);
    EXPECT_EQ(ch(2, 14), box::top_right);
    EXPECT_EQ(ch(11, 1), box::bottom_left);
    EXPECT_EQ(ch(11, 14), box::bottom_right);
    EXPECT_EQ(text(3, 2, 12), " Load  (F3) ");
    EXPECT_EQ(text(10, 2, 12), " Exit       ");
    // Highlighted item: inverse, hot letter over role 0's foreground.
    EXPECT_EQ(attr(3, 2), role_attr(0, true));
    // Background in the high four bits, foreground in the low four: foregrounds 7 and 15, for
    // example, would give 7 * 16 + 15 = 0x7F.
    EXPECT_EQ(attr(3, 3), static_cast<uint8_t>(role_foreground(0) * 16 + role_foreground(1)));
    EXPECT_EQ(attr(3, 13), role_attr(0, true));
    EXPECT_EQ(attr(4, 2), role_attr(0));
    EXPECT_EQ(attr(4, 3), hot_attr());
    EXPECT_EQ(attr(4, 13), role_attr(0));

    // Mark two rows that a partial redraw must not touch.
    video_memory[video_offset(5, 5)] = '#';
    video_memory[video_offset(3, 1)] = '#';
    // A partial redraw works from both numbers: it takes the highlight off item 0 on row 3 and
    // puts it on item 1 on row 4.
    previous_menu_item = 0;
    menu_item = 1;
    draw_pull_down(file.item_count, file.item_column, file.item_width, file.items, false);
    EXPECT_EQ(ch(5, 5), '#');
    EXPECT_EQ(ch(3, 1), '#') << "the frame is not redrawn";
    EXPECT_EQ(attr(3, 2), role_attr(0));
    EXPECT_EQ(attr(3, 3), hot_attr());
    EXPECT_EQ(text(4, 2, 12), " New        ");
    EXPECT_EQ(attr(4, 2), role_attr(0, true));
    EXPECT_EQ(attr(4, 13), role_attr(0, true));
    EXPECT_EQ(ch(4, 14), box::vertical);
}

} // namespace
