/*
 * Remembers one path together with the identity its file had, compares that with the disk on
 * request, and keeps one lock whose path decides whether a new one must be taken.
 */
#include "data/task_file_watch.h"

#include "data/tables.h"

namespace {

struct kept_file {
    std::string path;
    disk_identity identity;
};
kept_file kept;

file_lock held_lock;

} // namespace

void remember_task_file_on_disk(const disk_identity& identity) {
    kept.path = task_file_path;
    kept.identity = identity;
}

void forget_task_file_on_disk() {
    kept = kept_file{};
}

bool task_file_changed_on_disk() {
    if (!kept.identity.known || kept.path != task_file_path) return false;
    const disk_identity now = identity_of_path(task_file_path);
    if (!now.known) return false;
    // Equal metadata settles the question before contents are compared; differing metadata alone,
    // as after a touch, is no change while the contents still match.
    if (same_metadata(now, kept.identity)) return false;
    return !same_contents(now, kept.identity);
}

lock_result lock_task_file(std::string& holder) {
    return lock_task_file_waiting(holder, 0);
}

lock_result lock_task_file_waiting(std::string& holder, int wait_ms) {
    const std::string path = task_file_path;
    if (lock_covers(held_lock, path)) return lock_result::taken;
    return take_file_lock_waiting(path, held_lock, holder, wait_ms);
}

void unlock_task_file() {
    release_file_lock(held_lock);
}
