// However QUARN ends (a normal quit, a fatal start-up condition, a signal),
// the terminal is handed back in its normal mode: the shell that ran it reads
// lines with echo again.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>
#include <sys/types.h>

#include "harness/term_driver.h"
#include "harness/test_dirs.h"
#include "term/shipped_config.h"

namespace {

// Waits for the pid file the command line below writes.
pid_t quarn_pid(term_session& term, const std::string& dir) {
    pid_t pid = 0;
    term.wait_for([&](term_session&) {
        std::ifstream in(dir + "/quarn.pid");
        return static_cast<bool>(in >> pid) && pid > 0;
    });
    return pid;
}

struct ending {
    const char* name;
    bool with_config;
    const char* keys; // typed once the main screen is up (after the signal); nullptr: none
    int signal;       // sent once the main screen is up; 0: none
    int status;       // the exit status the shell sees
};

TEST(terminal_restore, every_way_out_leaves_the_terminal_in_normal_mode) {
    SKIP_WITHOUT_TMUX();
    const ending endings[] = {
        {"quit with Esc", true, "Escape", 0, 0},
        {"configuration missing", false, nullptr, 0, 3},
        {"terminated", true, nullptr, SIGTERM, 128 + SIGTERM},
        {"hung up", true, nullptr, SIGHUP, 128 + SIGHUP},
        {"interrupted", true, nullptr, SIGINT, 128 + SIGINT},
        {"quit signal", true, nullptr, SIGQUIT, 128 + SIGQUIT},
        {"user signal 1", true, nullptr, SIGUSR1, 128 + SIGUSR1},
        {"user signal 2", true, nullptr, SIGUSR2, 128 + SIGUSR2},
        {"alarm", true, nullptr, SIGALRM, 128 + SIGALRM},
        {"CPU time limit", true, nullptr, SIGXCPU, 128 + SIGXCPU},
        {"file size limit", true, nullptr, SIGXFSZ, 128 + SIGXFSZ},
        {"virtual timer", true, nullptr, SIGVTALRM, 128 + SIGVTALRM},
        {"profiling timer", true, nullptr, SIGPROF, 128 + SIGPROF},
        {"trace trap", true, nullptr, SIGTRAP, 128 + SIGTRAP},
        {"bad system call", true, nullptr, SIGSYS, 128 + SIGSYS},
        // A closed pipe is an error return, not the end of the program.
        {"broken pipe is ignored", true, "Escape", SIGPIPE, 0},
    };
    for (const ending& e : endings) {
        SCOPED_TRACE(e.name);
        std::string dir =
            e.with_config ? work_dir_with_config("restore") : make_test_dir("restore_nocfg");
        term_options options;
        // The inner shell becomes QUARN (exec keeps its pid); the outer one
        // reports the terminal's modes once QUARN has gone.
        options.command = "sh -c 'echo $$ > quarn.pid; exec " + std::string(QUARN_BINARY) +
                          "'; echo STATUS=$?; stty -a | tr -s ' ;' '\\n\\n' | grep -x -e icanon -e echo "
                          "-e -icanon -e -echo | sort | tr '\\n' ' '; echo MODES-END";
        options.working_dir = dir;
        term_session term(options);
        ASSERT_TRUE(term.started()) << term.error();
        pid_t pid = quarn_pid(term, dir);
        ASSERT_GT(pid, 0) << term.screen_dump();
        if (e.with_config) {
            ASSERT_TRUE(term.wait_for_text("R50 P100 T500")) << term.screen_dump();
            if (e.signal) kill(pid, e.signal);
            if (e.keys) {
                // A signal that does not end the program leaves it working.
                if (e.signal) {
                    EXPECT_TRUE(term.wait_for_text("R50 P100 T500"));
                }
                term.send_keys({e.keys});
            }
        }
        ASSERT_TRUE(term.wait_for_text("MODES-END")) << term.screen_dump();
        EXPECT_TRUE(term.wait_for_text("echo icanon MODES-END")) << term.screen_dump();
        EXPECT_TRUE(term.wait_for_text("STATUS=" + std::to_string(e.status)))
            << term.screen_dump();
    }
}

} // namespace
