// Start-up, the main loop with its idle work, and the fatal endings.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/dispatch.h"
#include "core/keys.h"
#include "core/program.h"
#include "data/config_file.h"
#include "data/tables.h"
#include "data/task_file.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/memory.h"
#include "platform/terminal.h"
#include "print/spool.h"
#include "sched/calendar.h"
#include "sched/dates.h"
#include "sched/outline_list.h"
#include "sched/projects.h"
#include "sched/schedule.h"
#include "screen/boxes.h"
#include "screen/frame.h"
#include "screen/outline_view.h"
#include "screen/video.h"

void abnormal_termination(const char* line) {
    reset_screen();
    present();
    close_terminal();
    if (line != nullptr) std::fputs(line, stdout);
    std::fputs("\r\nAbnormal program termination\r\n", stdout);
    std::fflush(stdout);
    std::exit(3);
}

void allocation_failed(const char* table_name) {
    char line[64];
    std::snprintf(line, sizeof line, "%s memory allocation failed\n", table_name);
    abnormal_termination(line);
}

namespace {

// The outline list as allocated at start-up; outline_list may later point
// to a larger block the list grew into.
outline_entry* startup_outline_block = nullptr;

// Allocates `capacity` zero-filled records, lowering the capacity by `step`
// after each failure; the capacity is never tried at 0.
template <typename Record>
Record* allocate_shrinking(int32_t& capacity, int32_t step, const char* name) {
    while (capacity > 0) {
        void* block = table_calloc(static_cast<size_t>(capacity), sizeof(Record));
        if (block != nullptr) return static_cast<Record*>(block);
        capacity -= step;
    }
    allocation_failed(name);
}

} // namespace

void allocate_tables() {
    resource_table = allocate_shrinking<resource_rec>(resource_capacity, 5, "Resource");
    resource_index = static_cast<uint32_t*>(
        table_calloc(static_cast<size_t>(resource_capacity), sizeof(uint32_t)));
    if (resource_index == nullptr) allocation_failed("Resource Table");
    project_table = allocate_shrinking<project_rec>(project_capacity, 5, "Project");
    task_table = allocate_shrinking<task_rec>(task_capacity, 25, "Task");
    size_t lines = static_cast<size_t>(task_capacity) + static_cast<size_t>(resource_capacity) +
                   static_cast<size_t>(project_capacity);
    startup_outline_block =
        static_cast<outline_entry*>(table_calloc(lines, sizeof(outline_entry)));
    if (startup_outline_block == nullptr) allocation_failed("List");
    outline_list = startup_outline_block;
}

void free_tables() {
    table_free(task_table);
    table_free(resource_table);
    table_free(project_table);
    // The outline list may have moved into a larger block of its own.
    free_grown_outline_list();
    table_free(startup_outline_block);
    startup_outline_block = nullptr;
    table_free(resource_index);
    task_table = nullptr;
    resource_table = nullptr;
    project_table = nullptr;
    outline_list = nullptr;
    resource_index = nullptr;
}

namespace {

// The title of a session without a file: the current directory and a
// separator (the directory a bare file name is looked for in, which is "./"
// when the current directory does not fit the file's path field).
void set_path_to_current_directory() {
    normalise_task_path_from("");
}

void load_file_from_command_line(const char* argument) {
    if (normalise_task_path_from(argument) != 0) {
        // A path that does not fit its fields is refused (its box is up),
        // never cut to name a different file.
        set_path_to_current_directory();
        draw_title_line();
        return;
    }
    close_windows_to_outline();
    int result = load_task_file();
    draw_title_line();
    if (result == 0) {
        build_working_calendar();
        if (config.auto_update[0] == 'Y')
            update_resources();
        else
            draw_outline(outline_top, true);
    }
    draw_counters();
    draw_conflict_word();
    set_cursor_visible(0);
}

} // namespace

void start_program(const char* task_file_argument) {
    // Hard disk errors are classified where each file call fails (see
    // critical_error.h); there is no handler to install.
    task_capacity = 500;
    resource_capacity = 50;
    project_capacity = 100;
    init_video();
    allocate_tables();
    read_today();
    load_configuration();
    select_palette();
    redraw_screen();
    // An empty argument names no file: it is as if none was given (it would
    // otherwise name the unnamed "????????.TSK").
    if (task_file_argument != nullptr && task_file_argument[0] != '\0') {
        load_file_from_command_line(task_file_argument);
    } else {
        set_path_to_current_directory();
        draw_title_line();
    }
    present();
}

int idle_wait_ms() {
    // Work that is due runs on the next pass that finds no key, so keys
    // typed without a pause (a held arrow key) do not stop the clock.
    if (screen_id != screen_help &&
        (clock_now() != clock_shown || keyboard_shift_state() != shift_state_copy))
        return 0;
    // Until just after the next second begins, on the clock the status line
    // reads, so that the wake-up finds the new second to show.
    return 1000 - clock_millis_into_second() + 1;
}

void clock_tick() {
    if (clock_now() != clock_shown) draw_clock();
}

// One pass of the main loop: a key when one arrives within `wait_ms`,
// otherwise the idle work (clock, keyboard-state words, spooling).
void main_loop_pass(int wait_ms) {
    if (!key_byte_waiting(wait_ms)) {
        if (screen_id != screen_help) {
            clock_tick();
            if (keyboard_shift_state() != shift_state_copy) draw_key_states();
        }
        if (spool_active == -1) spool_step();
        present();
        return;
    }
    command_code = 0;
    read_key();
    if (command_code != 0 && command_code != command_quit) dispatch_command(command_code);
    present();
}

int main_loop() {
    while (command_code != command_quit) {
        int wait = idle_wait_ms();
        main_loop_pass(wait);
    }
    return 0;
}
