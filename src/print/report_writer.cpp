/*
 * Builds report lines in the shared line_buffer and appends them to the output string. Each line
 * writer clears that buffer, adds labels and fields, then copies out line_length bytes, so only
 * one line can be in the making at a time. The line counts move only in new_line.
 */
#include "print/report_writer.h"

#include <cstring>

#include "data/line_format.h"
#include "data/tables.h"

namespace {

// Puts text into the line buffer at line_length, never past its end.
void buffer_text(const char* text) {
    // Text that does not fit is cut off without notice.
    for (; *text != '\0' && line_length < line_buffer_size; ++text)
        line_buffer[line_length++] = *text;
}

} // namespace

void report_writer::put_code(const std::string& code) {
    if (device != report_device::printer) return;
    out += code; // already at most printer_code_size bytes, as converted
}

void report_writer::new_line() {
    out.push_back(codes.cr);
    out.push_back(codes.lf);
    ++lines_on_page;
    ++line_count;
}

void report_writer::put_left_margin() {
    // A negative margin must stop here, as the cast below would turn it into a huge count.
    if (ascii() || left_margin <= 0) return;
    out.append(static_cast<size_t>(left_margin), ' ');
}

void report_writer::put_text(const char* text, size_t length) {
    out.append(text, length);
}

void report_writer::write_project_line(int16_t project) {
    clear_line_buffer();
    if (!ascii()) buffer_text("   PROJECT:  ");
    if (project == all_other_project) {
        if (ascii()) {
            // The group's name in a 40-character field, as a description.
            buffer_text("All other, not linked to projects");
            // 33 characters of text and 7 more make 40.
            line_length = static_cast<int16_t>(line_length + 7);
        } else {
            buffer_text("All other, not linked to projects  ");
        }
    } else {
        append_project_fields(project, ' ');
    }
    put_text(line_buffer, static_cast<size_t>(line_length));
}

void report_writer::write_resource_line(int16_t resource, bool project_outline) {
    clear_line_buffer();
    if (!ascii()) {
        buffer_text("   ");
        // Indents step by four: project 3, resource 7, task 11.
        if (project_outline) buffer_text("    ");
        buffer_text("RESOURCE: ");
    }
    append_resource_fields(resource, ' ');
    put_text(line_buffer, static_cast<size_t>(line_length));
}

void report_writer::write_task_line(int16_t task, bool project_outline) {
    clear_line_buffer();
    if (!ascii()) buffer_text(project_outline ? "           " : "   ");
    // An unset flag still writes its blank, so the flags fill four columns and the fields after
    // them stay aligned.
    buffer_text(task_priority_flag(task) ? "P" : " ");
    buffer_text(task_commit_flag(task) ? "C" : " ");
    buffer_text(task_age_flag(task) ? "A " : "  ");
    append_task_fields(task, ' ');
    put_text(line_buffer, static_cast<size_t>(line_length));
}
