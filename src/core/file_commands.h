// The task-file operations as the commands run them: behind their status
// box, with the failure shown (the hard-error message or the operation's
// own) and the outline rebuilt after a load.
#pragma once

#include <span>

#include "data/file_outcome.h"

// Shows a failed file operation: a hard disk error through the
// critical-error handler, anything else as its message in the error box.
// Nothing for an operation that was done.
void show_file_outcome(const file_outcome& outcome);

// normalise_task_path_from / normalise_task_path_fields, with a refused
// path shown.
[[nodiscard]] file_status name_task_file(const char* typed);
[[nodiscard]] file_status name_task_file_from_fields(std::span<const char> path_field,
                                                     std::span<const char> name_field);

// list_task_files, with a failure shown.
[[nodiscard]] file_status list_task_files_shown();

// Saves behind the "Saving file..." box; the box is gone before a failure
// is shown.
[[nodiscard]] file_status save_task_file_shown();

// F4, File Save and the exit prompt's save: when the task file on disk
// is no longer what was loaded or last saved (another program wrote it),
// the box "File changed on disk since it was loaded. Overwrite? Y/N"
// opens instead and `asking` is returned; its answer is
// answer_overwrite_prompt's. Otherwise the file is saved as
// save_task_file_shown saves it.
enum class save_step { saved, not_saved, asking };
[[nodiscard]] save_step save_unless_changed_on_disk(bool then_quit);
// The overwrite box's answer: Yes saves (and quits when the box came from
// the exit prompt), No leaves the working set and the file as they are.
// Either way the windows close to the outline.
void answer_overwrite_prompt(bool overwrite);

// When the file just loaded is held by another QUARN (load_task_file_shown
// takes its advisory lock), says who in an error box; the callers of the
// load call this once they have redrawn. The lock only warns: the file
// stays loaded. Nothing when the lock was taken.
void show_lock_holder();

// Loads behind the "Loading file..." box and takes the loaded file's
// advisory lock (see show_lock_holder). A loaded file leaves the box up
// for its caller to remove when it redraws, and puts the highlight on the
// first line of the rebuilt outline; a failed or refused load removes the
// box and shows why.
[[nodiscard]] file_status load_task_file_shown();

// File, New in memory: the empty working set (new_task_file), its empty
// outline, and the main screen redrawn for it.
void new_task_file_shown();
