// Every write QUARN makes (the task file, the archive, QUARN.CFG, a driver
// file, a print or ASCII data file, and printer.buf for the screen and the
// print job), failed at each of its file calls in turn with each fault a
// disk can give: the command is run from its keys, the call made to fail
// through the file seam, and then the files on disk, the screen, the
// working set and the directory are examined.
//
// A write is done once its file has taken the new contents' place: the
// rename of the temporary file over it, or for a file written in place the
// closing of the file, whichever of the write's renames and closes comes
// last. A fault before that leaves every file of the command that
// was not yet done byte-identical, shows the message and changes nothing
// in the working set; a fault after it (the flush of the directory) leaves
// the new file. An interrupted call is tried again and a short write is
// written on, so with those the write always succeeds and the new file is
// complete. No fault leaves a temporary file behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/archive_file.h"
#include "data/fields.h"
#include "data/tables.h"
#include "harness/screen_test.h"
#include "harness/task_fixture.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "screen/critical_error.h"
#include "screen/form_model.h"
#include "screen/screen_state.h"
#include "screen/windows.h"

namespace fs = std::filesystem;

namespace {

const key f2 = key::ext(scan::f2);
const key f4 = key::ext(scan::f4);
const key f8 = key::ext(scan::f8);
const key f10 = key::ext(scan::f10);
const key down = key::ext(scan::down);
const key enter = '\r';

// The file calls one command makes, in order, as the seam sees them.
std::vector<file_call> calls_seen;
void record_call(file_call call) {
    calls_seen.push_back(call);
}

// What a command may change, compared whole: the tables, their counts and
// current records, the calendar, the file's identity and its changed flag.
struct working_set_image {
    std::string bytes;
    bool operator==(const working_set_image&) const = default;

    static working_set_image take() {
        working_set_image w;
        auto add = [&w](const void* p, size_t n) {
            w.bytes.append(static_cast<const char*>(p), n);
        };
        const int16_t numbers[] = {project_count,   resource_count,   task_count,  current_task,
                                   current_project, current_resource, file_changed};
        add(numbers, sizeof numbers);
        add(project_table, sizeof(project_rec) * static_cast<size_t>(project_count));
        add(resource_table, sizeof(resource_rec) * static_cast<size_t>(resource_count));
        add(task_table, sizeof(task_rec) * static_cast<size_t>(task_count));
        add(&file_settings, sizeof file_settings);
        add(&file_identity, sizeof file_identity);
        add(task_file_path, sizeof task_file_path);
        return w;
    }
};

struct fault_kind {
    const char* name;
    int error_number; // 0: short writes
};
const fault_kind faults[] = {
    {"ENOSPC", ENOSPC}, {"EIO", EIO},     {"EROFS", EROFS},
    {"EACCES", EACCES}, {"EINTR", EINTR}, {"short write", 0},
};

class WriteFaults;

// One write path: the files it writes, in the order the command writes
// them, with the message each shows for an ordinary failure at opening and
// at writing; how the test directory is set up; how the program is brought
// to the moment before the write; and the keys that make it.
struct written_file {
    const char* name;
    const char* open_message;
    const char* write_message;
};
struct write_path {
    const char* name;
    std::vector<written_file> files;
    std::function<void(WriteFaults&)> set_up_files;
    std::function<void(WriteFaults&)> prepare;
    std::vector<key> write_keys;
};

// Where the files and screen stand after a run of the command.
struct outcome {
    std::vector<std::string> contents; // per written file; "\x01absent" when missing
    std::vector<std::string> names;    // the test directory
    working_set_image working_set;
    int16_t screen = 0;
    int windows = 0;
};

const std::string absent = "\x01"
                           "absent";

class WriteFaults : public screen_test {
  public:
    // What the rows use to set up their files and bring the program to the
    // moment before the write.
    void put(const std::string& name, const std::string& bytes) { write_file(name, bytes); }
    void link(const char* from, const char* to) {
        fs::create_hard_link(fs::path(dir()) / from, fs::path(dir()) / to);
    }
    void begin(const char* argument) { start(argument); }
    void press(std::initializer_list<key> sequence) { keys(sequence); }
    void type_text(const std::string& text) { type(text); }
    void line(int n) { go_to_line(n); }
    // LPT1 is a plain file in a directory of its own, so that what the
    // print job sends does not change the test directory's names.
    void printer_port_in_directory() {
        fs::create_directories(fs::path(dir()) / "port");
        put("port/LPT1", "");
        ::setenv("QUARN_LPT1", (fs::path(dir()) / "port" / "LPT1").c_str(), 1);
    }

