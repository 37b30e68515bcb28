// Presentation through curses onto a plain file standing in for the
// terminal: what present() sends, and what curses was told for each cell.
#include "platform/display.h"

#include "harness/test_dirs.h"
#include "platform/terminal.h"
#include "platform/terminal_device.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// Has to come before curses.h, which declares cchar_t, mvwin_wch and getcchar only when wide
// characters are enabled.
#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace {

// Each cell is two bytes, the character and then its attribute, hence the step of 2.
void fill_screen(uint8_t character, uint8_t attribute) {
    for (size_t i = 0; i < video_bytes; i += 2) {
        video_memory[i] = character;
        video_memory[i + 1] = attribute;
    }
}

// Row and column count from 1, so the top left cell is 1, 1.
void put_cell(int row, int column, uint8_t character, uint8_t attribute) {
    video_memory[video_offset(row, column)] = character;
    video_memory[video_offset(row, column) + 1] = attribute;
}

// Fixture that opens a terminal on the output file and presents a blank screen before each test.
// Since SetUp also notes the file size, sent() returns only what the test itself caused. Each call
// to sent() uses up the bytes it returns.
class presented : public ::testing::Test {
  protected:
    void SetUp() override {
        // Set before the terminal is opened, so that curses picks up a UTF-8 locale and can write
        // the frame characters.
        setenv("LC_ALL", "C.UTF-8", 1);
        std::string dir = make_test_dir("display");
        path_ = dir + "/terminal.out";
        out_ = open(path_.c_str(), O_CREAT | O_TRUNC | O_RDWR, 0600);
        in_ = open("/dev/null", O_RDONLY);
        ASSERT_GE(out_, 0);
        // Video memory and the cursor are globals shared by the tests, so both are reset here and
        // nothing carries over from an earlier test.
        fill_screen(' ', 0x07);
        cursor = cursor_state{};
        std::string message;
        ASSERT_TRUE(open_terminal_on(term_type(), in_, out_, 25, 80, message)) << message;
        // The first presentation and the terminal's start-up sequences are written here, and
        // consumed_ then skips them.
        present();
        consumed_ = file_size();
    }
    void TearDown() override {
        // The terminal works on both descriptors, so it is closed before they are.
        close_terminal();
        close(out_);
        close(in_);
        unsetenv("LC_ALL");
    }
    // Subclasses override this to run on another terminal description; SetUp asks for it when it
    // opens the terminal.
    virtual const char* term_type() { return "xterm-256color"; }

    off_t file_size() {
        struct stat st {};
        fstat(out_, &st);
        return st.st_size;
    }
    // The bytes sent to the terminal since the last call.
    std::string sent() {
        off_t end = file_size();
        std::string out(static_cast<size_t>(end - consumed_), '\0');
        // pread uses its own offset and leaves the file position alone, so the terminal's next
        // output still goes after the last.
        if (!out.empty()) pread(out_, out.data(), out.size(), consumed_);
        consumed_ = end;
        return out;
    }
    // What curses holds for a cell (1-based).
    void cell_at(int row, int column, wchar_t& wc, attr_t& attrs, short& pair) {
        cchar_t cc;
        // curses counts from 0. Reading a cell this way also moves the window's cursor, so a test
        // of the cursor position must not call this first.
        mvwin_wch(stdscr, row - 1, column - 1, &cc);
        wchar_t text[CCHARW_MAX + 1] = {};
        getcchar(&cc, text, &attrs, &pair, nullptr);
        wc = text[0];
    }

    std::string path_;
    int out_ = -1, in_ = -1;
    off_t consumed_ = 0;
};

TEST_F(presented, sends_nothing_when_nothing_changed) {
    present();
    EXPECT_EQ(sent(), "");
}

TEST_F(presented, sends_only_the_changed_cell) {
    put_cell(10, 40, 'X', 0x07);
    present();
    std::string bytes = sent();
    EXPECT_NE(bytes.find('X'), std::string::npos);
    EXPECT_LT(bytes.size(), 40u) << "a cursor move, its colours and one character, not a repaint";
    // Every printable byte sent is the cell's (the rest are escape sequences).
    put_cell(10, 40, 'X', 0x07);
    // The cell was written again with the values it already had, so nothing may be sent: what
    // counts is the content, not the write.
    present();
    EXPECT_EQ(sent(), "");
}

