#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Test seam: one fault and one call counter per kind of call.
struct fault {
    int error_number = 0;
    int skip = 0;
    int times = 0;
};
constexpr int call_kinds = static_cast<int>(file_call::count_);
fault faults[call_kinds];
int call_counts[call_kinds];
void (*call_hook)(file_call) = nullptr;

// Short writes: after `skip` write calls, `times` calls write at most
// `bytes` bytes (times -1: every later one).
struct short_write {
    size_t bytes = 0;
    int skip = 0;
    int times = 0;
} short_writes;

// Counts the call and says whether it is to fail (errno then set).
bool injected(file_call call) {
    int k = static_cast<int>(call);
    ++call_counts[k];
    if (call_hook != nullptr) call_hook(call);
    fault& f = faults[k];
    if (f.times == 0) return false;
    if (f.skip > 0) {
        --f.skip;
        return false;
    }
    if (f.times > 0) --f.times;
    errno = f.error_number;
    return true;
}

// Every call of the seam is tried again when a signal interrupts it, the
// injected interruptions included: an interrupted call did nothing, so the
// operation goes on as if it had not been interrupted.
template <class call_fn>
auto retrying(file_call call, call_fn real) {
    for (;;) {
        decltype(real()) result = injected(call) ? static_cast<decltype(real())>(-1) : real();
        if (!(result == static_cast<decltype(real())>(-1) && errno == EINTR)) return result;
    }
}

int sys_open(const char* path, int flags) {
    return retrying(file_call::open, [&] { return ::open(path, flags); });
}

// Creates the temporary file of a safe write; fails with EEXIST when the
// name is taken. Never follows a link planted under the name.
int sys_create(const char* path) {
    return retrying(file_call::create, [&] {
        return ::open(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    });
}

ssize_t sys_read(int fd, void* buffer, size_t size) {
    return retrying(file_call::read, [&] { return ::read(fd, buffer, size); });
}

ssize_t sys_write(int fd, const void* data, size_t size) {
    return retrying(file_call::write, [&] {
        size_t allowed = size;
        if (short_writes.times != 0) {
            if (short_writes.skip > 0) {
                --short_writes.skip;
            } else {
                if (short_writes.times > 0) --short_writes.times;
                allowed = std::min(size, short_writes.bytes);
            }
        }
        return ::write(fd, data, allowed);
    });
}

int sys_fsync(int fd) {
    return retrying(file_call::fsync, [&] { return ::fsync(fd); });
}

// close() is never tried again: an interrupted close has released the
// descriptor all the same (trying again could close another file that has
// since been given the number), and what was written was flushed before
// it. So an interruption counts as a close that worked.
int sys_close(int fd) {
    if (injected(file_call::close)) {
        int saved = errno;
        ::close(fd); // the descriptor is released all the same
        errno = saved;
        return saved == EINTR ? 0 : -1;
    }
    int result = ::close(fd);
    return result != 0 && errno == EINTR ? 0 : result;
}

int sys_rename(const char* from, const char* to) {
    return retrying(file_call::rename, [&] { return ::rename(from, to); });
}

// Opens the file an append extends, to copy what it already holds.
int sys_open_to_extend(const char* path) {
    return retrying(file_call::append,
                    [&] { return ::open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC); });
}

DIR* sys_opendir(const char* path) {
    for (;;) {
        DIR* dir = injected(file_call::opendir) ? nullptr : ::opendir(path);
        if (dir != nullptr || errno != EINTR) return dir;
    }
}

// readdir returns null both at the end and on an error; errno tells them
// apart, so it is cleared first.
dirent* sys_readdir(DIR* dir) {
    if (injected(file_call::readdir)) return nullptr;
    errno = 0;
    return ::readdir(dir);
}

void split_last(const std::string& path, std::string& directory, std::string& name) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        directory.clear();
        name = path;
    } else {
        directory = path.substr(0, slash + 1);
        name = path.substr(slash + 1);
    }
}

