// Making a report from PRINTER OPTIONS: to a print or ASCII data file, to
// the screen's report view, and to a printer port in the background, with
// the port a FIFO that the test reads (and stalls) on its own thread.
#include "core/print_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "core/program.h"
#include "data/tables.h"
#include "harness/screen_test.h"
#include "harness/task_fixture.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/memory.h"
#include "print/report.h"
#include "print/spool.h"
#include "sched/outline_list.h"
#include "screen/form_model.h"
#include "screen/report_view.h"
#include "screen/windows.h"

namespace fs = std::filesystem;

namespace {

const key f2 = key::ext(scan::f2);
const key f8 = key::ext(scan::f8);
const key esc = key(static_cast<char>(27));
const key down = key::ext(scan::down);
const key enter = key(static_cast<char>(13));

// A field of the driver, padded with blanks as the forms leave it.
template <size_t N> void put(char (&field)[N], const char* text) {
    // Driver fields have no terminating zero: blanks fill the rest, and text longer than the field
    // is cut at N.
    std::memset(field, ' ', N);
    std::memcpy(field, text, std::min(N, std::strlen(text)));
}

// A plain driver sending reports to `device`: 66 lines, margins of 5, 3
// and 3, no codes but CR, LF and FF.
driver_rec driver_for(const char* device, const char* port = "LPT1",
                      const char* out_name = "SALES") {
    // Starts from zeros, so a driver field that is not set below has a defined value.
    driver_rec d{};
    put(d.driver_name, "TEXT");
    put(d.port, port);
    put(d.speed, "9600");
    put(d.char_format, "8-N-1");
    put(d.out_device, device);
    put(d.out_name, out_name);
    put(d.lines_per_page, "66");
    put(d.left_margin, " 5");
    put(d.top_margin, " 3");
    put(d.bottom_margin, " 3");
    put(d.page_number, "Center");
    d.lines_per_inch[0] = '6';
    // The codes are written as hexadecimal digits: D is 13, A is 10 and C is 12.
    d.code_cr[0] = 'D';
    d.code_lf[0] = 'A';
    d.code_ff[0] = 'C';
    return d;
}

// One resource with `tasks` tasks, each with a long description, so that
// the report runs to many pages.
task_fixture many_tasks(int tasks) {
    task_fixture f;
    f.add_resource("A", "Resource A", "120126");
    for (int t = 0; t < tasks; ++t) {
        // The number gives each task a label of its own.
        const std::string label = "T" + std::to_string(t);
        const std::string description = "Task number " + std::to_string(t) + " of the long report";
        f.add_task("A", label.c_str(), description.c_str());
    }
    return f;
}

std::vector<std::string> files_in(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order. Sorting lets a test compare the complete list,
    // which also shows up temporary files left behind.
    std::sort(names.begin(), names.end());
    return names;
}

// A test goes through start_with, which loads a plan and puts its own driver in place, and then
// print_outline, which works the form by keys and returns the text the report should have. The
// test compares that text with what reached the file, the view or the port.
class PrintCommands : public screen_test {
  protected:
    // Injected faults and environment variables belong to the whole process and would carry over
    // into later tests. They are cleared before the base class tears down, so its work runs
    // without them.
    void TearDown() override {
        clear_file_faults();
        ::unsetenv("QUARN_LPT1");
        ::unsetenv("QUARN_LPT2");
        ::unsetenv("QUARN_COM1");
        screen_test::TearDown();
    }

    void start_with(const task_fixture& f, const driver_rec& d) {
        write_file("PLAN.TSK", f.bytes());
        start("PLAN");
        // Set after start(), so that it replaces any driver the program took up while starting,
        // and before F8 opens the form.
        driver = d;
    }

    // F8 opens PRINTER OPTIONS for the outline; F2 makes the report. The
    // report the options call for is returned, made as the commit makes it.
    std::string print_outline() {
        keys({f8});
        EXPECT_EQ(form_id, form_printer_options) << dump();
        print_options options;
        // The form's buffer is laid out as a print_options record. It is copied before F2, because
        // F2 can close the form and the buffer cannot be relied on after that.
        std::memcpy(&options, edit_buffer, sizeof options);
        keys({f2});
        report_request request;
        // The device is worked out from the same options the form held, since the report may
        // differ by destination.
        const destination_probe probe = probe_device(options);
        request.device = probe.device;
        std::string expected;
        (void)generate_report(request, options, expected);
        return expected;
    }

