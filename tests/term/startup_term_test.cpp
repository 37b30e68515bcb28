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

TEST(startup_in_small_terminal, exits_1_with_its_message) {
    SKIP_WITHOUT_TMUX();
    term_options options;
    options.command = QUARN_BINARY;
    options.working_dir = make_test_dir("startup_small");
    options.columns = 79;
    term_session term(options);
    ASSERT_TRUE(term.started()) << term.error();
    int status = -1;
    ASSERT_TRUE(term.wait_for_exit(status)) << term.screen_dump();
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(term.wait_for_text("at least 80 columns and 25 rows")) << term.screen_dump();
}

TEST(startup_in_short_terminal, exits_1_with_its_message_under_screen) {
    SKIP_WITHOUT_TMUX();
    term_options options;
    options.command = QUARN_BINARY;
    options.working_dir = make_test_dir("startup_short");
    options.rows = 24;
    options.term = "screen";
    term_session term(options);
    ASSERT_TRUE(term.started()) << term.error();
    int status = -1;
    ASSERT_TRUE(term.wait_for_exit(status)) << term.screen_dump();
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(term.wait_for_text("at least 80 columns and 25 rows")) << term.screen_dump();
}

} // namespace
