// The program's spine: the screen state, the command code of the last key,
// start-up, the main loop and its idle work.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>

// What the next key means.
enum screen_state : int16_t {
    screen_outline = 0,
    screen_menu_file = 2, // 2..8: the seven pull-down menus
    screen_menu_print = 8,
    screen_form = 9,
    screen_choice = 10,
    screen_popup = 11,
    screen_message = 12,
    screen_move = 13,
    screen_report = 14,
    screen_help = 15,
};

extern int16_t screen_id;
extern int16_t command_code; // 0 none; 999 ends the main loop
constexpr int16_t command_quit = 999;

extern int16_t spool_active; // -1 while a print job is spooled
extern FILE* spool_file;
extern int16_t printer_device; // 0 parallel, 1 serial
extern int16_t printer_port;

// Insert mode of field editing: -1 insert, 0 overwrite; follows the
// emulated keyboard's Insert toggle (drawn with the "Ins" word).
extern int16_t insert_mode;

extern time_t clock_shown;
extern uint8_t shift_state_copy;

// Start-up steps, in the order the entry point runs them.
void allocate_tables();
// Frees what allocate_tables allocated and clears the table pointers (the
// tools and tests that set up more than one working set in one process).
void free_tables();
[[noreturn]] void allocation_failed(const char* table_name);
// Ends the program after resetting the screen: prints the line (if any) and
// the termination notice, exit status 3.
[[noreturn]] void abnormal_termination(const char* line);

// Runs start-up (after the terminal is open) with the optional task file
// argument. Returns normally; fatal conditions end the program.
void start_program(const char* task_file_argument);

// The main loop: one pass handles one key or one idle wake-up.
int main_loop();
void main_loop_pass(int wait_ms);
void clock_tick();

// Milliseconds the main loop may wait for a key: 0 while the clock or the
// key-state words are due (outside help), else until the next second.
int idle_wait_ms();
