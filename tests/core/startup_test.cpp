// Start-up: table sizing, the fatal endings, the title without a file, the
// task file from the command line, and the idle work of the main loop.
#include "core/program.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <pty.h>
#include <string>
#include <sys/stat.h>
#include <sys/mman.h>
#include <unistd.h>

#include "data/tables.h"
#include "harness/screen_test.h"
#include "harness/task_fixture.h"
#include "harness/test_dirs.h"
#include "data/fields.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/terminal.h"
#include "platform/terminal_device.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/memory.h"
#include "sched/outline_list.h"
#include "screen/video.h"
#include "screen/windows.h"

namespace {

class Startup : public screen_test {};

TEST_F(Startup, CapacitiesAreFullWithEnoughMemory) {
    start();
    EXPECT_EQ(task_capacity, 500);
    EXPECT_EQ(resource_capacity, 50);
    EXPECT_EQ(project_capacity, 100);
    EXPECT_EQ(text(25, 2, 13), "R50 P100 T500") << dump();
}

TEST_F(Startup, ATaskTableThatDoesNotFitShrinksByTwentyFive) {
    int task_attempts = 0;
    size_t list_entries = 0;
    set_allocation_failure_hook([&](size_t count, size_t size) {
        if (size == sizeof(task_rec) && task_attempts++ == 0) return true;
        if (size == sizeof(outline_entry)) list_entries = count;
        return false;
    });
    start();
    EXPECT_EQ(task_capacity, 475);
    EXPECT_EQ(list_entries, 475u + 50u + 100u);
    EXPECT_EQ(text(25, 2, 13), "R50 P100 T475");
}

TEST_F(Startup, ResourcesShrinkByFiveAndNeverTryZero) {
    std::vector<size_t> tried;
    set_allocation_failure_hook([&](size_t count, size_t size) {
        if (size == sizeof(resource_rec)) {
            tried.push_back(count);
            return count > 10;
        }
        return false;
    });
    start();
    EXPECT_EQ(resource_capacity, 10);
    ASSERT_EQ(tried.size(), 9u);
    EXPECT_EQ(tried.front(), 50u);
    EXPECT_EQ(tried.back(), 10u);
}

using StartupDeath = Startup;

TEST_F(StartupDeath, NoMemoryForATableEndsWithItsName) {
    struct failing {
        size_t size;
        const char* name;
    } cases[] = {
        {sizeof(resource_rec), "Resource"},
        {sizeof(project_rec), "Project"},
        {sizeof(task_rec), "Task"},
    };
    for (const failing& f : cases) {
        size_t size = f.size;
        EXPECT_EXIT(
            {
                set_allocation_failure_hook([size](size_t, size_t s) { return s == size; });
                start_program(nullptr);
            },
            ::testing::ExitedWithCode(3), "")
            << f.name;
    }
}

TEST_F(StartupDeath, MissingConfigurationEndsTheProgram) {
    std::filesystem::remove("QUARN.CFG");
    EXPECT_EXIT(
        {
            // The message goes to standard output; send it where the
            // death test can see it.
            std::fflush(stdout);
            dup2(2, 1);
            start_program(nullptr);
        },
        ::testing::ExitedWithCode(3),
        "Configuration file QUARN.CFG not found\nThe shipped one is .*/QUARN.CFG: copy it into "
        "this directory.\n\r\nAbnormal program termination");
}

TEST_F(StartupDeath, AConfigurationThatCannotBeReadSaysWhy) {
    struct unreadable_case {
        const char* name;
        bool directory; // QUARN.CFG is a directory; else its opening fails
        int error_number;
        const char* message;
    };
    const unreadable_case cases[] = {
        {"a directory", true, 0, "QUARN.CFG cannot be read: Is a directory"},
        {"no permission", false, EACCES, "QUARN.CFG cannot be read: Permission denied"},
        {"a disk error", false, EIO, "QUARN.CFG cannot be read: Input/output error"},
    };
    for (const unreadable_case& c : cases) {
        if (c.directory) {
            std::filesystem::remove("QUARN.CFG");
            std::filesystem::create_directory("QUARN.CFG");
        }
        const int error_number = c.error_number;
        EXPECT_EXIT(
            {
                std::fflush(stdout);
                dup2(2, 1);
                if (error_number != 0) inject_file_fault(file_call::open, error_number);
                start_program(nullptr);
            },
            ::testing::ExitedWithCode(3), c.message)
            << c.name;
        if (c.directory) {
            std::filesystem::remove("QUARN.CFG");
            write_config(test_config());
        }
    }
}

TEST_F(Startup, AnEmptyArgumentNamesNoFile) {
    // The unnamed file's name must not be loaded for an empty argument.
    task_fixture f;
    f.add_resource("ANNA", "Anna Berg", "010390");
    write_file("????????.TSK", f.bytes());
    start("");
    EXPECT_EQ(resource_count, 0);
    EXPECT_EQ(screen_id, screen_outline) << dump();
    EXPECT_EQ(outline_count, 0);
}

TEST_F(Startup, EverythingAllocatedIsFreedAfterTheOutlineGrew) {
    const long before = table_blocks_outstanding();
    start();
    // Every resource under each of 100 projects, tasks hidden: 5,151 lines,
    // far more than the start-up list holds, so the list grows.
    for (int p = 0; p < 100; ++p)
        set_text_field(project_table[p].label, ("P" + std::to_string(p)).c_str());
    for (int r = 0; r < 50; ++r)
        set_text_field(resource_table[r].label, "SAME");
    project_count = 100;
    resource_count = 50;
    project_outline_mode = 1;
    tasks_shown = 0;
    build_outline_list();
    ASSERT_GT(outline_list_capacity(), 650);
    pop_all_windows();
    free_tables();
    EXPECT_EQ(table_blocks_outstanding(), before);
}

TEST_F(Startup, WithoutAFileTheTitleShowsTheCurrentDirectory) {
    start();
    std::string cwd = std::filesystem::current_path().string() + "/";
    // The directory and its separator, then the name a file gets before it
    // is named.
    EXPECT_NE(row(2).find(" " + cwd + "????????.TSK "), std::string::npos) << dump();
    EXPECT_EQ(outline_count, 0);
}

// A current directory longer than the file's 40-character path field cannot
// be the title; the program starts without a complaint and a bare file name
// is still found there.
TEST_F(Startup, ALongCurrentDirectoryStartsWithoutABox) {
    std::string deep = dir() + "/" + std::string(45, 'd');
    std::filesystem::create_directory(deep);
    std::filesystem::copy_file("QUARN.CFG", deep + "/QUARN.CFG");
    task_fixture f;
    f.add_resource("ANN", "Ann Archer", "120126");
    {
        scoped_cwd in_deep(deep);
        std::string bytes = f.bytes();
        std::FILE* out = std::fopen("plan.tsk", "wb");
        ASSERT_NE(out, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
        start();
        EXPECT_EQ(screen_id, 0) << dump();
        EXPECT_NE(row(2).find(" ./????????.TSK "), std::string::npos) << dump();
        reset_program_for_test();
        start("plan");
        EXPECT_EQ(screen_id, 0) << dump();
        EXPECT_EQ(resource_count, 1);
    }
}

TEST_F(Startup, AFileOnTheCommandLineIsLoaded) {
    task_fixture f;
    f.add_resource("ANN", "Ann Archer", "120126");
    f.add_task("ANN", "T1", "First task");
    write_file("plan.tsk", f.bytes());
    start("plan");
    EXPECT_EQ(task_count, 1);
    EXPECT_EQ(resource_count, 1);
    EXPECT_TRUE(screen_contains("PLAN.TSK")) << dump();
    EXPECT_TRUE(screen_contains("Ann Archer")) << dump();
    EXPECT_EQ(screen_id, 0);
}

TEST_F(Startup, AMissingFileShowsItsMessageAndAnyKeyClosesIt) {
    start("NOSUCH");
    EXPECT_EQ(screen_id, 12);
    EXPECT_TRUE(screen_contains("Can't open file")) << dump();
    keys({'x'});
    EXPECT_EQ(screen_id, 0);
    EXPECT_FALSE(screen_contains("Can't open file"));
    EXPECT_EQ(std::string(file_identity.file_name, 8), "????????");
}

TEST_F(Startup, TheClockChangesWithTheSecond) {
    start();
    std::string shown = text(25, 19, 24);
    char expected[25];
    format_clock_text(clock_now(), expected);
    EXPECT_EQ(shown, std::string(expected, 24));
    advance_frozen_clock(1);
    idle();
    EXPECT_NE(text(25, 19, 24), shown);
    EXPECT_EQ(attr(25, 19), role_attribute(role_bar_normal));
}

TEST_F(Startup, KeyStateWordsFollowTheKeyboardWithoutAKey) {
    start();
    EXPECT_EQ(attr(25, 70), role_attribute(role_bar_normal));
    set_shift_state_for_test(0x40); // Caps Lock on
    idle();
    EXPECT_EQ(text(25, 70, 4), "Caps");
    EXPECT_EQ(attr(25, 70) & 0x0F, role_attribute(role_bar_highlight) & 0x0F);
    EXPECT_EQ(screen_id, 0);
}

// Between keys the loop waits only while nothing is due, so a key held down
// (which leaves no wait long enough to reach the next second) cannot keep the
// clock or the key-state words from being redrawn.
TEST_F(Startup, TheLoopDoesNotWaitWhileIdleWorkIsDue) {
    start();
    EXPECT_GT(idle_wait_ms(), 0);
    advance_frozen_clock(1);
    keys({key::ext(scan::down)});
    EXPECT_EQ(idle_wait_ms(), 0) << "the clock is due";
    idle();
    EXPECT_GT(idle_wait_ms(), 0);
    set_shift_state_for_test(0x80); // Ins
    EXPECT_EQ(idle_wait_ms(), 0) << "the Ins word is due";
    idle();
    EXPECT_GT(idle_wait_ms(), 0);
    keys({key::ext(scan::f1)});
    advance_frozen_clock(1);
    EXPECT_GT(idle_wait_ms(), 0) << "help leaves the clock alone, so nothing is due";
}

// The wait for the next second ends on the clock the status line reads: right
// after the second turns the clock shows it, not the second before.
TEST_F(Startup, TheClockShowsTheNewSecondAsSoonAsTheWaitEnds) {
    start();
    time_t first = clock_now();
    advance_frozen_clock_ms(999);
    idle();
    int wait = idle_wait_ms();
    EXPECT_GE(wait, 1);
    EXPECT_LE(wait, 5) << "the wait ends just after the second turns";
    advance_frozen_clock_ms(wait - 2);
    main_loop_pass(0);
    char text_shown[25];
    format_clock_text(first, text_shown);
    EXPECT_EQ(text(25, 19, 24), std::string(text_shown, 24)) << "not before the second turns";
    advance_frozen_clock_ms(2);
    ASSERT_EQ(clock_now(), first + 1);
    main_loop_pass(0);
    format_clock_text(first + 1, text_shown);
    EXPECT_EQ(text(25, 19, 24), std::string(text_shown, 24));
}

// The same, with the program presenting to a file standing in for the
// terminal: the clock's bytes go out on the wake-up at the turn of the
// second, and a key typed between two seconds sends no clock bytes.
class StartupOnTerminal : public Startup {
  protected:
    void SetUp() override {
        Startup::SetUp();
        setenv("LC_ALL", "C.UTF-8", 1);
        out_ = open((dir() + "/terminal.out").c_str(), O_CREAT | O_TRUNC | O_RDWR, 0600);
        in_ = open("/dev/null", O_RDONLY);
        ASSERT_GE(out_, 0);
        std::string message;
        ASSERT_TRUE(open_terminal_on("xterm-256color", in_, out_, 25, 80, message)) << message;
    }
    void TearDown() override {
        close_terminal();
        close(out_);
        close(in_);
        unsetenv("LC_ALL");
        Startup::TearDown();
    }
    // The bytes sent to the terminal since the last call.
    std::string sent() {
        struct stat st {};
        fstat(out_, &st);
        std::string out(static_cast<size_t>(st.st_size - consumed_), '\0');
        if (!out.empty()) {
            EXPECT_EQ(pread(out_, out.data(), out.size(), consumed_), st.st_size - consumed_);
        }
        consumed_ = st.st_size;
        return out;
    }
    static bool sends_to_status_line(const std::string& bytes) {
        return bytes.find("\x1b[25;") != std::string::npos;
    }
    int out_ = -1, in_ = -1;
    off_t consumed_ = 0;
};

TEST_F(StartupOnTerminal, AKeyBetweenTwoSecondsSendsNoClockBytes) {
    task_fixture f;
    f.add_resource("ANN", "Ann", "120126");
    f.add_task("ANN", "WRITE", "Write the plan");
    f.add_task("ANN", "REVIEW", "Review the plan");
    write_file("PLAN.TSK", f.bytes());
    start("PLAN");
    invalidate_display();
    present();
    sent();
    advance_frozen_clock_ms(999);
    int wait = idle_wait_ms();
    advance_frozen_clock_ms(wait);
    main_loop_pass(wait);
    std::string turn = sent();
    EXPECT_TRUE(sends_to_status_line(turn)) << "the new second is shown on the wake-up";
    advance_frozen_clock_ms(400);
    keys({key::ext(scan::down)});
    std::string key_bytes = sent();
    EXPECT_FALSE(key_bytes.empty()) << "the outline pointer moved";
    EXPECT_FALSE(sends_to_status_line(key_bytes)) << "no clock bytes within the second";
    EXPECT_GT(idle_wait_ms(), 0) << "and nothing is left due after the key";
    advance_frozen_clock_ms(700);
    keys({key::ext(scan::up)});
    main_loop_pass(0);
    EXPECT_TRUE(sends_to_status_line(sent())) << "the second turned: the clock is redrawn";
}

// A pseudo-terminal nobody types into as the keyboard, and a memory file as
// the screen: the program waits on the real keyboard seam.
class QuietTerminal : public Startup {
  protected:
    void SetUp() override {
        Startup::SetUp();
        ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
        screen_ = memfd_create("quiet_terminal", 0);
        use_scripted_keyboard(false);
        std::string message;
        ASSERT_TRUE(open_terminal_on("xterm-256color", slave_, screen_, 25, 80, message))
            << message;
    }
    void TearDown() override {
        close_terminal();
        for (int fd : {screen_, slave_, master_})
            if (fd >= 0) close(fd);
        Startup::TearDown();
    }
    int master_ = -1, slave_ = -1, screen_ = -1;
};

// With no key the loop blocks until the next second of the clock; a wait
// that returned at once would make it spin thousands of times.
TEST_F(QuietTerminal, AQuietSecondIsAHandfulOfPasses) {
    start();
    using std::chrono::steady_clock;
    const auto end = steady_clock::now() + std::chrono::seconds(1);
    int passes = 0;
    while (steady_clock::now() < end) {
        main_loop_pass(idle_wait_ms());
        ++passes;
    }
    EXPECT_LE(passes, 5);
    EXPECT_EQ(screen_id, 0) << "no key arrived";
}

TEST_F(Startup, HelpStopsTheClockUntilItCloses) {
    start();
    keys({key::ext(scan::f1)});
    ASSERT_EQ(screen_id, 15);
    std::string bottom = row(25);
    advance_frozen_clock(5);
    idle();
    EXPECT_EQ(row(25), bottom);
}

} // namespace
