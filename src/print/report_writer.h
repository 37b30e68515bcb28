// The output primitives and line writers of a report: every byte of a
// report goes through one report_writer, which keeps the page's line count
// and the report's.
#pragma once

#include <cstdint>
#include <string>

#include "data/records.h"
#include "print/printer_codes.h"

// Where a report goes; only the printer gets control codes, and an ASCII
// data file gets neither titles, margins nor footers.
enum class report_device : int16_t { printer = 0, screen = 1, print_file = 2, ascii_data = 3 };

struct report_writer {
    std::string& out;
    report_device device;
    report_codes codes;
    int left_margin = 0;
    int16_t lines_on_page = 0;
    int32_t line_count = 0; // newlines in the whole report

    bool ascii() const { return device == report_device::ascii_data; }

    // A converted control string; written to the printer only.
    void put_code(const std::string& code);
    // The carriage-return and line-feed bytes (in every device mode).
    void new_line();
    // left_margin blanks, except in ASCII data.
    void put_left_margin();
    void put_text(const char* text, size_t length);

    // Each writes one line without its newline, with the outline's field
    // formatters and the configuration's choice of fields. `project_outline`
    // gives the deeper indents of the project outline.
    void write_project_line(int16_t project);
    void write_resource_line(int16_t resource, bool project_outline);
    void write_task_line(int16_t task, bool project_outline);
};
