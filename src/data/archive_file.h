// The archive file: a readable log of the tasks and projects the user
// deleted with "Archive". It sits beside the task file with the extension
// .RCV, one fixed-layout line per record (CR LF at the end), and is only
// ever appended to.
#pragma once

#include <cstdint>
#include <string>

#include "data/file_outcome.h"

constexpr int task_archive_record_size = 290;
constexpr int project_archive_record_size = 119;

// The record lines, built with the outline field formatters: 'T', the
// task's 24 fields, the name of current_resource and the description of
// current_project (blanks when the task has no project); 'P' and the
// project's 10 fields.
std::string task_archive_record(int16_t task);
std::string project_archive_record(int16_t project);

// The path of the open task file's archive: its directory, name and ".RCV".
std::string archive_path();

// Appends the record to the archive. Refused for a task file without a
// name; a failure to open or write the archive carries the errno of the
// call (a hard disk error is for the caller to report). A failed record is
// not left in the archive.
file_outcome archive_task(int16_t task);
file_outcome archive_project(int16_t project);
