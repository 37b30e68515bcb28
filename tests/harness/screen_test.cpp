/*
 * Runs the program inside the test process and plays both its user and its screen. SetUp clears
 * the program's globals, moves into a fresh directory, freezes the clock and writes the
 * configuration; a test then calls start before it types. Keys go through the scripted keyboard
 * into main_loop_pass, and the row, text and attr readers look at video_memory directly. As the
 * program's state is global, TearDown clears it again for the next test in the process.
 */
#include "harness/screen_test.h"

#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/program.h"
#include "data/fields.h"
#include "data/tables.h"
#include "data/task_file_watch.h"
#include "harness/test_dirs.h"
#include "harness/test_palette.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/memory.h"
#include "print/spool.h"
#include "sched/outline_list.h"
#include "sched/sched_state.h"
#include "screen/form_model.h"
#include "screen/report_view.h"
#include "screen/video.h"
#include "screen/windows.h"

namespace fs = std::filesystem;

void reset_program_for_test() {
    // What holds memory gives it back first; then every layer's state goes
    // back to its start-up value in one assignment each.
    pop_all_windows();
    free_report_view();
    cancel_print_job();
    free_tables();
    unlock_task_file();
    forget_task_file_on_disk();
    data_layer = data_state{};
    sched_layer = sched_state{};
    screen_layer = screen_layer_state{};
    print_layer = print_state{};
    core_layer = core_state{};
    std::memset(video_memory, 0, sizeof video_memory);
    set_allocation_failure_hook(nullptr);
}

// Starts from a zeroed image, so a field not set here holds zero bytes. A test can change the
// returned copy and pass it to write_config before start.
config_image screen_test::test_config() {
    config_image c{};
    std::memcpy(c.default_settings.working_days, "NYYYYYN", 7);
    std::memcpy(c.default_settings.hours_per_day, " 800", 4);
    c.manual_recalc[0] = 'N';
    c.auto_update[0] = 'N';
    std::memset(c.task_fields_shown, 'N', sizeof c.task_fields_shown);
    c.task_fields_shown[0] = 'Y'; // description
    c.task_fields_shown[1] = 'Y'; // label
    std::memset(c.resource_fields_shown, 'N', sizeof c.resource_fields_shown);
    c.resource_fields_shown[0] = 'Y';
    c.resource_fields_shown[1] = 'Y';
    std::memset(c.project_fields_shown, 'N', sizeof c.project_fields_shown);
    c.project_fields_shown[0] = 'Y';
    c.project_fields_shown[1] = 'Y';
    set_text_field(c.classifications[0], "DEVELOPMENT");
    set_text_field(c.classifications[1], "SUPPORT");
    c.video_mode[0] = 'C';
    write_test_palette(c);
    return c;
}

uint8_t screen_test::role_attribute(int role, bool inverse) {
    return test_role_attribute(role, inverse);
}

void screen_test::SetUp() {
    reset_program_for_test();
    // The directory is named after suite and test. Parameterized tests have '/' in their names,
    // which would otherwise be taken as nested directories: "a/b/0" becomes "a_b_0".
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& ch : name)
        if (ch == '/') ch = '_';
    dir_ = make_test_dir(name);
    // Kept so that TearDown can go back; the current directory belongs to the whole process.
    previous_dir_ = fs::current_path().string();
    fs::current_path(dir_);
    // Tuesday 22 December 2026, 10:00:00 local time.
    std::tm tm{};
    tm.tm_year = 2026 - 1900;
    // tm_mon counts from 0, so 11 is December.
    tm.tm_mon = 11;
    tm.tm_mday = 22;
    tm.tm_hour = 10;
    // Lets mktime work out whether daylight saving applies, so that 10:00 is the local wall time
    // in any zone.
    tm.tm_isdst = -1;
    // The instant and the calendar date are passed separately; when one is changed, the other must
    // follow.
    freeze_clock(std::mktime(&tm), calendar_date{2026, 12, 22});
    use_scripted_keyboard(true);
    set_shift_state_for_test(0);
    write_config(test_config());
    quit_ = false;
}

