// What present() sends, played into a terminal emulator in the test process
// (libvterm): after any series of edits, every cell the terminal shows must
// be the cell in video_memory, its character mapped through code page 437
// and its colours through QUARN's attribute mapping. A change that present()
// skips or misplaces shows up as a cell that differs.
#include "platform/display.h"

#include "harness/term_driver.h"
#include "harness/test_dirs.h"
#include "platform/cp437.h"
#include "platform/terminal.h"
#include "platform/terminal_device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vterm.h>

#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace {

// The PC colour a terminal colour stands for; `fallback` for the terminal's
// default colour (pair 0 is attribute 07h, drawn in the default colours).
int pc_colour(const VTermColor& colour, int fallback) {
    if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) return fallback;
    if (!VTERM_COLOR_IS_INDEXED(&colour)) return -1;
    return pc_colour_of_terminal_colour(colour.indexed.idx);
}

class emulated_terminal : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("LC_ALL", "C.UTF-8", 1);
        // A file stands in for the terminal's line: it never fills, so a
        // full repaint cannot block the way a pipe nobody reads would.
        std::string path = make_test_dir("emulated") + "/terminal.out";
        out_ = open(path.c_str(), O_CREAT | O_TRUNC | O_RDWR, 0600);
        in_ = open("/dev/null", O_RDONLY);
        ASSERT_GE(out_, 0);
        vt_ = vterm_new(screen_rows, screen_columns);
        vterm_set_utf8(vt_, 1);
        screen_ = vterm_obtain_screen(vt_);
        vterm_screen_reset(screen_, 1);
        for (size_t i = 0; i < video_bytes; i += 2) {
            video_memory[i] = ' ';
            video_memory[i + 1] = 0x07;
        }
        cursor = cursor_state{};
        std::string message;
        ASSERT_TRUE(open_terminal_on(term_type(), in_, out_, screen_rows, screen_columns,
                                     message))
            << message;
        ASSERT_EQ(device.depth, expected_depth());
        // libvterm obeys inserting and deleting characters only inside the
        // scrolling region, where xterm obeys them on every row; curses may
        // leave a region set after scrolling, so it is asked not to use them.
        idcok(stdscr, FALSE);
        present();
        play();
    }
    virtual const char* term_type() const { return "xterm-256color"; }
    virtual colour_depth expected_depth() const { return colour_depth::sixteen; }

    void TearDown() override {
        close_terminal();
        if (vt_) vterm_free(vt_);
        if (out_ >= 0) close(out_);
        if (in_ >= 0) close(in_);
        unsetenv("LC_ALL");
    }

    // Feeds the emulator what was sent since the last call.
    void play() {
        struct stat st {};
        fstat(out_, &st);
        std::string bytes(static_cast<size_t>(st.st_size - played_), '\0');
        if (!bytes.empty()) {
            ASSERT_EQ(pread(out_, bytes.data(), bytes.size(), played_),
                      static_cast<ssize_t>(bytes.size()));
            vterm_input_write(vt_, bytes.data(), bytes.size());
        }
        played_ = st.st_size;
    }

    // The cells where the emulated terminal differs from video_memory, as
    // "row,column: shown U+xxxx/attr, wanted U+xxxx/attr" lines (the first few).
    std::string differences() {
        std::ostringstream out;
        int count = 0;
        for (int row = 1; row <= screen_rows; ++row)
            for (int column = 1; column <= screen_columns; ++column) {
                VTermScreenCell cell{};
                vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
                char32_t shown = cell.chars[0] == 0 ? U' ' : cell.chars[0];
                char32_t wanted = cp437_to_unicode(video_memory[video_offset(row, column)]);
                if (wanted == 0) wanted = U' ';
                int fg = pc_colour(cell.fg, 7), bg = pc_colour(cell.bg, 0);
                if (cell.attrs.reverse) std::swap(fg, bg);
                if (cell.attrs.bold) fg |= 8;
                if (cell.attrs.blink) bg |= 8;
                int shown_attribute = fg < 0 || bg < 0 ? -1 : bg * 16 + fg;
                int wanted_attribute = video_memory[video_offset(row, column) + 1];
                if (shown == wanted && shown_attribute == wanted_attribute) continue;
                if (++count > 8) continue;
                char line[96];
                std::snprintf(line, sizeof line, "%d,%d: shown U+%04X/%02X, wanted U+%04X/%02X\n",
                              row, column, static_cast<unsigned>(shown), shown_attribute,
                              static_cast<unsigned>(wanted), wanted_attribute);
                out << line;
            }
        if (count > 8) out << "... " << count << " cells in all\n";
        return out.str();
    }

    int out_ = -1, in_ = -1;
    off_t played_ = 0;
    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
};

