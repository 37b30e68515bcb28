#include "platform/disk_identity.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"

namespace {

constexpr uint64_t fnv_offset = 14695981039346656037ull;
constexpr uint64_t fnv_prime = 1099511628211ull;

uint64_t hash_more(uint64_t hash, const unsigned char* bytes, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= fnv_prime;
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
    return hash_more(fnv_offset, static_cast<const unsigned char*>(data), size);
}

disk_identity identity_of_descriptor(int fd) {
    disk_identity identity;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return identity;
    take_metadata(st, identity);
    uint64_t hash = fnv_offset;
    unsigned char buffer[16384];
    off_t at = 0;
    for (;;) {
        ssize_t got = ::pread(fd, buffer, sizeof buffer, at);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return disk_identity{};
        if (got == 0) break;
        hash = hash_more(hash, buffer, static_cast<size_t>(got));
        at += got;
    }
    // The size the hash covers, should the file have grown meanwhile.
    identity.size = static_cast<int64_t>(at);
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
