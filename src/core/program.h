// The program's spine: the screen state, the command code of the last key,
// start-up, the main loop and its idle work.
#pragma once

#include <cstdint>
#include <ctime>

#include "core/commands.h"
#include "data/tables.h"
#include "screen/screen_state.h"

// The state of the program's spine, in one place: a test starts from the
// start-up state with `core_layer = core_state{}`.
struct core_state {
    command command_code = command::none;
    uint8_t last_key = 0; // see keys.h
    // task_file_path as it was when LOAD FILE DETAILS opened; the form
    // rebuilds the path as the user moves between its fields.
    char path_before_load[task_file_path_width + 1]{};
    // The open file's identity as it was when a file form (FILE DETAILS,
    // LOAD FILE DETAILS) opened: moving between their fields renames the
    // open file, and Esc gives the name back.
    file_identity_block identity_before_form{};
    // The overwrite box was opened by the exit prompt: a save it allows
    // ends the program as the prompt would have.
    bool quit_after_overwrite = false;
    // Who holds the lock of the file just loaded, when another QUARN does
    // (shown once the load has redrawn the screen); empty otherwise.
    char lock_holder[72]{};
};
extern core_state core_layer;

extern command& command_code; // none, or the command of the last key; quit ends the main loop

// Start-up steps, in the order the entry point runs them.
// allocate_tables (data/tables.h); memory too short for a table ends the
// program with "<table> memory allocation failed".
void allocate_program_tables();
[[noreturn]] void allocation_failed(const char* table_name);
// Ends the program after resetting the screen: prints the line (if any) and
// the termination notice, exit status 3.
[[noreturn]] void abnormal_termination(const char* line);

// Runs start-up (after the terminal is open) with the optional task file
// argument. Returns normally; fatal conditions end the program.
void start_program(const char* task_file_argument);
// Start-up's reading of QUARN.CFG: load_configuration (data/config_file.h),
// then the working calendar. A QUARN.CFG that cannot be read ends the
// program with its reason.
void load_configuration_or_end();

// The main loop: one pass handles one key or one idle wake-up.
int main_loop();
void main_loop_pass(int wait_ms);
void clock_tick();

// Milliseconds the main loop may wait for a key: 0 while the clock or the
// key-state words are due (outside help), else until the next second.
int idle_wait_ms();