  protected:
    void TearDown() override {
        clear_file_faults();
        ::unsetenv("QUARN_LPT1");
        screen_test::TearDown();
    }

    std::vector<std::string> names() const {
        std::vector<std::string> list;
        for (const auto& e : fs::directory_iterator(dir()))
            list.push_back(e.path().filename().string());
        std::sort(list.begin(), list.end());
        return list;
    }

    std::string contents_of(const char* name) const {
        return fs::exists(fs::path(dir()) / name) ? read_file(name) : absent;
    }

    // A fresh directory and program, brought to the moment before the write.
    void arrange(const write_path& path) {
        clear_file_faults();
        reset_program_for_test();
        for (const auto& e : fs::directory_iterator(dir()))
            fs::remove_all(e.path());
        write_config(test_config());
        path.set_up_files(*this);
        path.prepare(*this);
        clear_file_faults();
    }

    outcome run_write(const write_path& path) {
        for (const key& k : path.write_keys)
            keys({k});
        set_file_call_hook(nullptr);
        outcome o;
        for (const written_file& f : path.files)
            o.contents.push_back(contents_of(f.name));
        o.names = names();
        o.working_set = working_set_image::take();
        o.screen = screen_id;
        o.windows = window_depth();
        return o;
    }

    // The message a failing call shows: the hard-error handler's for a hard
    // error, else the file's own for the step that failed.
    static std::string message_for(const written_file& f, file_call call, int error_number) {
        const char* hard = critical_error_message(hard_error_code(error_number));
        if (hard != nullptr) return hard;
        bool opening =
            call == file_call::create || call == file_call::open || call == file_call::append;
        return opening ? f.open_message : f.write_message;
    }

    void check_path(const write_path& path);
};

// Which written file the call at `index` belongs to, and whether that file
// was already done when the call was made.
struct call_place {
    int file = 0;
    bool after_commit = false;
};
call_place place_of(const std::vector<file_call>& calls, size_t index) {
    // Each write begins with the creation of its temporary file; calls
    // before the first creation belong to the first write.
    call_place place;
    size_t begin = 0;
    int creations = 0;
    for (size_t i = 0; i <= index; ++i) {
        if (calls[i] == file_call::create) {
            ++creations;
            begin = i;
        }
    }
    place.file = std::max(0, creations - 1);
    // The commit call of this write: its last rename or close, whichever
    // comes later (the rename of the temporary file over the target, or the
    // closing of a file written in place).
    size_t end = calls.size();
    for (size_t i = begin + 1; i < calls.size(); ++i)
        if (calls[i] == file_call::create) {
            end = i;
            break;
        }
    size_t commit = end;
    for (size_t i = begin; i < end; ++i)
        if (calls[i] == file_call::rename || calls[i] == file_call::close) commit = i;
    place.after_commit = index > commit;
    return place;
}

// The calls that belong to the command's writes: from the first creation
// of a temporary file to the last write's commit call and the flush of its
// directory after it. What follows (reading back the file just written, as
// the report view and the print job do) is not a write.
size_t end_of_writes(const std::vector<file_call>& calls) {
    size_t last = 0;
    for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i] == file_call::rename || calls[i] == file_call::close) last = i;
    if (last + 1 < calls.size() && calls[last + 1] == file_call::fsync) ++last;
    return last + 1;
}

const char* call_name(file_call call) {
    static const char* const names[] = {"open",  "create", "read",    "write",   "fsync",
                                        "close", "rename", "opendir", "readdir", "append"};
    return names[static_cast<int>(call)];
}

