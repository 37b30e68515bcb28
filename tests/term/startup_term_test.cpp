// Starting QUARN where it cannot run: no terminal, or one that is too small.
#include "harness/term_driver.h"
#include "harness/test_dirs.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace {

int line_count(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST(startup_without_terminal, exits_1_with_one_line_on_stderr) {
    std::string dir = make_test_dir("startup_no_tty");
    process_result r = run_process({QUARN_BINARY}, "", dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(line_count(r.err), 1) << "stderr: " << r.err;
    EXPECT_NE(r.err.find("terminal"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
}

// A terminal too small for the 80 x 25 screen, under xterm and under tmux's
// own terminal type.
TEST(startup_in_too_small_terminal, exits_1_with_its_message) {
    SKIP_WITHOUT_TMUX();
    struct {
        int columns, rows;
        const char* term;
    } cases[] = {{79, 25, "xterm-256color"}, {80, 24, "screen"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows) + " " + c.term);
        term_options options;
        options.command = QUARN_BINARY;
        options.working_dir = make_test_dir("startup_small");
        options.columns = c.columns;
        options.rows = c.rows;
        options.term = c.term;
        term_session term(options);
        ASSERT_TRUE(term.started()) << term.error();
        int status = -1;
        ASSERT_TRUE(term.wait_for_exit(status)) << term.screen_dump();
        EXPECT_EQ(status, 1);
        EXPECT_TRUE(term.wait_for_text("at least 80 columns and 25 rows")) << term.screen_dump();
    }
}

} // namespace