std::string directory_or_dot(const std::string& directory) {
    return directory.empty() ? std::string(".") : directory;
}

bool is_regular(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Nothing at all under the name, not even a dangling link.
bool is_missing(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) != 0 && errno == ENOENT;
}

// Follows symbolic links (a bounded number of hops) to the file they name,
// which may not exist yet.
std::string follow_links(std::string path) {
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
        if (n < 0 || static_cast<size_t>(n) >= link.size()) return path;
        link.resize(static_cast<size_t>(n));
        if (!link.empty() && link[0] == '/') {
            path = link;
        } else {
            std::string directory, name;
            split_last(path, directory, name);
            path = directory + link;
        }
    }
    return path;
}

unsigned default_new_file_mode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666u & ~static_cast<unsigned>(mask);
}

} // namespace

int hard_error_code(int error_number) {
    switch (error_number) {
    case EROFS:
        return 0;
    case ENOMEDIUM:
    case ENXIO:
    case ENODEV:
        return 2;
    case EMEDIUMTYPE:
        return 7;
    case EIO:
        return 12;
    default:
        return -1;
    }
}

std::string current_directory() {
    std::string buffer(256, '\0');
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size()) != nullptr) {
            buffer.resize(std::strlen(buffer.c_str()));
            return buffer;
        }
        if (errno != ERANGE || buffer.size() > 65536) return ".";
        buffer.resize(buffer.size() * 2);
    }
}

std::string resolve_existing_name(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) return path;
    std::string directory, name;
    split_last(path, directory, name);
    if (name.empty()) return path;
    DIR* dir = ::opendir(directory_or_dot(directory).c_str());
    if (dir == nullptr) return path;
    std::string best;
    while (dirent* entry = ::readdir(dir)) {
        if (::strcasecmp(entry->d_name, name.c_str()) != 0) continue;
        if (best.empty() || std::strcmp(entry->d_name, best.c_str()) < 0) best = entry->d_name;
    }
    ::closedir(dir);
    return best.empty() ? path : directory + best;
}

namespace {
bool put_back_interrupted_in_place(const std::string& target);
} // namespace

file_result open_for_reading(const std::string& path, file_reader& reader, int& error_number) {
    close_reading(reader);
    error_number = 0;
    std::string name = resolve_existing_name(path);
    // A save in place killed part way is undone first, so that what is read
    // is the old file and not a part of the new one. (One still running in
    // another QUARN is left to finish.)
    if (!put_back_interrupted_in_place(follow_links(name)) && errno != EBUSY) {
        error_number = errno;
        return file_open_failed;
    }
    // Non-blocking, so that a FIFO under the name cannot hang the program.
    int fd = sys_open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error_number = errno;
        return file_open_failed;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        error_number = errno;
        ::close(fd);
        return file_open_failed;
    }
    if (!S_ISREG(st.st_mode)) {
        error_number = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        return file_open_failed;
    }
    reader.fd = fd;
    reader.size = static_cast<size_t>(st.st_size);
    return file_ok;
}