void WriteFaults::check_path(const write_path& path) {
    SCOPED_TRACE(path.name);
    // The write without a fault: the calls it makes, and what it leaves.
    arrange(path);
    const std::vector<std::string> names_before = names();
    std::vector<std::string> old_contents;
    for (const written_file& f : path.files)
        old_contents.push_back(contents_of(f.name));
    const working_set_image working_set_before = working_set_image::take();
    calls_seen.clear();
    set_file_call_hook(record_call);
    const outcome clean = run_write(path);
    const std::vector<file_call> calls = calls_seen;
    ASSERT_NE(clean.screen, screen_message) << dump();
    ASSERT_FALSE(calls.empty());
    for (size_t f = 0; f < path.files.size(); ++f)
        ASSERT_NE(clean.contents[f], old_contents[f]) << path.files[f].name << ": not rewritten";

    int failed_runs = 0;
    const size_t write_calls = end_of_writes(calls);
    for (const fault_kind& fault : faults) {
        // Every call in turn, and one past the last: nothing left to hit.
        for (size_t index = 0; index <= write_calls; ++index) {
            const bool beyond = index == write_calls;
            const file_call call = beyond ? file_call::write : calls[index];
            if (fault.error_number == 0 && call != file_call::write) continue;
            int skip = 0;
            for (size_t i = 0; i < index; ++i)
                if (calls[i] == call) ++skip;
            if (beyond) // past the last write call of all
                skip = static_cast<int>(std::count(calls.begin(), calls.end(), file_call::write));
            SCOPED_TRACE(std::string(fault.name) + " at call " + std::to_string(index + 1) + " (" +
                         (beyond ? "none" : call_name(call)) + ")");
            arrange(path);
            if (fault.error_number == 0)
                inject_short_writes(7, skip, -1); // that write call and every later one
            else
                inject_file_fault(call, fault.error_number, skip, 1);
            const outcome o = run_write(path);

            const bool retried = fault.error_number == EINTR || fault.error_number == 0;
            const call_place place = beyond ? call_place{} : place_of(calls, index);
            const bool fails = !beyond && !retried && !place.after_commit;
            if (!fails) {
                EXPECT_TRUE(o.contents == clean.contents) << "the new files, complete";
                EXPECT_EQ(o.names, clean.names) << "no temporary file";
                EXPECT_TRUE(o.working_set == clean.working_set);
                EXPECT_EQ(o.screen, clean.screen) << dump();
                EXPECT_EQ(o.windows, clean.windows) << dump();
                continue;
            }
            ++failed_runs;
            for (size_t f = 0; f < path.files.size(); ++f) {
                const bool done = static_cast<int>(f) < place.file;
                const std::string& expected = done ? clean.contents[f] : old_contents[f];
                EXPECT_TRUE(o.contents[f] == expected)
                    << path.files[f].name << (done ? ": not written before the fault" : ": changed")
                    << " (" << o.contents[f].size() << " bytes, not " << expected.size() << ")";
            }
            // Only the files already done may have been added.
            std::vector<std::string> expected_names = names_before;
            for (int f = 0; f < place.file; ++f)
                if (old_contents[static_cast<size_t>(f)] == absent)
                    expected_names.push_back(path.files[static_cast<size_t>(f)].name);
            std::sort(expected_names.begin(), expected_names.end());
            EXPECT_EQ(o.names, expected_names) << "a temporary file left behind";
            EXPECT_TRUE(o.working_set == working_set_before) << "the working set changed";
            EXPECT_EQ(o.screen, screen_message) << dump();
            const std::string shown =
                message_for(path.files[static_cast<size_t>(place.file)], call, fault.error_number);
            EXPECT_TRUE(screen_contains(shown)) << shown << "\n" << dump();
            keys({'x'});
            EXPECT_NE(screen_id, screen_message) << "the box goes with a key\n" << dump();
        }
    }
    // Four failing faults at each call before the file is in place.
    EXPECT_GE(failed_runs, 4 * 4) << "the write made too few calls to be tested";
}

// The files the paths start from ---------------------------------------------

// A field of a driver, padded with blanks as the forms leave it.
template <size_t N> void pad_field(char (&field)[N], const char* text) {
    std::memset(field, ' ', N);
    std::memcpy(field, text, std::min(N, std::strlen(text)));
}

// A plain driver sending reports to `device` (LPT1 for the printer, SALES
// for a file): 66 lines, margins of 5, 3 and 3.
driver_rec report_driver(const char* device) {
    driver_rec d{};
    pad_field(d.driver_name, "TEXT");
    pad_field(d.port, "LPT1");
    pad_field(d.speed, "9600");
    pad_field(d.char_format, "8-N-1");
    pad_field(d.out_device, device);
    pad_field(d.out_name, "SALES");
    pad_field(d.lines_per_page, "66");
    pad_field(d.left_margin, " 5");
    pad_field(d.top_margin, " 3");
    pad_field(d.bottom_margin, " 3");
    pad_field(d.page_number, "Center");
    d.lines_per_inch[0] = '6';
    d.code_cr[0] = 'D';
    d.code_lf[0] = 'A';
    d.code_ff[0] = 'C';
    return d;
}

// A driver the printer form accepts as it stands.
driver_rec plain_driver() {
    driver_rec d{};
    std::memcpy(d.driver_name, "TEXT", 4);
    std::memcpy(d.out_name, "REPORT", 6);
    std::memcpy(d.lines_per_page, "66", 2);
    std::memcpy(d.left_margin, " 5", 2);
    std::memcpy(d.top_margin, " 3", 2);
    std::memcpy(d.bottom_margin, " 3", 2);
    d.lines_per_inch[0] = '6';
    return d;
}