// Random edits of every shape present() meets: single cells, runs along a
// row, whole rows, blocks, writes of what is already there, and cells that
// change and change back before a present. Every byte value and every
// attribute occurs.
TEST_F(emulated_terminal, shows_video_memory_after_every_present) {
    ASSERT_EQ(differences(), "");
    const unsigned seed = 20261222;
    std::mt19937 random(seed);
    auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    auto put = [](int row, int column, int character, int attribute) {
        video_memory[video_offset(row, column)] = static_cast<uint8_t>(character);
        video_memory[video_offset(row, column) + 1] = static_cast<uint8_t>(attribute);
    };
    for (int round = 1; round <= 300; ++round) {
        for (int edits = pick(1, 6); edits > 0; --edits) {
            int row = pick(1, screen_rows), column = pick(1, screen_columns);
            int character = pick(0, 255), attribute = pick(0, 255);
            switch (pick(0, 4)) {
            case 0: // one cell
                put(row, column, character, attribute);
                break;
            case 1: // a run to a random end of the row
                for (int c = column, end = pick(column, screen_columns); c <= end; ++c)
                    put(row, c, pick(32, 126), attribute);
                break;
            case 2: // a block
                for (int r = row, bottom = std::min(screen_rows, row + pick(0, 5)); r <= bottom; ++r)
                    for (int c = column, right = std::min(screen_columns, column + pick(0, 20));
                         c <= right; ++c)
                        put(r, c, character, attribute);
                break;
            case 3: // the same value again
                put(row, column, video_memory[video_offset(row, column)],
                    video_memory[video_offset(row, column) + 1]);
                break;
            default: { // changed and changed back
                uint8_t was_character = video_memory[video_offset(row, column)];
                uint8_t was_attribute = video_memory[video_offset(row, column) + 1];
                put(row, column, character, attribute);
                put(row, column, was_character, was_attribute);
                break;
            }
            }
        }
        // The corners and edges, where a skipped first or last cell hides.
        if (round % 7 == 0) {
            for (int r : {1, screen_rows})
                for (int c : {1, screen_columns})
                    put(r, c, pick(0, 255), pick(0, 255));
        }
        if (round % 50 == 0) invalidate_display();
        present();
        play();
        ASSERT_EQ(differences(), "") << "round " << round << ", seed " << seed;
    }
}

// A terminal without colour (vt100): every attribute reaches it as the look a
// monochrome display gives it, in the terminal's own colours, and a
// character the display would not show arrives as a blank.
class monochrome_terminal : public emulated_terminal {
  protected:
    const char* term_type() const override { return "vt100"; }
    colour_depth expected_depth() const override { return colour_depth::none; }
};

TEST_F(monochrome_terminal, shows_every_attribute_as_a_monochrome_display) {
    ASSERT_TRUE(display_is_monochrome());
    // All 256 attributes, each on a letter, in rows 2 to 17 (16 per row).
    for (int a = 0; a < 256; ++a) {
        size_t at = video_offset(2 + a / 16, 1 + (a % 16) * 2);
        video_memory[at] = 'X';
        video_memory[at + 1] = static_cast<uint8_t>(a);
    }
    present();
    play();
    for (int a = 0; a < 256; ++a) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{1 + a / 16, (a % 16) * 2}, &cell);
        cell_look look = monochrome_look(static_cast<uint8_t>(a));
        SCOPED_TRACE(::testing::Message() << "attribute " << std::hex << a);
        char32_t shown = cell.chars[0] == 0 ? U' ' : cell.chars[0]; // 0: never written
        EXPECT_EQ(shown, look.invisible ? U' ' : U'X');
        EXPECT_EQ(cell.attrs.bold != 0, look.bold);
        EXPECT_EQ(cell.attrs.underline != 0, look.underline);
        EXPECT_EQ(cell.attrs.reverse != 0, look.reverse);
        EXPECT_EQ(cell.attrs.blink != 0, look.blink);
        EXPECT_TRUE(VTERM_COLOR_IS_DEFAULT_FG(&cell.fg));
        EXPECT_TRUE(VTERM_COLOR_IS_DEFAULT_BG(&cell.bg));
    }
}

} // namespace
