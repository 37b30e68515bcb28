/*
 * Holds an exclusive flock on the target file itself, through a descriptor kept in the lock object
 * and closed to release it. An attempt never blocks: on contention it looks up the holder in /proc
 * to describe it to the caller. Waiting repeats the whole attempt, so each try resolves and opens
 * the name afresh.
 */
#include "platform/file_lock.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <time.h>
#include <unistd.h>

#include "platform/files.h"

namespace {

void sleep_ms(int ms) {
    // The milliseconds must stay below 1000, as nanosleep rejects a nanosecond field of a full
    // second. An interrupted sleep writes the remainder back into pause, and the loop sleeps only
    // that.
    struct timespec pause {0, static_cast<long>(ms) * 1000000L};
    while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

// The process holding the flock of an open file, from /proc/locks, whose
// lines read "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF"; 0 when it
// cannot be found.
long flock_holder(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return 0;
    FILE* locks = std::fopen("/proc/locks", "re");
    if (locks == nullptr) return 0;
    char line[256];
    long found = 0;
    while (found == 0 && std::fgets(line, sizeof line, locks) != nullptr) {
        char kind[16], mode[16], access[16];
        long pid = 0;
        unsigned major_number = 0, minor_number = 0;
        unsigned long long inode = 0;
        // The skipped number does not count, so a full match is 7. A waiter's line has "->" before
        // the kind, which shifts the fields and fails at the pid. Device numbers are hexadecimal,
        // the inode decimal.
        if (std::sscanf(line, "%*d: %15s %15s %15s %ld %x:%x:%llu", kind, mode, access, &pid,
                        &major_number, &minor_number, &inode) != 7)
            continue;
        // Inode numbers are unique only within one device, so both must match.
        if (std::string(kind) == "FLOCK" && inode == st.st_ino &&
            major_number == major(st.st_dev) && minor_number == minor(st.st_dev))
            found = pid;
    }
    std::fclose(locks);
    return found;
}

std::string describe_holder(int fd) {
    const long pid = flock_holder(fd);
    if (pid <= 0) return "another process";
    std::string text = "process " + std::to_string(pid);
    struct stat owner {};
    const std::string proc = "/proc/" + std::to_string(pid);
    // The owner of the /proc directory gives the process's user; if the process has ended
    // meanwhile, the pid alone is reported.
    if (::stat(proc.c_str(), &owner) == 0) {
        if (const struct passwd* entry = ::getpwuid(owner.st_uid))
            text += std::string(", user ") + entry->pw_name;
    }
    return text;
}

bool same_file(int fd, const std::string& path) {
    struct stat by_fd {}, by_name {};
    if (::fstat(fd, &by_fd) != 0 || ::stat(path.c_str(), &by_name) != 0) return false;
    return by_fd.st_dev == by_name.st_dev && by_fd.st_ino == by_name.st_ino;
}

} // namespace

file_lock::~file_lock() {
    release_file_lock(*this);
}

lock_result take_file_lock(const std::string& target, file_lock& lock, std::string& holder) {
    // Needed before the new attempt: flock conflicts between separate opens even within one
    // process, so a lock still held here would look like someone else's.
    release_file_lock(lock);
    const std::string name = resolve_existing_name(target);
    int fd;
    do
        fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return lock_result::unavailable;
    int locked;
    do
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        // Saved now because the calls below may change errno.
        const bool busy = errno == EWOULDBLOCK;
        if (busy) holder = describe_holder(fd);
        ::close(fd);
        return busy ? lock_result::held_elsewhere : lock_result::unavailable;
    }
    lock.fd = fd;
    return lock_result::taken;
}

lock_result take_file_lock_waiting(const std::string& target, file_lock& lock,
                                   std::string& holder, int wait_ms) {
    constexpr int step_ms = 25;
    for (int waited = 0;; waited += step_ms) {
        lock_result result = take_file_lock(target, lock, holder);
        // The limit is tested after each attempt, so a wait of 0 still tries once. With 60,
        // attempts come at 0, 25, 50 and 75.
        if (result != lock_result::held_elsewhere || waited >= wait_ms) return result;
        sleep_ms(step_ms);
    }
}

bool lock_covers(const file_lock& lock, const std::string& target) {
    // False once the name leads to another inode, as after a rename over it, although the old file
    // is still locked.
    return lock.fd >= 0 && same_file(lock.fd, resolve_existing_name(target));
}

void release_file_lock(file_lock& lock) {
    if (lock.fd < 0) return;
    ::close(lock.fd);
    // Makes a second release, such as the destructor's, do nothing.
    lock.fd = -1;
}
