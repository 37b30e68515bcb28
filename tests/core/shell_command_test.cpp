// File, DOS shell, end to end: the screen saved and given back, the shell
// that cannot be started, and what the shell inherits.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "harness/screen_test.h"
#include "harness/task_fixture.h"
#include "platform/display.h"
#include "screen/screen_state.h"

namespace {

class DosShell : public screen_test {
  protected:
    void SetUp() override {
        screen_test::SetUp();
        const char* shell = std::getenv("SHELL");
        had_shell_ = shell != nullptr;
        if (had_shell_) saved_shell_ = shell;
        task_fixture f;
        f.add_resource("ANN", "Ann Archer", "122226");
        f.add_task("ANN", "T1", "First task");
        write_file("PLAN.TSK", f.bytes());
        start("PLAN");
    }
    void TearDown() override {
        if (had_shell_)
            setenv("SHELL", saved_shell_.c_str(), 1);
        else
            unsetenv("SHELL");
        screen_test::TearDown();
    }

    // A shell script in the test directory, made executable.
    std::string script(const std::string& name, const std::string& body) {
        std::string path = dir() + "/" + name;
        write_file(name, "#!/bin/sh\n" + body);
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path;
    }

    // Every character and attribute of the screen.
    static std::string cells() {
        return std::string(reinterpret_cast<const char*>(video_memory), video_bytes);
    }

    // Opens File and chooses "DOS shell".
    void run_dos_shell() { keys({'F', 'D'}); }

    bool had_shell_ = false;
    std::string saved_shell_;
};

TEST_F(DosShell, TheScreenComesBackAsItWasWithTheMenusClosed) {
    const std::string before = cells();
    setenv("SHELL", "/bin/true", 1);
    run_dos_shell();
    EXPECT_EQ(screen_id, screen_outline);
    EXPECT_TRUE(cells() == before) << dump();
}

TEST_F(DosShell, AShellThatCannotBeStartedSaysSoOverTheSavedScreen) {
    const std::string before = cells();
    setenv("SHELL", (dir() + "/no-such-shell").c_str(), 1);
    run_dos_shell();
    EXPECT_EQ(screen_id, screen_message);
    EXPECT_TRUE(screen_contains("DOS Shell failed")) << dump();
    EXPECT_TRUE(screen_contains("First task")) << "the outline is back under the box";
    keys({' '});
    EXPECT_EQ(screen_id, screen_outline);
    EXPECT_TRUE(cells() == before) << dump();
}

TEST_F(DosShell, TheShellGetsPlainSignalsAndCtrlCIsNotQuarns) {
    // QUARN ignores SIGPIPE while it runs; the shell must not inherit that,
    // and a Ctrl-C in the shell (sent to the whole process group) must not
    // end QUARN.
    struct sigaction ignore {}, old_pipe {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &old_pipe);
    std::string shell = script("shell.sh", "grep SigIgn /proc/$$/status > ignored.txt\n"
                                           "kill -INT $PPID\n");
    setenv("SHELL", shell.c_str(), 1);
    run_dos_shell();
    sigaction(SIGPIPE, &old_pipe, nullptr);

    EXPECT_EQ(screen_id, screen_outline);
    std::istringstream line(read_file("ignored.txt"));
    std::string label, mask;
    line >> label >> mask;
    ASSERT_EQ(label, "SigIgn:");
    const unsigned long ignored = std::stoul(mask, nullptr, 16);
    EXPECT_EQ(ignored & (1ul << (SIGPIPE - 1)), 0u) << mask;
    EXPECT_EQ(ignored & (1ul << (SIGINT - 1)), 0u) << mask;
}

} // namespace
