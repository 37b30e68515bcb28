// Watching the task file on disk: what it was when it was loaded or last
// saved (to notice, at the next save, that another program has written it
// since), and the advisory lock held on it while it is loaded (to tell a
// second QUARN on the same file who has it).
#pragma once

#include <string>

#include "platform/disk_identity.h"
#include "platform/file_lock.h"

// Keeps `identity` as what task_file_path holds now (load_task_file and
// save_task_file call this when they are done).
void remember_task_file_on_disk(const disk_identity& identity);
void forget_task_file_on_disk();

// True when the file at task_file_path is the one loaded or last saved and
// its bytes are no longer those: another program wrote it meanwhile. False
// for a file never loaded or saved under this path, and for one that is
// gone (saving it loses nothing).
bool task_file_changed_on_disk();

// Takes the lock of the file at task_file_path, giving up the one held
// before (does nothing when that very file's lock is already held; a save
// replaces the file, so the saved one is locked anew). `holder`
// names the other QUARN when it is held elsewhere; the lock only warns,
// so the caller goes on either way.
lock_result lock_task_file(std::string& holder);
// The same, waiting up to `wait_ms` for another holder to let go.
lock_result lock_task_file_waiting(std::string& holder, int wait_ms);
void unlock_task_file();
