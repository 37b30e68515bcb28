/*
 * Checks the text and colours of the four help pages and the way help opens, turns pages and
 * closes. The expected pages are written out as 25 rows of UTF-8 text, each page with a list of
 * its inverse headings; expect_page() converts video memory to the same form and compares all 2000
 * cells. The tests also watch the shared state around the drawing: help_page, which outlives a
 * closed help window, screen_id, the cursor, and the depths of the window and return-state stacks.
 * The test palette has to be in use before a page is compared, because the expected attributes are
 * looked up by role.
 */
#include "screen/help.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/program.h"
#include "display_fixture.h"
#include "harness/window_cleanup.h"
#include "platform/cp437.h"
#include "platform/display.h"
#include "screen/video.h"
#include "screen/windows.h"

namespace {

// A row of the screen as UTF-8 text, each byte shown as the terminal shows
// it, so the pages below can be written with their frames.
std::string screen_row(int row) {
    std::string s;
    for (int c = 1; c <= 80; ++c) {
        // The cast to uint8_t keeps codes from 0x80 up from turning negative where char is signed.
        // Byte 0xC4, for instance, is the horizontal line U+2500.
        auto u = static_cast<uint32_t>(cp437_to_unicode(static_cast<uint8_t>(cells::ch(row, c))));
        if (u < 0x80) {
            s += static_cast<char>(u);
        } else if (u < 0x800) {
            // Two bytes, for U+0080 to U+07FF: U+00E9 gives 0xC3 (0xC0 | 3) and 0xA9 (0x80 |
            // 0x29).
            s += static_cast<char>(0xC0 | (u >> 6));
            s += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            // Three bytes, the case of the frame characters: U+2500 gives 0xE2, 0x94, 0x80. No
            // four-byte branch is needed, because code page 437 has no character above U+FFFF.
            s += static_cast<char>(0xE0 | (u >> 12));
            s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return s;
}

// A run of inverse cells, with row and column counted from 1. It takes in one blank on each side
// of the title, so length is the title's length plus 2.
struct heading {
    int row, column, length;
};

// clang-format off
const char* const page1_screen[25] = {
    "┌──────────────────────────────────────────────────────────────────────────────┐",
    "│  MAIN SCREEN KEYS                                                Page 1 of 4 │",
    "├─────────────────────────────────┬────────────────────────────────────────────┤",
    "│  MOVEMENT IN OUTLINE            │  USING MENUS                               │",
    "│                                 │                                            │",
    "│ Up Arrow    - Up one line       │ Select menus - press highlighted letter    │",
    "│ Down Arrow  - Down one line     │                alone or in combination     │",
    "│ Left Arrow  - Scroll left       │                with Alt key                │",
    "│ Right Arrow - Scroll right      │ Select menu item - press highlighted       │",
    "│ Page Up     - Up 21 lines       │                letter or press Enter to    │",
    "│ Page Down   - Down 21 lines     │                select current item         │",
    "│ Ctl-Home    - Go to line 1      │ Left Arrow   - Show menu to left           │",
    "│ Ctl-End     - Go to last line   │ Right Arrow  - Show menu to right          │",
    "│ Enter       - Edit current line │ Up Arrow     - Move up one menu item       │",
    "│                                 │ Down Arrow   - Move down one menu item     │",
    "│                                 │ Enter        - Select current item         │",
    "│                                 │ Esc          - Return to outline mode      │",
    "├─────────────────────────────────┴────────────────────────────────────────────┤",
    "│  OTHER                                                                       │",
    "│                                                                              │",
    "│ Esc - Quit from program                                                      │",
    "│ F1  - Help                                                                   │",
    "│                                                                              │",
    "│                                                                              │",
    "└────────┤ PgDn: Next Page   PgUp: Prev Page   Esc: Return to program ├────────┘",
};
// {2, 3, 18} is MAIN SCREEN KEYS: 16 cells from column 4 to 19, plus the blanks at 3 and 20. A
// title that moves or changes length in the page text has to be changed here too.
const heading page1_headings[] = {
    {2, 3, 18},
    {4, 3, 21},
    {4, 37, 13},
    {19, 3, 7},
};
// Index 0 is screen row 1. All 25 strings are needed: the array size is fixed, so a forgotten row
// would leave a null pointer at the end, which expect_page() cannot compare. The vertical rule
// ends in a joint on row 24, above the border, because the key legend takes up column 35 of row
// 25.
const char* const page2_screen[25] = {
    "┌──────────────────────────────────────────────────────────────────────────────┐",
    "│  DATA ENTRY KEYS                                                 Page 2 of 4 │",
    "├─────────────────────────────────┬────────────────────────────────────────────┤",
    "│  FIELD-TO-FIELD MOVEMENT        │  FIELD EDITING                             │",
    "│                                 │                                            │",
    "│ Up Arrow    - Previous field    │ Left Arrow  - Previous character           │",
    "│ Down Arrow  - Next field        │ Right Arrow - Next character               │",
    "│ Tab         - Next field        │ Del         - Delete current character     │",
    "│ Backtab     - Previous field    │ Ins         - Toggle insert/typeover modes │",
    "│ Page Up     - First field       │ Backspace   - Delete previous character    │",
    "│ Page Down   - Last field        │ Home        - Beginning of field           │",
    "│ Enter       - Next field        │ End         - End of field                 │",
    "│                                 │ + or -      - Add/subtract working days    │",
    "│                                 │                                            │",
    "├─────────────────────────────────┼────────────────────────────────────────────┤",
    "│  CHOICE TABLE MOVEMENT          │  OTHER                                     │",
    "│                                 │                                            │",
    "│ Up Arrow   - Next choice        │ F1  - Help                                 │",
    "│ Down Arrow - Previous choice    │ F2  - End editing, process changes         │",
    "│ Enter      - Select choice      │ Esc - Quit editing, discard changes        │",
    "│                                 │                                            │",
    "│                                 │                                            │",
    "│                                 │                                            │",
    "│                                 ┴                                            │",
    "└────────┤ PgDn: Next Page   PgUp: Prev Page   Esc: Return to program ├────────┘",
};
// The rule at column 35 splits the page, so rows 4 and 16 have two titles each. The right-hand
// runs start at column 37, leaving one normal blank after the rule.
const heading page2_headings[] = {
    {2, 3, 17},
    {4, 3, 25},
    {4, 37, 15},
    {16, 3, 23},
    {16, 37, 7},
};
// One column only, so row 3 is an unbroken line. The blank rows 15 to 24 are part of the
// expectation: text left over from another page would fail there.
const char* const page3_screen[25] = {
    "┌──────────────────────────────────────────────────────────────────────────────┐",
    "│  QUICK ACCESS KEYS                                               Page 3 of 4 │",
    "├──────────────────────────────────────────────────────────────────────────────┤",
    "│                                                                              │",
    "│        F1  - Help                                                            │",
    "│        F2  - End editing and proceed (during data-entry only)                │",
    "│        F3  - Load new task outline file (same as File-Load)                  │",
    "│        F4  - Save outline file to disk (same as File-Save)                   │",
    "│        F5  - Perform recalc on outline (same as File-Calc)                   │",
    "│        F6  - Update all resources to current date (same as Edit-Update)      │",
    "│        F7  - Move current task (same as Rearrange-Move)                      │",
    "│        F8  - Print outline report (same as Print-Outline)                    │",
    "│        F9  - Add a new task (same as Add-Task)                               │",
    "│        F10 - Delete current task (same as Delete-Task)                       │",
    "│                                                                              │",
    "│                                                                              │",
    "│                                                                              │",
    "│                                                                              │",
    "│                                                                              │",
    "│                                                                              │",
    "│                                                                              │",
    "│                                                                              │",
    "│                                                                              │",
    "│                                                                              │",
    "└────────┤ PgDn: Next Page   PgUp: Prev Page   Esc: Return to program ├────────┘",
};
const heading page3_headings[] = {
    {2, 3, 19},
};
// The backslashes before the quotes around Calc take up no cells, so that row looks two characters
// longer than its neighbours here but is just as wide on screen.
const char* const page4_screen[25] = {
    "┌──────────────────────────────────────────────────────────────────────────────┐",
    "│  ABOUT QUARN                                                     Page 4 of 4 │",
    "├──────────────────────────────────────────────────────────────────────────────┤",
    "│                                                                              │",
    "│ QUARN keeps track of work. A task file holds a short description, the        │",
    "│ file's working calendar, the projects, the resources (people) and the        │",
    "│ tasks. Every task is assigned to one resource and may be linked to one       │",
    "│ project.                                                                     │",
    "│                                                                              │",
    "│ Each resource works through its tasks one after another on the working       │",
    "│ calendar. This gives every task its hours remaining, estimated start and     │",
    "│ end, age and costs, and every project its dates and cost totals.             │",
    "│                                                                              │",
    "│ Flags in front of a task line:                                               │",
    "│   P  - priority conflict                                                     │",
    "│   C  - commit date conflict                                                  │",
    "│   A  - inactive task at or past the age warning level                        │",
    "│                                                                              │",
    "│ \"Calc\" on the bottom line: the schedule is out of date; F5 recalculates.     │",
    "│ Changes stay in memory until the file is saved with F4.                      │",
    "│                                                                              │",
    "│ QUARN is provided as is, without warranty of any kind.                       │",
    "│                                                                              │",
    "│                                                                              │",
    "└────────┤ PgDn: Next Page   PgUp: Prev Page   Esc: Return to program ├────────┘",
};
const heading page4_headings[] = {
    {2, 3, 13},
};
// clang-format on

struct page_case {
    int page;
    // The array length is lost in this pointer; expect_page() relies on there being 25 rows.
    const char* const* rows;
    const heading* headings;
    size_t heading_count;
};

// Taking the headings by array reference lets the compiler work out N, so heading_count stays
// right when a heading is added or removed.
template <size_t N> page_case make_case(int page, const char* const* rows, const heading (&h)[N]) {
    return {page, rows, h, N};
}

// Kept in page order, because the tests find page n at pages[n - 1].
const page_case pages[] = {
    make_case(1, page1_screen, page1_headings),
    make_case(2, page2_screen, page2_headings),
    make_case(3, page3_screen, page3_headings),
    make_case(4, page4_screen, page4_headings),
};

bool in_heading(const page_case& p, int row, int column) {
    for (size_t i = 0; i < p.heading_count; ++i) {
        const heading& h = p.headings[i];
        // The end is exclusive: a run of 18 from column 3 covers columns 3 to 20, and 21 is normal
        // again.
        if (row == h.row && column >= h.column && column < h.column + h.length) return true;
    }
    return false;
}

// Checks every cell of the screen against a page: its text, and the help
// colours, inverse exactly over the headings.
void expect_page(const page_case& p) {
    for (int row = 1; row <= 25; ++row)
        EXPECT_EQ(screen_row(row), p.rows[row - 1]) << "page " << p.page << " row " << row;
    uint8_t normal = fixture::role_attribute(role_help);
    uint8_t inverse = fixture::role_attribute(role_help, true);
    int wrong = 0;
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column) {
            uint8_t want = in_heading(p, row, column) ? inverse : normal;
            // wrong++ runs only on a mismatch, as && stops before it otherwise. After five reports
            // the rest are only counted, so a page in the wrong colour does not print 2000
            // messages.
            if (cells::attr(row, column) != want && wrong++ < 5)
                ADD_FAILURE() << "page " << p.page << " attribute at " << row << "," << column;
        }
}

class Help : public ::testing::Test {
  protected:
    void SetUp() override {
        fixture::use_test_palette();
        fixture::mark_screen();
        close_all_windows();
        // Closing help does not reset this global, so without this line a test would start on
        // whatever page the one before it had reached.
        help_page = 1;
    }
    // The window help opened is not left for the leak check at exit.
    void TearDown() override { close_all_windows(); }
};

TEST_F(Help, EveryPageShowsItsTextsAtTheirPlaces) {
    for (const auto& p : pages) {
        // Marked again for each page, so that a cell the page fails to draw shows '#' and not a
        // matching leftover of the page before. No window is opened here; draw_help_page() is
        // tested by itself.
        fixture::mark_screen();
        draw_help_page(p.page);
        expect_page(p);
    }
}

TEST_F(Help, PagesTurnAndWrapBothWays) {
    open_help();
    expect_page(pages[0]);
    // Starting from page 1, this goes once around: 4 is followed by 1, and the last step shows
    // that turning carries on normally after the wrap.
    const int forward[] = {2, 3, 4, 1, 2};
    for (int want : forward) {
        help_next_page();
        EXPECT_EQ(help_page, want);
        expect_page(pages[want - 1]);
    }
    // Sets the number without drawing, so the screen still shows page 2. The first step back then
    // has to wrap from 1 to 4.
    help_page = 1;
    const int backward[] = {4, 3, 2, 1, 4};
    for (int want : backward) {
        help_previous_page();
        EXPECT_EQ(help_page, want);
    }
    // On the way back only this last page is compared in full; the steps before it are checked by
    // number.
    expect_page(pages[3]);
    EXPECT_EQ(screen_id, screen_help);
    EXPECT_EQ(window_depth(), 1); // turning pages pushes nothing
    EXPECT_EQ(return_state_depth(), 1);
}

// Help opened from each state returns to it with the screen, the cursor and
// its visibility exactly as they were.
TEST_F(Help, EscReturnsToExactlyThePreviousScreenStateAndCursor) {
    struct from_case {
        int16_t state;
        int row, column;
        bool visible;
    };
    const from_case cases[] = {
        {screen_outline, 1, 1, false}, {3, 1, 1, false},           {screen_form, 12, 41, true},
        {screen_choice, 9, 30, true},  {screen_move, 4, 7, false}, {screen_report, 3, 3, false},
    };
    for (const auto& c : cases) {
        fixture::mark_screen();
        // Something recognisable under the help window.
        set_role_colours(role_form_fields, false);
        // Puts text in the form field colours among the marked cells, so that the area under help
        // is not uniform. The case's own cursor position has to be set after this, since the same
        // cursor places the text.
        set_cursor(7, 20);
        put_string("a form field");
        screen_id = c.state;
        set_cursor(c.row, c.column);
        set_cursor_visible(c.visible ? 1 : 0);
        // Copied once the scene is complete, characters and attributes together. The cursor's
        // position and visibility are not in video memory and are checked separately below.
        std::vector<uint8_t> before(video_memory, video_memory + video_bytes);
        int windows = window_depth();

        open_help();
        EXPECT_EQ(screen_id, screen_help);
        EXPECT_FALSE(cursor.visible);
        EXPECT_EQ(window_depth(), windows + 1);
        // Turning a page first means that close_help() must bring back the screen from before
        // open_help(), not the page shown last but one. The page number carries over between
        // cases, so the six of them open on pages 1, 2, 3, 4, 1 and 2.
        help_next_page();
        close_help();

        EXPECT_EQ(screen_id, c.state);
        EXPECT_EQ(window_depth(), windows);
        EXPECT_EQ(return_state_depth(), 0);
        EXPECT_TRUE(std::memcmp(before.data(), video_memory, video_bytes) == 0)
            << "screen not restored after help from state " << c.state;
        // Rows and columns start at 1, so the zeros cannot match a case if get_cursor() fails to
        // fill them in.
        int row = 0, column = 0;
        get_cursor(row, column);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(column, c.column);
        EXPECT_EQ(cursor.visible, c.visible);
    }
}

TEST_F(Help, ReopensOnThePageLastViewed) {
    open_help();
    help_next_page();
    help_next_page();
    close_help();
    EXPECT_EQ(help_page, 3);
    // Wipes out what is on the screen, so the page 3 compared below can only have been drawn by
    // the second open_help().
    fixture::mark_screen();
    open_help();
    expect_page(pages[2]);
    close_help();
}

} // namespace
