// The built program in a real terminal: what a person sees at start-up,
// in the menus, and when leaving.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "harness/term_driver.h"
#include "harness/test_dirs.h"
#include "term/shipped_config.h"

namespace fs = std::filesystem;

namespace {

// The code point of the character in a cell, for box-drawing checks.
bool cell_is(term_session& t, int row, int column, const std::string& utf8) {
    // Row and column count from 1 but the grid from 0, so (24, 80) reads cells[23][79].
    auto cells = t.screen_cells();
    return cells[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)].text == utf8;
}

// Goes cell by cell because a frame character takes three bytes in UTF-8: after the bar in column
// 17 of the status line, byte positions in the row's text no longer match columns.
std::string cell_text(term_session& t, int row, int column, int length) {
    auto cells = t.screen_cells();
    std::string out;
    for (int c = column; c < column + length; ++c)
        out += cells[static_cast<size_t>(row - 1)][static_cast<size_t>(c - 1)].text;
    return out;
}

TEST(main_screen, without_configuration_ends_with_status_3) {
    SKIP_WITHOUT_TMUX();
    term_options options;
    options.command = QUARN_BINARY;
    options.working_dir = make_test_dir("no_config");
    term_session term(options);
    ASSERT_TRUE(term.started()) << term.error();
    int status = -1;
    // The messages are looked for after the exit, so they must still be on the terminal once the
    // program has ended.
    ASSERT_TRUE(term.wait_for_exit(status)) << term.screen_dump();
    EXPECT_EQ(status, 3);
    EXPECT_TRUE(term.wait_for_text("Configuration file QUARN.CFG not found")) << term.screen_dump();
    EXPECT_TRUE(term.wait_for_text("Abnormal program termination")) << term.screen_dump();
}

TEST(main_screen, frame_menu_bar_and_status_line) {
    SKIP_WITHOUT_TMUX();
    term_options options;
    options.command = QUARN_BINARY;
    options.working_dir = work_dir_with_config("frame");
    term_session term(options);
    ASSERT_TRUE(term.started()) << term.error();
    ASSERT_TRUE(term.wait_for_text("R50 P100 T500")) << term.screen_dump();

    std::string bar = term.row(1);
    // Each pair is a 1-based column and the letter expected there, so a title that moves by one
    // column fails even when its text is right.
    const std::pair<int, char> hot[] = {{3, 'F'},  {9, 'E'},  {15, 'A'}, {20, 'D'},
                                        {28, 'R'}, {39, 'C'}, {50, 'P'}};
    for (auto [column, letter] : hot)
        EXPECT_EQ(cell_text(term, 1, column, 1), std::string(1, letter)) << bar;
    EXPECT_EQ(cell_text(term, 1, 72, 7), "F1 Help") << bar;

    // The frame from row 2 to row 24 with the directory in its top border.
    EXPECT_TRUE(cell_is(term, 2, 1, "\u250C")) << term.screen_dump();
    EXPECT_TRUE(cell_is(term, 2, 80, "\u2510"));
    EXPECT_TRUE(cell_is(term, 24, 1, "\u2514"));
    EXPECT_TRUE(cell_is(term, 24, 80, "\u2518"));
    EXPECT_TRUE(cell_is(term, 12, 1, "\u2502"));
    EXPECT_TRUE(cell_is(term, 12, 80, "\u2502"));
    EXPECT_NE(term.row(2).find(" " + options.working_dir + "/????????.TSK "), std::string::npos)
        << term.screen_dump();

    // These bars divide the status line: the counters start at column 2, the clock is read from
    // 19-42 between the bars at 17 and 44, Conflict fills 46-53 and Calc 57-60.
    for (int column : {17, 44, 55, 62, 68, 75})
        EXPECT_TRUE(cell_is(term, 25, column, "\u2502")) << "column " << column << "\n"
                                                         << term.screen_dump();
    EXPECT_EQ(cell_text(term, 25, 2, 13), "R50 P100 T500");
    EXPECT_EQ(cell_text(term, 25, 46, 8), "Conflict");
    EXPECT_EQ(cell_text(term, 25, 57, 4), "Calc");

    // The clock changes every second.
    std::string first = cell_text(term, 25, 19, 24);
    // Polls until the text differs from the first reading, as the next tick can come at any moment
    // after it.
    EXPECT_TRUE(
        term.wait_for([&](term_session& t) { return cell_text(t, 25, 19, 24) != first; }, 3000))
        << first;

    term.send_keys({"Escape"});
    int status = -1;
    ASSERT_TRUE(term.wait_for_exit(status)) << term.screen_dump();
    EXPECT_EQ(status, 0);
}