void screen_test::TearDown() {
    fs::current_path(previous_dir_);
    reset_program_for_test();
    unfreeze_clock();
}

void screen_test::write_config(const config_image& image) {
    // The file is the raw bytes of the struct, so its layout in memory is the file's layout.
    write_file("QUARN.CFG", std::string(reinterpret_cast<const char*>(&image), sizeof image));
}

void screen_test::write_file(const std::string& name, const std::string& bytes) {
    std::ofstream out(fs::path(dir_) / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string screen_test::read_file(const std::string& name) const {
    // A file that cannot be opened reads as an empty string, just like an empty one.
    std::ifstream in(fs::path(dir_) / name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void screen_test::start(const char* task_file_argument) {
    start_program(task_file_argument);
    idle();
}

void screen_test::restart(const char* task_file_argument) {
    reset_program_for_test();
    // Keys typed after the quit are still queued, because keys stops dispatching once quit_ is
    // set. Left there, they would go to the new run.
    while (scripted_keys_left() > 0) // what was typed after the quit
        (void)read_key_byte();
    quit_ = false;
    start(task_file_argument);
}

void screen_test::keys(std::initializer_list<key> sequence) {
    for (const key& k : sequence) {
        std::vector<uint8_t> bytes;
        // An extended key arrives as two bytes, 0 and then the scan code; an ordinary key is its
        // one character byte.
        if (k.extended) bytes.push_back(0);
        bytes.push_back(k.code);
        push_key_bytes(bytes.data(), static_cast<int>(bytes.size()));
        // One key at a time, as a person types: each is dispatched before
        // the next arrives.
        while (scripted_keys_left() > 0 && !quit_) {
            // The quit command is looked for after each pass, so the loop stops before the ended
            // program is given more input.
            main_loop_pass(0);
            if (command_code == command::quit) quit_ = true;
        }
    }
}

void screen_test::type(const std::string& characters) {
    for (char c : characters)
        keys({key(c)});
}

void screen_test::go_to_line(int line) {
    // The line must be one that the highlight can reach, since the loops end only when
    // outline_current gets there.
    while (outline_current < line)
        keys({key::ext(scan::down)});
    while (outline_current > line)
        keys({key::ext(scan::up)});
    ASSERT_EQ(outline_current, line);
}

void screen_test::idle() {
    main_loop_pass(0);
}

std::string screen_test::row(int r) const {
    std::string out;
    for (int c = 1; c <= screen_columns; ++c)
        out += static_cast<char>(video_memory[video_offset(r, c)]);
    return out;
}

std::string screen_test::text(int r, int c, int length) const {
    // A length that runs past the end of the row is cut off there.
    return row(r).substr(static_cast<size_t>(c - 1), static_cast<size_t>(length));
}

uint8_t screen_test::attr(int r, int c) const {
    return video_memory[video_offset(r, c) + 1];
}

bool screen_test::screen_contains(const std::string& wanted) const {
    // Rows are searched one by one, so a text that continues on the next row is not found.
    for (int r = 1; r <= screen_rows; ++r)
        if (row(r).find(wanted) != std::string::npos) return true;
    return false;
}

std::string screen_test::dump() const {
    std::ostringstream out;
    out << "\n";
    for (int r = 1; r <= screen_rows; ++r) {
        std::string line = row(r);
        for (char& ch : line) {
            auto b = static_cast<uint8_t>(ch);
            // Code page 437 line-drawing bytes become ASCII: vertical lines '|', horizontal lines
            // '-', and the rest of 0xB0-0xDF (corners, junctions, shades, blocks) '+'. The lines
            // must be tested first, as they lie inside that range.
            if (b == 0xB3 || b == 0xBA)
                ch = '|';
            else if (b == 0xC4 || b == 0xCD)
                ch = '-';
            else if (b >= 0xB0 && b <= 0xDF)
                ch = '+';
            else if (b < 32 || b > 126)
                ch = ' ';
        }
        out << (r < 10 ? " " : "") << r << " |" << line << "|\n";
    }
    out << "cursor " << cursor.row << "," << cursor.column
        << (cursor.visible ? " shown" : " hidden") << "  screen_id " << screen_id << "\n";
    return out.str();
}