// The rows: one per write path.
std::vector<write_path> write_paths() {
    const written_file task_file{"PLAN.TSK", "Can't open file", "Write error - file not saved"};
    const written_file archive{"PLAN.RCV", "Can't open archive file",
                               "Write error - file not saved"};
    const written_file cfg{"QUARN.CFG", "Error writing configuration file QUARN.CFG",
                           "Error writing configuration file QUARN.CFG"};
    const written_file drv{"LASER.DRV", "Error writing printer driver file",
                           "Error writing printer driver file"};
    auto plan = [](WriteFaults& w) {
        w.put("PLAN.TSK", resources_a_b_c().bytes());
        w.put("PLAN.RCV", std::string(288, 'T') + "\r\n");
    };
    auto plan_linked = [plan](WriteFaults& w) {
        plan(w);
        w.link("PLAN.TSK", "COPY.TSK");
    };
    auto plan_only = [](WriteFaults& w) { w.put("PLAN.TSK", resources_a_b_c().bytes()); };
    // A2 discarded: the file saved is one task shorter than on disk.
    auto discard_then_ready = [](WriteFaults& w) {
        w.begin("PLAN");
        w.line(2);
        w.press({f10, down, enter});
    };
    auto loaded_on_a1 = [](WriteFaults& w) {
        w.begin("PLAN");
        w.line(1);
    };
    auto task_fields_form = [](WriteFaults& w) {
        w.begin("PLAN");
        w.press({'C', 'T'});
        w.type_text("N");
    };
    auto printer_form = [](WriteFaults& w) {
        w.begin("PLAN");
        driver = plain_driver();
        w.press({'C', 'S'});
        w.type_text("LASER");
    };
    auto plan_and_old_driver = [plan](WriteFaults& w) {
        plan(w);
        w.put("LASER.DRV", std::string(410, 'o'));
    };
    const written_file print_file{"SALES.PRN", "Error opening print file",
                                  "Error writing print file"};
    const written_file ascii_file{"SALES.ASC", "Error opening print file",
                                  "Error writing print file"};
    const written_file print_buffer{"printer.buf", "Error opening print file",
                                    "Error writing print file"};
    // The earlier report of each kind, which a failed one must leave as it was.
    auto plan_and_old_reports = [plan](WriteFaults& w) {
        plan(w);
        w.put("SALES.PRN", "the report printed before\r\n\f");
        w.put("SALES.ASC", "the data written before\r\n");
        w.put("printer.buf", "the report spooled before\r\n\f");
    };
    auto plan_reports_and_port = [plan_and_old_reports](WriteFaults& w) {
        plan_and_old_reports(w);
        w.printer_port_in_directory();
    };
    // PRINTER OPTIONS for the outline, with the driver sending to `device`.
    auto options_for = [](const char* device) {
        return [device](WriteFaults& w) {
            w.begin("PLAN");
            driver = report_driver(device);
            w.press({f8});
        };
    };
    return {
        {"task file save", {task_file}, plan, discard_then_ready, {f4}},
        {"task file save, file with another hard link",
         {task_file},
         plan_linked,
         discard_then_ready,
         {f4}},
        {"archive append to an existing archive", {archive}, plan, loaded_on_a1, {f10, enter}},
        {"archive append creating the archive", {archive}, plan_only, loaded_on_a1, {f10, enter}},
        {"QUARN.CFG write", {cfg}, plan, task_fields_form, {f2}},
        {"driver write, then QUARN.CFG", {drv, cfg}, plan_and_old_driver, printer_form, {f2}},
        {"report to a print file",
         {print_file},
         plan_and_old_reports,
         options_for("Print File"),
         {f2}},
        {"report to an ASCII data file",
         {ascii_file},
         plan_and_old_reports,
         options_for("ASCII Data"),
         {f2}},
        {"report to the screen (printer.buf)",
         {print_buffer},
         plan_and_old_reports,
         options_for("Screen"),
         {f2}},
        {"report to the printer (printer.buf, then spooled)",
         {print_buffer},
         plan_reports_and_port,
         options_for("Printer"),
         {f2}},
    };
}

TEST_F(WriteFaults, EveryWritePathAtEveryFileCallWithEveryFault) {
    for (const write_path& path : write_paths())
        check_path(path);
}

} // namespace
