// QUARN without the screen: the options of the command line that work on
// one task file and end (--calc, --check, --report, --export). Each starts
// as the screen does (tables, today, QUARN.CFG and its printer driver, the
// task file, Update resources when "Auto Update" is 'Y'), runs the same
// code as the screen's command and writes to standard output; errors go to
// standard error. No terminal is opened.
#pragma once

#include <string>

#include "core/command_line.h"

// Exit statuses of the options.
constexpr int exit_done = 0;
constexpr int exit_failed = 1;
constexpr int exit_conflicts = 2; // --check found conflicts
constexpr int exit_abnormal = 3;  // no memory for the tables, as on the screen

// How long --calc waits for another QUARN to let go of the task file.
constexpr int calc_lock_wait_ms = 2000;

// Runs the option of `line`, writing its output to `out` (what goes to
// standard output) and its message, if any, to `message`; returns the exit
// status.
int run_batch(const command_line& line, std::string& out, std::string& message);

// The second line of the missing-configuration message: where the shipped
// QUARN.CFG is and how to get it.
std::string shipped_configuration_hint();
