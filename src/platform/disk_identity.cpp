#include "platform/disk_identity.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"

namespace {

constexpr uint64_t hash_start = 14695981039346656037ull;
constexpr uint64_t hash_multiplier = 0x9E3779B97F4A7C15ull;

// Eight bytes at a time (a task file is read whole at every load and save,
// so a byte at a time showed in the time of quarn --calc), the tail a byte
// at a time. Blocks are hashed in the order of the file, so the result does
// not depend on how the reads divide it as long as each block but the last
// is a multiple of eight bytes long.
uint64_t hash_more(uint64_t hash, const unsigned char* bytes, size_t size) {
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        hash = (hash ^ word) * hash_multiplier;
        hash ^= hash >> 29;
    }
    for (; i < size; ++i) {
        hash = (hash ^ bytes[i]) * hash_multiplier;
        hash ^= hash >> 29;
    }
    return hash;
}

void take_metadata(const struct stat& st, disk_identity& identity) {
    identity.device = static_cast<uint64_t>(st.st_dev);
    identity.inode = static_cast<uint64_t>(st.st_ino);
    identity.size = static_cast<int64_t>(st.st_size);
    identity.mtime_ns = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

} // namespace

uint64_t bytes_hash(const void* data, size_t size) {
    return hash_more(hash_start, static_cast<const unsigned char*>(data), size);
}

disk_identity identity_of_descriptor(int fd) {
    disk_identity identity;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return identity;
    take_metadata(st, identity);
    uint64_t hash = hash_start;
    unsigned char buffer[16384];
    off_t at = 0;
    // A task file is at most a few hundred kilobytes; of anything far
    // larger (named like a task file by mistake) only the start is read,
    // and its size and time stand for the rest.
    constexpr off_t hash_limit = off_t{64} << 20;
    for (bool ended = false; !ended && at < hash_limit;) {
        // Each block is filled whole before it is hashed (see hash_more).
        size_t filled = 0;
        while (filled < sizeof buffer) {
            ssize_t got = ::pread(fd, buffer + filled, sizeof buffer - filled, at);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return disk_identity{};
            if (got == 0) {
                ended = true;
                break;
            }
            filled += static_cast<size_t>(got);
            at += got;
        }
        hash = hash_more(hash, buffer, filled);
    }
    // The size as read, should the file have grown meanwhile.
    if (at < hash_limit) identity.size = static_cast<int64_t>(at);
    identity.hash = hash;
    identity.known = true;
    return identity;
}

disk_identity identity_of_path(const std::string& path) {
    std::string name = resolve_existing_name(path);
    int fd;
    do
        fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return {};
    disk_identity identity = identity_of_descriptor(fd);
    ::close(fd);
    return identity;
}

bool same_contents(const disk_identity& a, const disk_identity& b) {
    return a.known == b.known && (!a.known || (a.size == b.size && a.hash == b.hash));
}

bool same_metadata(const disk_identity& a, const disk_identity& b) {
    return a.known == b.known && a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.mtime_ns == b.mtime_ns;
}