TEST(main_screen, menus_open_switch_and_close) {
    SKIP_WITHOUT_TMUX();
    term_options options;
    options.command = QUARN_BINARY;
    options.working_dir = work_dir_with_config("menus");
    term_session term(options);
    ASSERT_TRUE(term.started()) << term.error();
    ASSERT_TRUE(term.wait_for_text("R50 P100 T500")) << term.screen_dump();

    // An open menu has its first item in row 3, so that row tells which menu is showing.
    auto file_menu_open = [](term_session& t) {
        return t.row(3).find("Load  (F3)") != std::string::npos;
    };
    // Looks for the first items of both File and Print, the two menus this test opens.
    auto menu_closed = [](term_session& t) {
        return t.row(3).find("Load  (F3)") == std::string::npos &&
               t.row(3).find("Outline  (F8)") == std::string::npos;
    };
    // The plain letter in either case and Alt with the letter must all open the menu. Escape
    // closes just the menu, so the same session serves all three rounds.
    for (const char* opener : {"F", "f", "M-f"}) {
        term.send_keys({opener});
        ASSERT_TRUE(term.wait_for(file_menu_open)) << opener << term.screen_dump();
        term.send_keys({"Escape"});
        ASSERT_TRUE(term.wait_for(menu_closed)) << opener << term.screen_dump();
    }

    // Left from File opens Print with its first item highlighted.
    term.send_keys({"F"});
    ASSERT_TRUE(term.wait_for(file_menu_open));
    // File is the first title and Print the last, so Left wraps round the bar.
    term.send_keys({"Left"});
    ASSERT_TRUE(term.wait_for_text("Outline  (F8)")) << term.screen_dump();
    auto cells = term.screen_cells();
    // Row 3 holds the first item and row 4 the second, both read in column 51; the highlight shows
    // as a different attribute.
    int highlighted = pc_attribute_of(cells[2][50]);
    int plain = pc_attribute_of(cells[3][50]);
    EXPECT_NE(highlighted, plain) << "Outline (F8) is highlighted\n" << term.screen_dump();

    // Up on "Load  (F3)" highlights "Exit".
    term.send_keys({"Right"});
    ASSERT_TRUE(term.wait_for(file_menu_open));
    // Taken while Load is highlighted, this is the highlight's own attribute. After Up it must be
    // found on row 10 and be gone from row 3, both in one reading of the screen, which shows that
    // the highlight moved from the first item to the last.
    int load_before = pc_attribute_of(term.screen_cells()[2][4]);
    term.send_keys({"Up"});
    ASSERT_TRUE(term.wait_for([&](term_session& t) {
        auto c = t.screen_cells();
        return pc_attribute_of(c[9][4]) == load_before && pc_attribute_of(c[2][4]) != load_before;
    })) << term.screen_dump();
    EXPECT_NE(term.row(10).find("Exit"), std::string::npos);

    term.send_keys({"Escape"});
    ASSERT_TRUE(term.wait_for(menu_closed)) << term.screen_dump();
    // With no menu open, Escape leaves the program. The wait before it makes sure the first Escape
    // has already closed the menu.
    term.send_keys({"Escape"});
    int status = -1;
    ASSERT_TRUE(term.wait_for_exit(status)) << term.screen_dump();
    EXPECT_EQ(status, 0);
}

} // namespace