TEST_F(presented, a_changed_row_is_one_run_and_a_full_repaint_sends_everything) {
    for (int c = 2; c <= 79; ++c)
        put_cell(10, c, static_cast<uint8_t>('a' + c % 26), 0x1E);
    present();
    std::string row = sent();
    // Columns 2 to 79 are 78 cells, so at least 78 bytes. The upper limit leaves about 80 more for
    // moving the cursor and setting colours, too few to position each cell separately.
    EXPECT_GE(row.size(), 78u);
    EXPECT_LT(row.size(), 160u);
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c)
            put_cell(r, c, static_cast<uint8_t>('A' + (r + c) % 26), 0x17);
    present();
    // Discards the first drawing, so that the size checked below is that of the repaint alone. The
    // limit of 2000 is 25 rows of 80 cells.
    sent();
    invalidate_display();
    present();
    std::string all = sent();
    EXPECT_GT(all.size(), 2000u) << "every cell sent again";
}

TEST_F(presented, cp437_glyphs_reach_the_terminal_as_utf8) {
    put_cell(1, 1, 0xC9, 0x07); // top-left double corner
    put_cell(1, 2, 0x18, 0x07); // up arrow
    put_cell(1, 3, 0x00, 0x07); // NUL shows blank
    present();
    std::string bytes = sent();
    EXPECT_NE(bytes.find("\xE2\x95\x94"), std::string::npos); // U+2554
    EXPECT_NE(bytes.find("\xE2\x86\x91"), std::string::npos); // U+2191
    wchar_t wc;
    attr_t attrs;
    short pair;
    cell_at(1, 3, wc, attrs, pair);
    EXPECT_EQ(wc, L' ');
}

TEST_F(presented, attributes_become_pairs_and_blink) {
    ASSERT_EQ(device.depth, colour_depth::sixteen);
    // 1Fh is foreground 15 on background 1. 9Eh is the blink bit 80h with 1Eh, foreground 14 on
    // background 1. DOS and curses number the colours differently: blue is 1 in the attribute but
    // COLOR_BLUE in the pair, and yellow goes from 14 to 11.
    put_cell(5, 5, 'a', 0x1F);
    put_cell(5, 6, 'b', 0x9E);
    put_cell(5, 7, 'c', 0x07);
    present();
    wchar_t wc;
    attr_t attrs;
    short pair;
    cell_at(5, 5, wc, attrs, pair);
    EXPECT_EQ(wc, L'a');
    short fg, bg;
    pair_content(pair, &fg, &bg);
    EXPECT_EQ(fg, 15);
    EXPECT_EQ(bg, COLOR_BLUE);
    EXPECT_FALSE(attrs & A_BLINK);
    cell_at(5, 6, wc, attrs, pair);
    pair_content(pair, &fg, &bg);
    EXPECT_EQ(fg, 11);
    EXPECT_EQ(bg, COLOR_BLUE);
    EXPECT_TRUE(attrs & A_BLINK);
    cell_at(5, 7, wc, attrs, pair);
    EXPECT_NE(pair, 0) << "grey on black is a pair of its own, not the terminal's default";
    pair_content(pair, &fg, &bg);
    EXPECT_EQ(fg, COLOR_WHITE);
    EXPECT_EQ(bg, COLOR_BLACK);
}

// Grey on black after another colour is a change of colours, as for any
// other colour: no reset of every attribute on the way.
TEST_F(presented, grey_on_black_after_another_colour_is_a_colour_change) {
    put_cell(8, 10, 'p', 0x17);
    put_cell(8, 11, 'q', 0x07);
    put_cell(8, 12, 'r', 0x17);
    present();
    std::string bytes = sent();
    size_t p = bytes.find('p');
    size_t r = bytes.find('r', p);
    ASSERT_NE(p, std::string::npos) << bytes;
    ASSERT_NE(r, std::string::npos) << bytes;
    // This stretch holds the change to 07h, the q and the change back to 17h.
    std::string between = bytes.substr(p + 1, r - p - 1);
    EXPECT_NE(between.find("\x1b[40m"), std::string::npos) << "black background set" << between;
    EXPECT_EQ(between.find("\x1b[m"), std::string::npos) << "no attribute reset: " << between;
    EXPECT_EQ(between.find("\x1b[39;49m"), std::string::npos) << "nor default colours: " << between;
}

