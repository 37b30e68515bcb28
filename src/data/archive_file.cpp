/*
 * Turns a task or project into one text line and appends it to the archive. The record functions
 * build the line in the shared line_buffer, with line_length as its running end, so only one can
 * be built at a time. finish_record copies the line out as a string, and append_record writes that
 * string and turns the result into a file_outcome.
 */
#include "data/archive_file.h"

#include "data/fields.h"
#include "data/line_format.h"
#include "data/tables.h"
#include "platform/files.h"

namespace {

const char msg_must_name_file[] = "Must enter file description and name";
const char msg_cant_open_archive[] = "Can't open archive file";
const char msg_write_error[] = "Write error - file not saved";

// Columns skipped for a missing name, so that whatever follows keeps its place in the line.
constexpr int name_width = 40;

bool is_project_index(int16_t project) {
    return project >= 0 && project < project_count;
}

// The line built so far, ended with CR LF.
std::string finish_record() {
    // The line end goes in past line_length, which does not count it, so the buffer needs two
    // spare bytes.
    line_buffer[line_length] = '\r';
    line_buffer[line_length + 1] = '\n';
    return std::string(line_buffer, static_cast<size_t>(line_length + 2));
}

file_outcome append_record(const std::string& record) {
    if (file_identity.file_name[0] == '?')
        return {file_status::refused, msg_must_name_file, 0};
    int error_number = 0;
    // Cleared before the call so that a value left from earlier cannot be taken for this append's.
    hard_error_flag = 0;
    switch (append_file(archive_path(), record.data(), record.size(), error_number)) {
    case file_ok:
        return {};
    case file_open_failed:
        return {file_status::failed, msg_cant_open_archive, error_number};
    case file_io_failed:
        break;
    }
    return {file_status::failed, msg_write_error, error_number};
}

} // namespace

std::string task_archive_record(int16_t task) {
    clear_line_buffer();
    line_buffer[0] = 'T';
    line_length = 1;
    for (int field = 0; field < task_field_count; ++field)
        format_task_field(task, field);
    // The two names come from current_resource and current_project, not from the task passed in,
    // so both must already match it.
    if (current_resource >= 0 && current_resource < resource_count)
        format_resource_field(current_resource, 0);
    else
        line_length = static_cast<int16_t>(line_length + name_width);
    if (!field_is_empty(task_table[task].project) && is_project_index(current_project))
        format_project_field(current_project, 0);
    else
        line_length = static_cast<int16_t>(line_length + name_width);
    // The formatters leave a NUL after their field; what is skipped stays blank.
    for (int k = 0; k < line_length; ++k)
        if (line_buffer[k] == '\0') line_buffer[k] = ' ';
    return finish_record();
}

std::string project_archive_record(int16_t project) {
    clear_line_buffer();
    line_buffer[0] = 'P';
    line_length = 1;
    for (int field = 0; field < project_field_count; ++field)
        format_project_field(project, field);
    return finish_record();
}

std::string archive_path() {
    return text_field(file_identity.file_path) + text_field(file_identity.file_name) + ".RCV";
}

file_outcome archive_task(int16_t task) {
    return append_record(task_archive_record(task));
}

file_outcome archive_project(int16_t project) {
    return append_record(project_archive_record(project));
}