    struct destination_probe {
        report_device device;
    };
    // The field is padded with blanks and not terminated, so the string takes its full size and
    // just the opening words are compared. A name that matches none of the three counts as the
    // printer.
    static destination_probe probe_device(const print_options& options) {
        const std::string device(options.out_device, sizeof options.out_device);
        if (device.starts_with("Screen")) return {report_device::screen};
        if (device.starts_with("Print File")) return {report_device::print_file};
        if (device.starts_with("ASCII Data")) return {report_device::ascii_data};
        return {report_device::printer};
    }

    // Idle passes until `done` holds; false when it does not within a few
    // seconds (the FIFO's reader runs on its own thread).
    template <typename Done> bool idle_until(Done done) {
        // A steady clock is used, so a change of the system time cannot shorten or stretch the ten
        // seconds.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The condition is tested before the first pass, so nothing runs if it holds already. The
        // deadline is looked at between passes and does not interrupt an idle() in progress.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            idle();
        }
        return true;
    }
};

// The device chooses the extension, PRN or ASC, and the output name gives the rest. The cases
// share one directory, so the list at the end holds the output of all three.
TEST_F(PrintCommands, PrintFileAndAsciiDataWriteTheirFilesWhole) {
    struct {
        const char* device;
        const char* out_name;
        const char* file;
    } cases[] = {
        {"Print File", "SALES", "SALES.PRN"},
        {"ASCII Data", "SALES", "SALES.ASC"},
        {"Print File", "Q3", "Q3.PRN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // SetUp runs once per test, not once per case, so a loop that starts the program again has
        // to reset it first.
        reset_program_for_test();
        // A file already there under this name could let the case pass without anything being
        // written.
        fs::remove(fs::path(dir()) / c.file);
        start_with(resources_a_b_c(), driver_for(c.device, "LPT1", c.out_name));
        const std::string expected = print_outline();
        EXPECT_EQ(screen_id, 0) << dump();
        EXPECT_EQ(window_depth(), 0);
        EXPECT_EQ(read_file(c.file), expected);
        EXPECT_FALSE(expected.empty());
        // A report to a file does not go through the spool: it leaves no buffer file and starts no
        // job.
        EXPECT_FALSE(fs::exists(fs::path(dir()) / "printer.buf"));
        EXPECT_EQ(spool_active, 0);
    }
    // The names are in sorted order to match files_in.
    const std::vector<std::string> expected_files = {"PLAN.TSK",  "Q3.PRN",    "QUARN.CFG",
                                                     "SALES.ASC", "SALES.PRN"};
    EXPECT_EQ(files_in(dir()), expected_files) << "nothing else is left behind";
}

// Each case walks the menus by keys to a record and prints it. The request built by hand states
// which record those keys should have chosen.
TEST_F(PrintCommands, TheAssignmentsReportsPrintTheRecordChosen) {
    task_fixture f = resources_a_b_c();
    f.add_project("P1", "Project one");
    f.add_project("P2", "Project two");
    // Links the first task, Task A1, to P2 by writing the label into its record. That makes it the
    // task the project report must show.
    f.tasks[0].project[0] = 'P';
    f.tasks[0].project[1] = '2';
    struct {
        const char* name;
        std::vector<key> choose; // from the outline to PRINTER OPTIONS
        report_type kind;
        // Both are table indexes. The resources are 0 to 2, and 3, one past the last, asks for all
        // of them. P2 is the second project, so its index is 1.
        int16_t resource, project;
        const char* shows;
        const char* leaves_out;
    } cases[] = {
        {"resource C", {'P', 'R', down, down, enter}, report_type::resource_assignments, 2, 0,
         "Task C1", "Task A1"},
        {"all resources", {'P', 'R', down, down, down, enter}, report_type::resource_assignments,
         3, 0, "Task A2", "Project"},
        {"project P2", {'P', 'P', down, enter}, report_type::project_assignments, 0, 1,
         "Task A1", "Task C1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset_program_for_test();
        start_with(f, driver_for("Print File"));
        // Keys go in one at a time, so each is handled on the screen that the one before it
        // brought up.
        for (const key& k : c.choose)
            keys({k});
        ASSERT_EQ(form_id, form_printer_options) << dump();
        print_options options;
        std::memcpy(&options, edit_buffer, sizeof options);
        keys({f2});
        report_request request;
        request.kind = c.kind;
        request.resource = c.resource;
        request.project = c.project;
        request.device = report_device::print_file;
        std::string expected;
        (void)generate_report(request, options, expected);
        EXPECT_EQ(read_file("SALES.PRN"), expected);
        // The file and the expected text come from the same generator, so their being equal does
        // not show that the right record was picked. These two searches do: one task must be there
        // and another must not.
        EXPECT_NE(expected.find(c.shows), std::string::npos) << expected;
        EXPECT_EQ(expected.find(c.leaves_out), std::string::npos) << expected;
        EXPECT_EQ(screen_id, 0) << dump();
    }
}

// Creating, writing and flushing are made to fail in turn with a full disk. In all three cases the
// old report must survive unchanged, with a message and no partial file beside it.
TEST_F(PrintCommands, ADestinationThatFailsGetsNothingAndKeepsTheOldFile) {
    struct {
        const char* name;
        file_call call;
        const char* message;
    } cases[] = {
        {"cannot be created", file_call::create, "Error opening print file"},
        {"write fails", file_call::write, "Error writing print file"},
        {"flush fails", file_call::fsync, "Error writing print file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset_program_for_test();
        write_file("SALES.PRN", "the old report");
        start_with(resources_a_b_c(), driver_for("Print File"));
        // Injected after start_with, so that starting the program and writing the plan are not hit
        // by the fault.
        inject_file_fault(c.call, ENOSPC);
        (void)print_outline();
        // Cleared before the checks, so the fault meets nothing but the report.
        clear_file_faults();
        EXPECT_TRUE(screen_contains(c.message)) << dump();
        EXPECT_EQ(read_file("SALES.PRN"), "the old report");
        const std::vector<std::string> expected_files = {"PLAN.TSK", "QUARN.CFG", "SALES.PRN"};
        EXPECT_EQ(files_in(dir()), expected_files);
        keys({esc});
        EXPECT_EQ(screen_id, 0);
    }
}

// The device name matches no known destination. The message is the one for a file that cannot be
// created, and neither a report file nor printer.buf may appear.
TEST_F(PrintCommands, AnUnknownOutputDeviceWritesNothing) {
    start_with(resources_a_b_c(), driver_for("Plotter"));
    (void)print_outline();
    EXPECT_TRUE(screen_contains("Error opening print file")) << dump();
    const std::vector<std::string> expected_files = {"PLAN.TSK", "QUARN.CFG"};
    EXPECT_EQ(files_in(dir()), expected_files);
}

TEST_F(PrintCommands, ScreenShowsALongReportAndItsKeysWork) {
    // More than 500 lines and more than 32767 bytes.
    start_with(many_tasks(490), driver_for("Screen"));
    const std::string expected = print_outline();
    ASSERT_EQ(screen_id, 14) << dump();
    // The view works from the same buffer file as the printer, so it must hold the complete
    // report.
    EXPECT_EQ(read_file("printer.buf"), expected);
    // 32767 is the largest 16-bit signed value. A size or offset kept in such a type would
    // overflow on this report.
    ASSERT_GT(expected.size(), 32767u);
    int32_t lines = 0;
    for (size_t at = expected.find("\r\n"); at != std::string::npos;
         at = expected.find("\r\n", at + 2))
        ++lines;
    ASSERT_GT(lines, 500);
    // Text after the last line end counts as one more line, even if it is no more than a form
    // feed.
    EXPECT_EQ(report_line_count, lines + (expected.ends_with("\r\n") ? 0 : 1));

    // The top margin is three blank lines, then the title after the left
    // margin of five.
    EXPECT_EQ(text(6, 3, 15), "     TEST FILE ") << dump();
    keys({key::ext(scan::end)});
    // The view shows 21 lines, so End puts the last 21 on the screen.
    EXPECT_EQ(view_top_line, report_line_count - 21);
    // The last page's number, centred, is on the view's last line but one
    // (the form feed and nothing after it make the last line).
    const size_t last_page = expected.rfind("Page ");
    // Seven characters are "Page " and the two that follow it.
    const std::string page_text = expected.substr(last_page, 7);
    EXPECT_EQ(text(22, 3 + 44, 7), page_text) << dump();
    keys({key::ext(scan::pgup)});
    // PgUp goes back one view of 21 lines, so the top is now 42 from the end.
    EXPECT_EQ(view_top_line, report_line_count - 42);
    keys({key::ext(scan::home)});
    EXPECT_EQ(view_top_line, 0);
    keys({key::ext(scan::right)});
    // One step is five columns, exactly the left margin, so the title now starts at the view's
    // first column.
    EXPECT_EQ(view_offset, 5);
    EXPECT_EQ(text(6, 3, 10), "TEST FILE ") << dump();
    keys({esc});
    EXPECT_EQ(screen_id, 0);
    EXPECT_EQ(view_text, nullptr) << "leaving the view frees the report";
}

TEST_F(PrintCommands, NoMemoryForTheViewIsAnErrorBoxNotTheEnd) {
    start_with(resources_a_b_c(), driver_for("Screen"));
    // Counted after the program has started, so the plan's own tables are included and any
    // difference comes from the report.
    const long before = table_blocks_outstanding();
    // The view's line table is the only block of that element size.
    set_allocation_failure_hook([](size_t, size_t size) { return size == sizeof(size_t); });
    (void)print_outline();
    // Removed before the checks, so that later allocations succeed again.
    set_allocation_failure_hook(nullptr);
    EXPECT_TRUE(screen_contains("Not enough memory to show the report")) << dump();
    EXPECT_FALSE(quit());
    EXPECT_EQ(table_blocks_outstanding(), before + 1) << "only the box's window is held";
    keys({esc});
    EXPECT_EQ(screen_id, 0);
    // Back to the starting count: the failed view has kept none of its memory.
    EXPECT_EQ(table_blocks_outstanding(), before);
}

// The printer port is a FIFO in the test directory, read on a thread of
// its own. The test holds the reading end from the start, with a small pipe,
// so that the spooler finds the port full long before the report is out.
class Spooling : public PrintCommands {
  protected:
    void SetUp() override {
        PrintCommands::SetUp();
        // The FIFO exists from here on, but nobody reads it until a test calls start_reader. That
        // lets a test print to a port without a reader.
        fifo_ = dir() + "/lpt1.fifo";
        ASSERT_EQ(::mkfifo(fifo_.c_str(), 0600), 0);
        ::setenv("QUARN_LPT1", fifo_.c_str(), 1);
    }
    // The order matters. A stalled reader leaves its wait only after release(), so joining first
    // would hang. The descriptor is closed after the join because the thread is still using it
    // until then.
    void TearDown() override {
        release();
        if (reader_.joinable()) reader_.join();
        if (fd_ >= 0) ::close(fd_);
        PrintCommands::TearDown();
    }

    // Opens the reading end and starts the reader, which takes `first`
    // bytes and then waits for release() before reading to the end.
    void start_reader(size_t first) {
        // Opening a FIFO for reading normally blocks until someone opens it for writing. Here the
        // writer is the program on this same thread, so the test would wait for itself.
        fd_ = ::open(fifo_.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(fd_, 0);
        // With a pipe of 4096 bytes and a reader that stops at 1000, the port is full after about
        // 5096 bytes. A pipe of the usual size could swallow the report and no stall would happen.
        ASSERT_GE(::fcntl(fd_, F_SETPIPE_SZ, 4096), 0);
        // The thread works on the fixture's members, so it must be joined before the fixture is
        // destroyed.
        reader_ = std::thread([this, first] { read_all(first); });
    }
    // Goes one way: nothing sets the flag back to false, and read_all depends on that.
    void release() { go_ = true; }
    // Once released, the reader ends when the writer closes the port, so the job must be finished
    // or cancelled by then. After the join the thread is no longer joinable, so a second call does
    // nothing.
    void wait_for_reader() {
        if (reader_.joinable()) reader_.join();
    }

    // The string belongs to the reader while it runs and has no lock, so it may be read only after
    // the join. For a figure during the run there is received_so_far().
    std::string received() {
        wait_for_reader();
        return received_;
    }
    size_t received_so_far() const { return got_.load(); }

    std::string fifo_;

  private:
    void read_all(size_t first) {
        char chunk[1024];
        for (;;) {
            // The stall: once `first` bytes are in, nothing is read until release(). With `first`
            // at 0 it waits from the start.
            if (received_.size() >= first && !go_) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            pollfd p{fd_, POLLIN, 0};
            // Before the first writer opens the FIFO, read() would return 0 and look like the end
            // of the job. poll() just times out then, and the loop goes round again.
            if (::poll(&p, 1, 50) <= 0) continue;
            // Before release the read is cut to what is missing from `first`: with 600 of 1000
            // bytes in, it asks for 400. The subtraction cannot go below zero, because the test
            // above holds the loop at `first` until go_ is set, and go_ stays set.
            const size_t want =
                go_ ? sizeof chunk : std::min(sizeof chunk, first - received_.size());
            const ssize_t n = ::read(fd_, chunk, want);
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            if (n <= 0) return; // the writer has closed the port: the job is over
            received_.append(chunk, static_cast<size_t>(n));
            // Published after the append, so the main thread can follow the count without touching
            // the string.
            got_ = received_.size();
        }
    }

    // -1 means the reading end was not opened, and TearDown then has nothing to close.
    int fd_ = -1;
    std::thread reader_;
    std::atomic<bool> go_{false};
    std::atomic<size_t> got_{0};
    std::string received_;
};

TEST_F(Spooling, TheWholeReportArrivesWhileKeysAreHandledAndAStallLosesNothing) {
    start_with(many_tasks(200), driver_for("Printer"));
    start_reader(1000);
    const std::string expected = print_outline();
    // The stall takes up about 5096 bytes. A report longer than 12288 is sure to have a part still
    // waiting at that point.
    ASSERT_GT(expected.size(), 3 * 4096u);
    EXPECT_EQ(read_file("printer.buf"), expected);
    EXPECT_EQ(screen_id, 0) << "the form closes and printing goes on in the background";
    EXPECT_FALSE(screen_contains("Printer is")) << "a FIFO has no status and is ready";
    // spool_active is -1 while a job is running and 0 when there is none.
    ASSERT_EQ(spool_active, -1);

    // The reader stalls: the port fills and the spooler waits on it.
    ASSERT_TRUE(idle_until([] { return spool_wait_fd() >= 0; }));
    EXPECT_GT(idle_wait_ms(), 100) << "a full port is waited on, not polled in a spin";
    // Many passes against the full port must neither end the job nor drop what is left of it.
    for (int pass = 0; pass < 200; ++pass)
        idle();
    EXPECT_EQ(spool_active, -1);
    EXPECT_LT(received_so_far(), expected.size());

    // Keys are handled meanwhile.
    keys({down, down});
    EXPECT_EQ(outline_current, 2);
    keys({'F'});
    EXPECT_EQ(screen_id, 2);
    keys({esc});
    EXPECT_EQ(screen_id, 0);
    EXPECT_EQ(spool_active, -1);

    release();
    ASSERT_TRUE(idle_until([] { return spool_active == 0; }));
    // received() returns only after the reader has seen the end of the data, so getting here also
    // shows that the port was closed.
    EXPECT_EQ(received(), expected) << "every byte, in order, once";
    EXPECT_EQ(spool_wait_fd(), -1);
}

// A FIFO without a reader cannot be opened for writing without blocking. The job must stay active
// and keep trying until a reader appears.
TEST_F(Spooling, APortNobodyReadsYetIsTriedAgainUntilItIs) {
    start_with(resources_a_b_c(), driver_for("Printer"));
    const std::string expected = print_outline();
    for (int pass = 0; pass < 20; ++pass)
        idle();
    EXPECT_EQ(spool_active, -1) << "the job waits for the port";
    // There is no open port to wait on yet, so the wait has to be short but not zero: zero would
    // spin, and a long one would delay the start. A full port, by contrast, is waited on for more
    // than 100 ms.
    EXPECT_GT(idle_wait_ms(), 0);
    EXPECT_LE(idle_wait_ms(), 100) << "and tries it again soon";
    start_reader(0);
    release();
    ASSERT_TRUE(idle_until([] { return spool_active == 0; }));
    EXPECT_EQ(received(), expected);
}

// The job is cancelled halfway, with the port full and the reader stalled. 'P' opens the menu and
// 'C' picks the item.
TEST_F(Spooling, CancelPrintJobStopsItAndClosesThePort) {
    start_with(many_tasks(200), driver_for("Printer"));
    start_reader(1000);
    const std::string expected = print_outline();
    ASSERT_TRUE(idle_until([] { return spool_wait_fd() >= 0; }));
    keys({'P', 'C'});
    EXPECT_EQ(spool_active, 0);
    EXPECT_EQ(screen_id, 0);
    release();
    const std::string got = received(); // ends: the port was closed
    EXPECT_LT(got.size(), expected.size());
    // What did arrive must be the beginning of the report, without gaps or repeats.
    EXPECT_EQ(got, expected.substr(0, got.size()));
    // Further idle passes must not bring the cancelled job back.
    for (int pass = 0; pass < 5; ++pass)
        idle();
    EXPECT_EQ(spool_active, 0);
}

// The refusal holds for all three destinations, not just the printer. The running job still reads
// printer.buf, and a report to the screen would write that same file.
TEST_F(Spooling, ANewReportWhileOneIsPrintingIsRefused) {
    start_with(many_tasks(200), driver_for("Printer"));
    start_reader(1000);
    const std::string expected = print_outline();
    ASSERT_TRUE(idle_until([] { return spool_wait_fd() >= 0; }));

    for (const char* device : {"Printer", "Screen", "Print File"}) {
        SCOPED_TRACE(device);
        driver = driver_for(device);
        keys({f8, f2});
        EXPECT_TRUE(screen_contains("A report is still printing")) << dump();
        keys({esc}); // closes the box: the form is there again
        EXPECT_EQ(form_id, form_printer_options);
        EXPECT_NE(screen_id, 0);
        keys({esc});
        EXPECT_EQ(screen_id, 0);
        EXPECT_EQ(spool_active, -1) << "the running job is untouched";
    }
    // The buffer still holds the first report, so none of the refused attempts has written over
    // it.
    EXPECT_EQ(read_file("printer.buf"), expected);
    EXPECT_FALSE(fs::exists(fs::path(dir()) / "SALES.PRN"));

    release();
    ASSERT_TRUE(idle_until([] { return spool_active == 0; }));
    // The first job must come out whole in spite of the three attempts in between.
    EXPECT_EQ(received(), expected);
}

// A missing port brings up a message but does not stop the report: it is spooled and waits. The
// path comes from the environment variable named after the port.
TEST_F(PrintCommands, ThePortIsCheckedBeforePrinting) {
    const std::string missing = dir() + "/no-such-port";
    const std::string plain = dir() + "/port.txt";
    struct {
        const char* port;
        const char* variable;
        std::string path;
        const char* message; // nullptr: no box
        // The device is 0 for LPT and 1 for COM, and the number counts from zero, so LPT2 is
        // device 0, number 1.
        int16_t device, number;
    } cases[] = {
        {"LPT1", "QUARN_LPT1", missing, "Printer is unavailable", 0, 0},
        {"COM1", "QUARN_COM1", missing, "COM port is unavailable", 1, 0},
        {"LPT2", "QUARN_LPT2", plain, nullptr, 0, 1},
        {"COM1", "QUARN_COM1", plain, nullptr, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.port) + " at " + c.path);
        reset_program_for_test();
        // Makes the plain path exist and empties it of the report from the case before.
        write_file("port.txt", "");
        ::setenv(c.variable, c.path.c_str(), 1);
        start_with(resources_a_b_c(), driver_for("Printer", c.port));
        const std::string expected = print_outline();
        EXPECT_EQ(printer_device, c.device);
        EXPECT_EQ(printer_port, c.number);
        if (c.message != nullptr) {
            EXPECT_TRUE(screen_contains(c.message)) << dump();
            keys({esc});
        }
        EXPECT_EQ(screen_id, 0) << dump();
        EXPECT_EQ(spool_active, -1) << "the report is spooled all the same";
        EXPECT_EQ(read_file("printer.buf"), expected);
        // A job for a missing port cannot finish, so just the plain-file cases are run to the end.
        if (c.path == plain) {
            ASSERT_TRUE(idle_until([] { return spool_active == 0; }));
            EXPECT_EQ(read_file("port.txt"), expected) << "a plain file takes the report";
        }
        // For a missing port the job is still waiting here and would run on into the next case.
        cancel_print_job();
        ::unsetenv(c.variable);
    }
}

} // namespace