file_result read_from(file_reader& reader, void* into, size_t size, size_t& got,
                      int& error_number) {
    got = 0;
    error_number = 0;
    char* p = static_cast<char*>(into);
    while (got < size) {
        ssize_t n = sys_read(reader.fd, p + got, size - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            error_number = errno;
            return file_io_failed;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    return file_ok;
}

void close_reading(file_reader& reader) {
    if (reader.fd >= 0) ::close(reader.fd);
    reader.fd = -1;
    reader.size = 0;
}

file_reader::~file_reader() {
    close_reading(*this);
}

file_result read_file(const std::string& path, std::string& bytes, size_t limit,
                      int& error_number) {
    bytes.clear();
    file_reader reader;
    file_result result = open_for_reading(path, reader, error_number);
    if (result != file_ok) return result;
    bytes.reserve(std::min(reader.size, limit));
    char chunk[4096];
    while (bytes.size() < limit) {
        size_t got = 0;
        result = read_from(reader, chunk, std::min(sizeof chunk, limit - bytes.size()), got,
                           error_number);
        if (result != file_ok) {
            bytes.clear();
            return result;
        }
        if (got == 0) break;
        bytes.append(chunk, got);
    }
    return file_ok;
}

file_result list_directory(const std::string& directory, const char* extension,
                           std::vector<std::string>& base_names, int& error_number) {
    base_names.clear();
    error_number = 0;
    std::string where = directory_or_dot(directory);
    if (!where.empty() && where.back() != '/') where += '/';
    DIR* dir = sys_opendir(where.c_str());
    if (dir == nullptr) {
        error_number = errno;
        return file_open_failed;
    }
    for (;;) {
        dirent* entry = sys_readdir(dir);
        if (entry == nullptr) {
            if (errno != 0) {
                error_number = errno;
                ::closedir(dir);
                base_names.clear();
                return file_io_failed;
            }
            break;
        }
        const char* name = entry->d_name;
        const char* dot = std::strrchr(name, '.');
        if (dot == nullptr || ::strcasecmp(dot + 1, extension) != 0) continue;
        size_t base_length = std::strcspn(name, ".");
        if (base_length == 0) continue;
        if (!is_regular(where + name)) continue;
        base_names.emplace_back(name, std::min<size_t>(base_length, 8));
    }
    ::closedir(dir);
    std::sort(base_names.begin(), base_names.end());
    base_names.erase(std::unique(base_names.begin(), base_names.end()), base_names.end());
    return file_ok;
}

namespace {

// The one temporary name of a target: ".<name>.quarn-save" beside it. A
// save killed at any moment leaves at most this one file, which the next
// save of the same target replaces.
std::string temporary_name_for(const std::string& target) {
    std::string directory, name;
    split_last(target, directory, name);
    return directory + "." + name + temporary_suffix;
}

// The name the copy of the old contents of a file written in place takes
// once it is complete and on disk: ".<name>.quarn-old". Found unlocked, it
// means a save in place was stopped part way, and the file may hold a part
// of the new contents.
std::string old_copy_name_for(const std::string& target) {
    std::string directory, name;
    split_last(target, directory, name);
    return directory + "." + name + old_copy_suffix;
}

bool same_inode(int fd, const std::string& path) {
    struct stat by_fd, by_name;
    return ::fstat(fd, &by_fd) == 0 && ::lstat(path.c_str(), &by_name) == 0 &&
           by_fd.st_dev == by_name.st_dev && by_fd.st_ino == by_name.st_ino;
}

// Removes a temporary file left by a save that did not finish. A save in
// progress holds a lock on its temporary file, so a locked one belongs to
// a QUARN still running and is left alone (false, errno EBUSY); so is
// anything under the name that is not a plain file.
bool remove_stale_temporary(const std::string& temp) {
    struct stat st;
    if (::lstat(temp.c_str(), &st) != 0) return errno == ENOENT;
    if (!S_ISREG(st.st_mode)) {
        errno = EEXIST;
        return false;
    }
    int fd = ::open(temp.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT;
    bool removed = false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        errno = EBUSY;
    } else if (same_inode(fd, temp)) {
        removed = ::unlink(temp.c_str()) == 0 || errno == ENOENT;
    } else {
        removed = true; // replaced meanwhile; the caller tries again
    }
    int saved = errno;
    ::close(fd);
    errno = saved;
    return removed;
}

// Creates the target's temporary file exclusively and locks it for the
// time of the save. Returns the descriptor, or -1 with errno set.
int create_temporary(const std::string& temp) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        int fd = sys_create(temp.c_str());
        if (fd < 0) {
            if (errno != EEXIST) return -1;
            if (!remove_stale_temporary(temp)) return -1;
            continue;
        }
        // Another save may have taken the name for itself between the
        // creation and the lock; the file is then no longer ours.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && same_inode(fd, temp)) return fd;
        ::close(fd);
    }
    errno = EBUSY;
    return -1;
}

bool write_all_to(int fd, const char* p, size_t size) {
    while (size > 0) {
        ssize_t n = sys_write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Copies the whole of `from` (from its start) to `to` at its start.
bool copy_contents(int from, int to, long long& copied) {
    copied = 0;
    if (::lseek(from, 0, SEEK_SET) < 0 || ::lseek(to, 0, SEEK_SET) < 0) return false;
    char chunk[16384];
    for (;;) {
        ssize_t n = sys_read(from, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        if (!write_all_to(to, chunk, static_cast<size_t>(n))) return false;
        copied += n;
    }
}

void close_quietly(int& fd) {
    if (fd >= 0) {
        int saved = errno;
        ::close(fd);
        errno = saved;
    }
    fd = -1;
}

// Flushes the directory of `path` to disk: false (errno set) when it could
// not be.
bool fsync_directory_of(const std::string& path) {
    std::string directory, name;
    split_last(path, directory, name);
    int dir_fd = ::open(directory_or_dot(directory).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd < 0) return false;
    bool flushed = sys_fsync(dir_fd) == 0;
    close_quietly(dir_fd);
    return flushed;
}

// A file with other hard links is written in place, so that every name of
// it shows the new contents (a rename would leave the other names on the
// old file). Its old contents are first copied into the temporary file and
// flushed; should the writing fail they are put back.
file_result begin_in_place(safe_write_handle& handle, int& error_number) {
    int target_fd = sys_open(handle.target.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (target_fd < 0) {
        error_number = errno;
        abandon_safe_write(handle);
        return file_open_failed;
    }
    long long old_size = 0;
    if (!copy_contents(target_fd, handle.lock_fd, old_size) || sys_fsync(handle.lock_fd) != 0 ||
        ::lseek(target_fd, 0, SEEK_SET) < 0) {
        error_number = errno;
        close_quietly(target_fd);
        abandon_safe_write(handle);
        return file_io_failed;
    }
    // The copy is complete and on disk: under its second name it tells a
    // later QUARN to put it back should this save be stopped part way.
    const std::string old_copy = old_copy_name_for(handle.target);
    if (sys_rename(handle.temp.c_str(), old_copy.c_str()) != 0) {
        error_number = errno;
        close_quietly(target_fd);
        abandon_safe_write(handle);
        return file_io_failed;
    }
    // Nothing has been written over the file yet, so a directory that
    // cannot be flushed (the new name might not survive a crash) stops the
    // save here.
    handle.temp = old_copy;
    if (!fsync_directory_of(handle.target)) {
        error_number = errno;
        close_quietly(target_fd);
        abandon_safe_write(handle);
        return file_io_failed;
    }
    handle.fd = target_fd;
    handle.old_size = old_size;
    handle.written = 0;
    return file_ok;
}

// Puts the old contents back into a file written in place. The copy in the
// temporary file is removed only once they are back on disk.
void restore_in_place(safe_write_handle& handle) {
    long long copied = 0;
    bool restored = handle.fd < 0 || // nothing was written over the file yet
                    (copy_contents(handle.lock_fd, handle.fd, copied) &&
                     ::ftruncate(handle.fd, static_cast<off_t>(handle.old_size)) == 0 &&
                     ::fsync(handle.fd) == 0);
    close_quietly(handle.fd);
    if (restored) ::unlink(handle.temp.c_str());
    close_quietly(handle.lock_fd);
    handle.temp.clear();
}

// Puts back the old contents of a file whose save in place was stopped
// part way (the process killed), from the copy kept under the old-copy
// name, and removes the copy. True when there was nothing to put back or it
// is back on disk; false with errno EBUSY when the copy belongs to a save
// still running, or the errno of the failing call.
bool put_back_interrupted_in_place(const std::string& target) {
    const std::string copy = old_copy_name_for(target);
    int copy_fd = ::open(copy.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // No copy, or a symbolic link under its name (ELOOP): QUARN never makes
    // one, so there is nothing to put back, as for anything else that is
    // not a plain file.
    if (copy_fd < 0) return errno == ENOENT || errno == ELOOP;
    bool done = true;
    struct stat st;
    if (::fstat(copy_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // Not a copy QUARN made: nothing to put back.
    } else if (::flock(copy_fd, LOCK_EX | LOCK_NB) != 0) {
        errno = EBUSY;
        done = false;
    } else if (same_inode(copy_fd, copy) && is_regular(target)) {
        int target_fd = ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
        long long copied = 0;
        done = target_fd >= 0 && copy_contents(copy_fd, target_fd, copied) &&
               ::ftruncate(target_fd, static_cast<off_t>(copied)) == 0 && ::fsync(target_fd) == 0;
        close_quietly(target_fd);
        if (done) ::unlink(copy.c_str());
    } else if (same_inode(copy_fd, copy) && is_missing(target)) {
        // The file was removed since: the copy becomes the file again. Left
        // where it was, it would be put back over whatever file is next
        // saved under the name.
        done = ::rename(copy.c_str(), target.c_str()) == 0;
        if (done) (void)fsync_directory_of(target);
    }
    close_quietly(copy_fd);
    return done;
}

// A failed step: its errno is the result, and the save is abandoned.
file_result give_up(safe_write_handle& handle, int& error_number) {
    error_number = errno;
    abandon_safe_write(handle);
    return file_io_failed;
}

} // namespace

file_result begin_safe_write(safe_write_handle& handle, const std::string& path,
                             int& error_number) {
    error_number = 0;
    handle = safe_write_handle{};
    handle.target = follow_links(resolve_existing_name(path));
    // A save in place killed part way is undone before the file is read
    // again as the old contents; one still running elsewhere keeps the file.
    if (!put_back_interrupted_in_place(handle.target)) {
        error_number = errno;
        return file_open_failed;
    }
    struct stat st;
    bool exists = ::stat(handle.target.c_str(), &st) == 0;
    if (exists) {
        if (!S_ISREG(st.st_mode)) {
            error_number = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
            return file_open_failed;
        }
        // A file the user may not write stays protected, as it was when
        // saves overwrote the file in place.
        if (::access(handle.target.c_str(), W_OK) != 0) {
            error_number = errno;
            return file_open_failed;
        }
        handle.mode = static_cast<unsigned>(st.st_mode) & 07777u;
        handle.in_place = st.st_nlink > 1;
    } else {
        handle.mode = default_new_file_mode();
    }
    std::string temp = temporary_name_for(handle.target);
    int fd = create_temporary(temp);
    if (fd < 0) {
        error_number = errno;
        return file_open_failed;
    }
    handle.temp = temp;
    if (handle.in_place) {
        handle.lock_fd = fd;
        return begin_in_place(handle, error_number);
    }
    // The replacement keeps the owner and group of the file it replaces
    // where the system allows it (root saving another user's file); failing
    // that, at least the group.
    if (exists && ::fchown(fd, st.st_uid, st.st_gid) != 0)
        (void)::fchown(fd, static_cast<uid_t>(-1), st.st_gid);
    handle.fd = fd;
    // A second descriptor on the same open file holds the lock, so that the
    // writing one can be closed (and its result checked) before the rename.
    handle.lock_fd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    return file_ok;
}

file_result safe_write_bytes(safe_write_handle& handle, const void* data, size_t size,
                             int& error_number) {
    if (!write_all_to(handle.fd, static_cast<const char*>(data), size)) {
        return give_up(handle, error_number);
    }
    handle.written += static_cast<long long>(size);
    return file_ok;
}

file_result finish_safe_write(safe_write_handle& handle, int& error_number) {
    if (handle.in_place) {
        if (::ftruncate(handle.fd, static_cast<off_t>(handle.written)) != 0 ||
            sys_fsync(handle.fd) != 0) {
            return give_up(handle, error_number);
        }
        int fd = handle.fd;
        handle.fd = -1;
        if (sys_close(fd) != 0) {
            // The contents were flushed; a failing close is still reported,
            // with the old contents put back through a new descriptor.
            int saved = errno;
            handle.fd = ::open(handle.target.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
            errno = saved;
            return give_up(handle, error_number);
        }
        ::unlink(handle.temp.c_str());
        handle.temp.clear();
        close_quietly(handle.lock_fd);
        (void)fsync_directory_of(handle.target);
        return file_ok;
    }
    // The permission bits are a courtesy: a failure to set them does not
    // stop the save.
    (void)::fchmod(handle.fd, static_cast<mode_t>(handle.mode));
    if (sys_fsync(handle.fd) != 0) {
        return give_up(handle, error_number);
    }
    int fd = handle.fd;
    handle.fd = -1;
    if (sys_close(fd) != 0) {
        return give_up(handle, error_number);
    }
    if (sys_rename(handle.temp.c_str(), handle.target.c_str()) != 0) {
        return give_up(handle, error_number);
    }
    handle.temp.clear();
    // The lock on the temporary file is held until it has become the
    // target, so that no other save takes it for a stale one meanwhile.
    close_quietly(handle.lock_fd);
    // Make the rename itself durable; the new file is in place either way,
    // so a failure here is not reported.
    (void)fsync_directory_of(handle.target);
    return file_ok;
}

void abandon_safe_write(safe_write_handle& handle) {
    if (handle.in_place) {
        if (!handle.temp.empty()) restore_in_place(handle);
        close_quietly(handle.fd);
        close_quietly(handle.lock_fd);
        return;
    }
    close_quietly(handle.fd);
    if (!handle.temp.empty()) {
        ::unlink(handle.temp.c_str());
        handle.temp.clear();
    }
    close_quietly(handle.lock_fd);
}

file_result write_file_safely(const std::string& path, const void* data, size_t size,
                              int& error_number) {
    safe_write_handle handle;
    file_result r = begin_safe_write(handle, path, error_number);
    if (r != file_ok) return r;
    r = safe_write_bytes(handle, data, size, error_number);
    if (r != file_ok) return r;
    return finish_safe_write(handle, error_number);
}

file_result append_file(const std::string& path, const void* data, size_t size,
                        int& error_number) {
    // The grown file is a crash-safe write of the old contents and the new
    // block: a failure, or the process killed at any moment, leaves the old
    // contents or the old contents and the whole block, never a part of it.
    safe_write_handle handle;
    file_result result = begin_safe_write(handle, path, error_number);
    if (result != file_ok) return result;
    if (handle.in_place) {
        // The file itself is written: the block goes after its contents.
        if (::lseek(handle.fd, static_cast<off_t>(handle.old_size), SEEK_SET) < 0)
            return give_up(handle, error_number);
        handle.written = handle.old_size;
    } else if (is_regular(handle.target)) {
        int old_fd = sys_open_to_extend(handle.target.c_str());
        if (old_fd < 0) {
            error_number = errno;
            abandon_safe_write(handle);
            return file_open_failed;
        }
        long long copied = 0;
        bool copied_all = copy_contents(old_fd, handle.fd, copied);
        close_quietly(old_fd);
        if (!copied_all) return give_up(handle, error_number);
        handle.written = copied;
    }
    result = safe_write_bytes(handle, data, size, error_number);
    if (result != file_ok) return result;
    return finish_safe_write(handle, error_number);
}

void inject_file_fault(file_call call, int error_number, int skip, int times) {
    fault& f = faults[static_cast<int>(call)];
    f.error_number = error_number;
    f.skip = skip;
    f.times = times;
}

void inject_short_writes(size_t at_most, int skip, int times) {
    short_writes = short_write{at_most, skip, times};
}

void set_file_call_hook(void (*hook)(file_call)) {
    call_hook = hook;
}

void clear_file_faults() {
    for (int k = 0; k < call_kinds; ++k) {
        faults[k] = fault{};
        call_counts[k] = 0;
    }
    short_writes = short_write{};
    call_hook = nullptr;
}

int file_call_count(file_call call) {
    return call_counts[static_cast<int>(call)];
}
