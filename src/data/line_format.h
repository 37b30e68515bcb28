// The shared line buffer and the field formatters that turn task, resource
// and project records into the texts of outline lines. The outline, the
// printed reports and the archive file all build their lines with these.
//
// Every formatter appends one field at line_buffer + line_length, always
// exactly the field's width (blank-padded, cut at the width, stopped at a NUL
// in the record), leaves a NUL right after it and advances line_length by the
// width. A caller that advances one more position keeps that NUL as a
// one-byte separator. Unknown field numbers append nothing.
#pragma once

#include <cstdint>

constexpr int line_buffer_size = 600;
extern char line_buffer[line_buffer_size];
extern int16_t line_length;

// Field counts: task fields 0-23, resource items 0-26 (shown by their
// 9 choices), project fields 0-9.
constexpr int task_field_count = 24;
constexpr int resource_item_count = 27;
constexpr int resource_choice_count = 9;
constexpr int project_field_count = 10;

// Fills line_buffer with blanks and sets line_length to 0.
void clear_line_buffer();

void format_task_field(int16_t task, int field);
void format_resource_field(int16_t resource, int item);
void format_project_field(int16_t project, int field);

// Width of a field's text (0 for numbers outside the range).
int task_field_width(int field);
int resource_item_width(int item);
int project_field_width(int field);

// The resource_fields_shown choice (0-8) that shows a resource item, -1 for
// numbers outside 0-26.
int resource_item_choice(int item);

// Append, at line_length, the fields the configuration shows for a record,
// each followed by one `separator` byte ('\0' keeps the formatter's NUL).
void append_task_fields(int16_t task, char separator);
void append_resource_fields(int16_t resource, char separator);
void append_project_fields(int16_t project, char separator);

// Builds the whole text of an outline line in line_buffer, with the fields
// the configuration selects, each followed by a one-byte separator.
void build_task_line(int16_t task);
void build_resource_line(int16_t resource);
void build_project_line(int16_t project); // all_other_project for the "All other" group

// The three flag columns of a task: priority conflict, commit conflict and
// the age warning (status 'I' and age at or above a positive warning level).
bool task_priority_flag(int16_t task);
bool task_commit_flag(int16_t task);
bool task_age_flag(int16_t task);
