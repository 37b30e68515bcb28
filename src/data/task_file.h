// The task file (.TSK): three "%3.3d" counts, the 40-byte description, the
// file's 531-byte calendar, then the project, resource and task records in
// table order. Also the file's identity (directory, base name, full path),
// the list of task files offered by the Load form, and New.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "data/file_outcome.h"

// The program's messages about task files.
extern const char msg_cant_open_file[];     // "Can't open file"
extern const char msg_file_too_large[];     // "File too large for available memory"
extern const char msg_write_error[];        // "Write error - file not saved"
extern const char msg_no_matching_files[];  // "No file(s) matching path & filename"
extern const char msg_must_name_file[];     // "Must enter file description and name"
extern const char msg_damaged_file[];       // a file shorter than its counts, or bad counts
extern const char msg_directory_too_long[]; // a directory longer than 40 characters
extern const char msg_file_name_too_long[]; // a base name longer than 8 characters

constexpr const char unnamed_file_name[] = "????????";

// Rebuilds the file identity from a typed path: the directory part is kept
// exactly as typed (the current directory with a trailing "/" when none was
// typed), the base name is upper-cased ("????????" when empty), any
// extension is dropped, and task_file_path becomes directory + name +
// ".TSK". A directory longer than 40 characters or a base name longer than
// 8 is refused (msg_directory_too_long, msg_file_name_too_long): the
// identity is left as it was and task_file_path is made to match it again.
file_outcome normalise_task_path_from(const char* typed);

// The same for the path in task_file_path.
file_outcome normalise_task_path();

// Joins a Path and a File Name field as the file forms hold them (the
// directory gets a trailing "/" when it has none) and normalises the
// result as above.
file_outcome normalise_task_path_fields(std::span<const char> path_field, std::span<const char> name_field);

// Empties the identity: the current directory, "????????", no description.
void clear_file_identity();

// Lists the task files of file_path into the shared file list (at most its
// 50 entries: the first 50 in byte order). Fails with "No file(s) matching
// path & filename" when there are none, or when the directory cannot be
// listed (with the errno: a hard disk error is the caller's to report in
// place of the message).
file_outcome list_task_files();

// Writes the working set to task_file_path. The old file is replaced only
// once the new one is completely on disk. An unnamed file is refused
// (msg_must_name_file) and nothing is written; a file that cannot be
// created fails with msg_cant_open_file, a failed write with
// msg_write_error (each with its errno).
file_outcome save_task_file();

// Reads task_file_path into the working set. Fails when the file cannot be
// opened or read (msg_cant_open_file with the errno); is refused for its
// content: counts above a capacity ("File too large for available memory")
// or a file that is shorter than its counts promise or whose counts are not
// numbers. Either way the records, counts and calendar stay exactly as
// they were and the identity is cleared. A loaded file sets the current
// records to the first of each table and conflicts_present from the stored
// flags; the outline is the caller's to rebuild.
file_outcome load_task_file();

// File, New: an empty working set with the default calendar and no name.
void new_task_file();

// The bytes save_task_file writes for the working set.
std::string task_file_image();

// The counts at the head of a task file: three fields of three characters,
// each blanks followed by digits to the end of its field, as "%3.3d" writes
// them; and where the description begins (after the nine characters).
// False when a field is anything else (a sign, a letter, an inner blank, a
// NUL, all blanks) or the file is shorter than the counts.
struct task_file_counts {
    int projects = 0;
    int resources = 0;
    int tasks = 0;
    size_t description_at = 0;
};
[[nodiscard]] bool read_task_file_counts(std::string_view bytes, task_file_counts& counts);
