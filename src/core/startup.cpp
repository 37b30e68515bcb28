// Start-up, the main loop with its idle work, and the fatal endings.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/batch_commands.h"
#include "core/dispatch.h"
#include "core/file_commands.h"
#include "core/keys.h"
#include "core/print_commands.h"
#include "core/program.h"
#include "core/recalc_commands.h"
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
#include "screen/windows.h"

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

void allocate_program_tables() {
    if (const char* failed = allocate_tables()) allocation_failed(failed);
}

namespace {

// The title of a session without a file: the current directory and a
// separator (the directory a bare file name is looked for in, which is "./"
// when the current directory does not fit the file's path field).
void set_path_to_current_directory() {
    // The current directory always fits ("./" when its name is too long).
    (void)normalise_task_path_from("");
}

void load_file_from_command_line(const char* argument) {
    if (name_task_file(argument) != file_status::done) {
        // A path that does not fit its fields is refused (its box is up),
        // never cut to name a different file.
        set_path_to_current_directory();
        draw_title_line();
        return;
    }
    close_windows_to_outline();
    file_status result = load_task_file_shown();
    draw_title_line();
    if (result == file_status::done) {
        pop_window(); // the "Loading file..." box
        show_loaded_schedule();
    }
    draw_counters();
    draw_conflict_word();
    set_cursor_visible(0);
    show_lock_holder();
}

} // namespace

// Without QUARN.CFG the program cannot go on: "Configuration file QUARN.CFG
// not found", or when it is there but cannot be read (a directory, no
// permission, a disk error) "... cannot be read: <reason>"; exit status 3.
void load_configuration_or_end() {
    file_outcome outcome = load_configuration();
    if (!outcome.ok()) {
        if (outcome.error_number == ENOENT)
            abnormal_termination(("Configuration file QUARN.CFG not found\n" +
                                  shipped_configuration_hint() + "\n")
                                     .c_str());
        std::string line = std::string("Configuration file QUARN.CFG cannot be read: ") +
                           std::strerror(outcome.error_number) + "\n";
        abnormal_termination(line.c_str());
    }
    build_working_calendar();
}

void start_program(const char* task_file_argument) {
    // Hard disk errors are classified where each file call fails (see
    // critical_error.h); there is no handler to install.
    task_capacity = 500;
    resource_capacity = 50;
    project_capacity = 100;
    init_video();
    allocate_program_tables();
    read_today();
    load_configuration_or_end();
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
    // reads, so that the wake-up finds the new second to show; sooner when
    // the print job has more for its port now, or a port to try again.
    const int until_next_second = 1000 - clock_millis_into_second() + 1;
    const int spool_wait = spool_active == -1 ? spool_wait_ms() : -1;
    if (spool_wait >= 0 && spool_wait < until_next_second) return spool_wait;
    return until_next_second;
}

void clock_tick() {
    if (clock_now() != clock_shown) draw_clock();
}

// One pass of the main loop: a key when one arrives within `wait_ms`,
// otherwise the idle work (clock, keyboard-state words, spooling).
void main_loop_pass(int wait_ms) {
    // A full printer port wakes the wait as soon as it can take more.
    set_extra_wait_fd(spool_active == -1 ? spool_wait_fd() : -1);
    if (!key_byte_waiting(wait_ms)) {
        if (screen_id != screen_help) {
            clock_tick();
            if (keyboard_shift_state() != shift_state_copy) draw_key_states();
        }
        spool_idle_pass();
        present();
        return;
    }
    command_code = command::none;
    read_key();
    if (command_code != command::none && command_code != command::quit)
        dispatch_command(command_code);
    present();
}

int main_loop() {
    while (command_code != command::quit) {
        int wait = idle_wait_ms();
        main_loop_pass(wait);
    }
    return 0;
}
