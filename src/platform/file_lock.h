// The advisory lock a QUARN holds on the task file it has loaded, so that a
// second QUARN (or a scheduled recalculation) on the same file learns who
// has it. It is an flock() on the file itself, which adds no file to the
// directory and goes away with the process however that ends; the holder
// is found in the system's table of locks (/proc/locks). A save replaces
// the file by a new one, so the lock is taken again after every save.
#pragma once

#include <string>

struct file_lock {
    int fd = -1; // the locked file, opened for reading
    file_lock() = default;
    file_lock(const file_lock&) = delete;
    file_lock& operator=(const file_lock&) = delete;
    ~file_lock();
};

enum class lock_result {
    taken,
    held_elsewhere, // `holder` says by whom
    unavailable,    // the file cannot be opened (it does not exist yet): no lock
};

// Takes the lock of `target` (found ignoring case, as a load finds it)
// without waiting, giving up any lock `lock` held before. Advisory: nothing
// stops a process that does not ask for it.
lock_result take_file_lock(const std::string& target, file_lock& lock, std::string& holder);

// The same, trying again every few milliseconds for up to `wait_ms`.
lock_result take_file_lock_waiting(const std::string& target, file_lock& lock,
                                   std::string& holder, int wait_ms);

// Whether `lock` is held on the file that `target` names now (not on one
// a save has since replaced).
bool lock_covers(const file_lock& lock, const std::string& target);

// Gives the lock up; nothing when none is held.
void release_file_lock(file_lock& lock);
