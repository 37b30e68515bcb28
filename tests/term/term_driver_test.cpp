// The terminal driver itself, on plain shell commands: what the lead's
// real-terminal tests of QUARN rely on.
#include "harness/term_driver.h"
#include "harness/test_dirs.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(term_driver, captures_text_colours_keys_and_exit_status) {
    SKIP_WITHOUT_TMUX();
    term_options options;
    options.working_dir = make_test_dir("driver");
    options.term = "xterm-256color"; // the SGR read back below is xterm's
    options.command = "printf '\\033[93;44mHi\\033[0m \\342\\225\\224 %s\\n' \"$TERM\"; pwd; "
                      "read line; echo \"got:$line\"; exit 3";
    term_session term(options);
    ASSERT_TRUE(term.started()) << term.error();
    ASSERT_TRUE(term.wait_for_text("xterm-256color")) << term.screen_dump();
    EXPECT_EQ(term.row(1).substr(0, 6), "Hi \xE2\x95\x94");
    // The text fills 19 columns, so row() must pad with 80 - 19 = 61 blanks. Sizes are in bytes:
    // the box character takes three bytes but one column, and it counts the same on both sides.
    EXPECT_EQ(term.row(1).size(), std::string("Hi \xE2\x95\x94 xterm-256color").size() + 61);
    EXPECT_NE(term.row(2).find(options.working_dir), std::string::npos) << term.screen_dump();

    auto cells = term.screen_cells();
    ASSERT_EQ(cells.size(), 25u);
    ASSERT_EQ(cells[0].size(), 80u);
    EXPECT_EQ(cells[0][0].text, "H");
    // SGR 93 is bright yellow, 8 + 3 = 11, and SGR 44 is blue, 4, both in ANSI order.
    EXPECT_EQ(cells[0][0].foreground, 11);
    EXPECT_EQ(cells[0][0].background, 4);
    // The PC order swaps red and blue: ANSI 11 becomes 14 and ANSI 4 becomes 1, which gives 0x1E.
    EXPECT_EQ(pc_attribute_of(cells[0][0]), 0x1E); // yellow on blue
    EXPECT_EQ(cells[0][3].text, "\xE2\x95\x94");
    EXPECT_EQ(pc_attribute_of(cells[0][3]), 0x07);

    int status = -1;
    // The shell is still blocked in its read, so no exit may be reported yet.
    EXPECT_FALSE(term.exited(status));
    term.send_text("abc");
    // The byte 0x64 is "d", so the line read is "abcd"; the carriage return ends it.
    term.send_bytes("\x64\r");
    ASSERT_TRUE(term.wait_for_exit(status)) << term.screen_dump();
    EXPECT_EQ(status, 3);
    // The screen must stay readable after the command has ended.
    EXPECT_TRUE(term.wait_for_text("got:abcd")) << term.screen_dump();
}

TEST(term_driver, size_term_and_resize) {
    SKIP_WITHOUT_TMUX();
    term_options options;
    // The first read holds the second stty back until the resize is done; the last read keeps the
    // shell alive while the cursor is checked.
    options.command = "stty size; echo \"$TERM\"; read x; stty size; read y";
    options.columns = 100;
    options.rows = 30;
    options.term = "screen";
    term_session term(options);
    ASSERT_TRUE(term.started()) << term.error();
    ASSERT_TRUE(term.wait_for_text("30 100")) << term.screen_dump();
    EXPECT_TRUE(term.wait_for_text("screen")) << term.screen_dump();
    term.resize(90, 28);
    term.send_keys({"Enter"});
    // stty prints rows before columns, while resize takes columns first.
    EXPECT_TRUE(term.wait_for_text("28 90")) << term.screen_dump();
    int row = 0, column = 0;
    bool visible = false;
    term.cursor(row, column, visible);
    EXPECT_EQ(row, 5); // after "30 100", "screen", the empty line, "28 90"
    EXPECT_EQ(column, 1);
    EXPECT_TRUE(visible);
}

TEST(run_process, captures_status_and_both_streams) {
    // cat ends at end of input, so this also shows that the input stream is closed after "in".
    process_result r = run_process({"sh", "-c", "cat; echo err >&2; exit 4"}, "in\n");
    EXPECT_EQ(r.status, 4);
    EXPECT_EQ(r.out, "in\n");
    EXPECT_EQ(r.err, "err\n");
}

} // namespace
