// QUARN's command line, parsed as Unix programs parse theirs: long options
// (--name=VALUE, or --name VALUE for those that take one), "--" ending the
// options, and everything else a task file. A task file whose name looks
// like an option is reached as ./NAME or after "--".
//
//   quarn [FILE]                      the full screen, as always
//   quarn --calc FILE                 recalculate as Calc does, save
//   quarn --check FILE                recalculate in memory, list conflicts
//   quarn --report=KIND [...] FILE    a report to standard output
//   quarn --export=FORMAT FILE        the schedule as CSV, JSON or iCalendar
//   quarn --help | --version
#pragma once

#include <string>

enum class run_mode { screen, help, version, calc, check, report, export_schedule };
enum class report_choice { outline, resources, projects };
enum class export_format { csv, json, ical };

struct command_line {
    run_mode mode = run_mode::screen;
    bool has_file = false;
    std::string file;
    std::string config_path; // empty: QUARN.CFG in the current directory
    report_choice report = report_choice::outline;
    bool has_resource = false, has_project = false;
    std::string resource_label, project_label;
    bool ascii = false; // the ASCII data layout
    bool plain = false; // the print-file bytes, without the printer's codes
    export_format format = export_format::csv;
};

// Parses argv. False, with the reason in `error` (one line, without the
// program's name), for a command line that cannot be run: an unknown
// option, a missing or unknown value, two modes at once, an option that
// belongs to another mode, a missing or second task file.
[[nodiscard]] bool parse_command_line(int argc, const char* const* argv, command_line& parsed,
                                      std::string& error);

// The text of --help and of --version.
const char* usage_text();
const char* version_text();