TEST_F(presented, cursor_is_placed_and_hidden_by_its_shape) {
    cursor.row = 12;
    cursor.column = 34;
    present();
    // curses counts from 0 and the escape sequence from 1, so row 12 is 11 here and 12 in the
    // bytes sent.
    EXPECT_EQ(getcury(stdscr), 11);
    EXPECT_EQ(getcurx(stdscr), 33);
    std::string moved = sent();
    EXPECT_NE(moved.find("\x1b[12;34H"), std::string::npos) << moved;
    // 27h is 7 with bit 20h set, the bit that turns the cursor off in a DOS cursor shape.
    cursor.start_line = 0x27;
    present();
    EXPECT_NE(sent().find("\x1b[?25l"), std::string::npos); // civis
    cursor.start_line = 6;
    present();
    EXPECT_NE(sent().find("\x1b[?25h"), std::string::npos); // cnorm
}

TEST(cursor_shape, hidden_underline_and_block) {
    EXPECT_EQ(cursor_visibility_for(0x27, 7), 0);
    EXPECT_EQ(cursor_visibility_for(6, 7), 1);
    EXPECT_EQ(cursor_visibility_for(12, 13), 2);
    EXPECT_EQ(cursor_visibility_for(0, 7), 2);
}

class presented_8_colours : public presented {
    const char* term_type() override { return "screen"; }
};

// With eight colours there is no colour 15, so the white of 1Fh becomes COLOR_WHITE with A_BOLD
// added.
TEST_F(presented_8_colours, bright_foreground_is_bold) {
    ASSERT_EQ(device.depth, colour_depth::eight);
    put_cell(3, 3, 'z', 0x1F);
    present();
    wchar_t wc;
    attr_t attrs;
    short pair;
    cell_at(3, 3, wc, attrs, pair);
    EXPECT_TRUE(attrs & A_BOLD);
    short fg, bg;
    pair_content(pair, &fg, &bg);
    EXPECT_EQ(fg, COLOR_WHITE);
    EXPECT_EQ(bg, COLOR_BLUE);
}

// tmux's terminal description: no background colour erase, so a line the
// terminal scrolls in has the default colours.
class presented_without_bce : public presented {
    const char* term_type() override { return "tmux-256color"; }
};

// After the terminal scrolls the outline rows, the line that comes in is
// drawn once, not first blanked with spaces; a full repaint likewise clears
// the screen once rather than writing a screen of spaces before the cells.
TEST_F(presented_without_bce, scrolled_in_lines_and_repaints_are_not_blanked_first) {
    ASSERT_EQ(device.depth, colour_depth::sixteen);
    auto draw_rows_from = [](int first_task) {
        for (int r = 3; r <= 23; ++r) {
            char line[96];
            std::snprintf(line, sizeof line, "\xB3 Task %02d  Write the chapter on resources%*s\xB3",
                          (first_task + r) % 100, 34, "");
            for (int c = 1; c <= 80; ++c)
                put_cell(r, c, static_cast<uint8_t>(line[c - 1]), 0x17);
        }
    };
    fill_screen(' ', 0x17);
    draw_rows_from(0);
    invalidate_display();
    present();
    std::string repaint = sent();
    EXPECT_LT(repaint.size(), 2600u) << "each cell once, not a screen of blanks first";
    // Starting one task later gives each row the text that the row below it had, so a scroll by
    // one line can do most of the work. Only row 23 has new text, Task 24 from 1 + 23.
    draw_rows_from(1);
    present();
    std::string scrolled = sent();
    EXPECT_NE(scrolled.find("Task 24"), std::string::npos) << scrolled;
    // The padding within a row is 34 spaces, so a run of 60 points to a line that was blanked
    // first.
    EXPECT_EQ(scrolled.find(std::string(60, ' ')), std::string::npos) << "a blanked line: " << scrolled;
    EXPECT_LT(scrolled.size(), 200u) << "one scroll and one new line: " << scrolled;
}

// Uses no fixture, so no terminal is open, and passes if the calls simply return.
TEST(present_without_terminal, does_nothing) {
    ASSERT_FALSE(terminal_is_open());
    put_cell(1, 1, 'Q', 0x07);
    present();
    invalidate_display();
    present();
    SUCCEED();
}

} // namespace
