// File, DOS shell on a real terminal: the shell gets the terminal in its
// normal mode, and "exit" brings QUARN's screen back as it was.
#include <gtest/gtest.h>

#include <string>

#include "harness/term_driver.h"
#include "term/shipped_config.h"

namespace {

TEST(dos_shell, exit_returns_to_the_screen_as_it_was) {
    SKIP_WITHOUT_TMUX();
    term_options options;
    options.command = QUARN_BINARY;
    options.working_dir = work_dir_with_config("dos_shell");
    options.environment = {{"SHELL", "/bin/sh"}, {"PS1", "shell$ "}};
    term_session term(options);
    ASSERT_TRUE(term.started()) << term.error();
    ASSERT_TRUE(term.wait_for_text("R50 P100 T500")) << term.screen_dump();
    const std::string title = term.row(2);

    term.send_keys({"F"});
    ASSERT_TRUE(term.wait_for_text("DOS shell")) << term.screen_dump();
    term.send_keys({"D"});
    ASSERT_TRUE(term.wait_for_text("TYPE 'EXIT' TO RETURN TO QUARN")) << term.screen_dump();
    ASSERT_TRUE(term.wait_for_text("shell$")) << term.screen_dump();
    // The shell reads lines with echo: what is typed shows.
    term.send_text("echo one$((1+1))three");
    term.send_keys({"Enter"});
    ASSERT_TRUE(term.wait_for_text("one2three")) << term.screen_dump();
    term.send_text("exit");
    term.send_keys({"Enter"});

    ASSERT_TRUE(term.wait_for_text("R50 P100 T500")) << term.screen_dump();
    EXPECT_EQ(term.row(2), title);
    EXPECT_EQ(term.row(1).find("DOS shell"), std::string::npos) << "the menu is closed";
    term.send_keys({"Escape"});
    int status = -1;
    ASSERT_TRUE(term.wait_for_exit(status)) << term.screen_dump();
    EXPECT_EQ(status, 0);
}

} // namespace
