/*
 * Fingerprints a regular file by its metadata from fstat and a 64-bit hash of its content. The
 * metadata step comes first; the finishing step then takes a hasher that may already hold the
 * leading bytes and reads on from there. Whole-file callers chain both with an empty hasher. A
 * failed open, stat or read yields an identity whose known flag is false instead of raising an
 * error.
 */
#include "platform/disk_identity.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"

namespace {

constexpr uint64_t hash_start = 14695981039346656037ull;
constexpr uint64_t hash_multiplier = 0x9E3779B97F4A7C15ull;

uint64_t mix(uint64_t hash, uint64_t word) {
    hash = (hash ^ word) * hash_multiplier;
    return hash ^ (hash >> 29);
}

void take_metadata(const struct stat& st, disk_identity& identity) {
    identity.device = static_cast<uint64_t>(st.st_dev);
    identity.inode = static_cast<uint64_t>(st.st_ino);
    identity.size = static_cast<int64_t>(st.st_size);
    identity.mtime_seconds = static_cast<int64_t>(st.st_mtim.tv_sec);
    identity.mtime_nanoseconds = static_cast<int64_t>(st.st_mtim.tv_nsec);
}

} // namespace

content_hasher::content_hasher()
    : lane_{hash_start, hash_start ^ 1, hash_start ^ 2, hash_start ^ 3} {}

// Four independent lanes of eight bytes, so that the multiplications
// overlap instead of waiting on each other; bytes that do not fill a
// 32-byte block wait for the next piece.
void content_hasher::add(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    length_ += size;
    // Complete a block left over from an earlier call first, so block boundaries depend on the
    // stream and not on the pieces. With 20 bytes pending and 50 arriving, 12 fill the block, 32
    // are hashed straight from the input and 6 are kept.
    if (pending_size_ > 0) {
        const size_t taken = std::min(size, sizeof pending_ - pending_size_);
        std::memcpy(pending_ + pending_size_, bytes, taken);
        pending_size_ += taken;
        bytes += taken;
        size -= taken;
        // Going on here would reset pending_size_ to 0 below and lose the bytes just stored.
        if (pending_size_ < sizeof pending_) return;
        add_block(pending_);
        pending_size_ = 0;
    }
    for (; size >= sizeof pending_; bytes += sizeof pending_, size -= sizeof pending_)
        add_block(bytes);
    std::memcpy(pending_, bytes, size);
    pending_size_ = size;
}

void content_hasher::add_block(const unsigned char* block) {
    uint64_t words[4];
    std::memcpy(words, block, sizeof words);
    for (int k = 0; k < 4; ++k) lane_[k] = mix(lane_[k], words[k]);
}

uint64_t content_hasher::result() const {
    // Works on a local copy, so more bytes may be added afterwards. The length goes in first, then
    // the unfinished block byte by byte, then the lanes in fixed order.
    uint64_t hash = mix(hash_start, length_);
    for (size_t i = 0; i < pending_size_; ++i) hash = mix(hash, pending_[i]);
    for (uint64_t lane : lane_) hash = mix(hash, lane);
    return hash;
}

uint64_t bytes_hash(const void* data, size_t size) {
    content_hasher hasher;
    hasher.add(data, size);
    return hasher.result();
}

disk_identity identity_of_descriptor(int fd) {
    return finish_identity(fd, metadata_of_descriptor(fd), content_hasher{});
}

disk_identity metadata_of_descriptor(int fd) {
    disk_identity identity;
    struct stat st {};
    // Directories, pipes and devices stay unknown, just like a failed fstat.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return identity;
    take_metadata(st, identity);
    identity.known = true;
    return identity;
}

disk_identity finish_identity(int fd, disk_identity identity, content_hasher hasher) {
    if (!identity.known) return identity;
    unsigned char buffer[16384];
    // The hasher must have been fed exactly the first length() bytes of this file, since reading
    // resumes at that offset.
    auto at = static_cast<off_t>(hasher.length());
    // A task file is at most a few hundred kilobytes; of anything far
    // larger (named like a task file by mistake) only the start is read,
    // and its size and time stand for the rest.
    constexpr off_t hash_limit = off_t{64} << 20;
    while (at < hash_limit) {
        ssize_t got = ::pread(fd, buffer, sizeof buffer, at);
        if (got < 0 && errno == EINTR) continue;
        // A read error drops the metadata too, so a partial hash is never returned as known.
        if (got < 0) return disk_identity{};
        if (got == 0) break;
        hasher.add(buffer, static_cast<size_t>(got));
        at += got;
    }
    // The size as read, should the file have grown meanwhile.
    if (at < hash_limit) identity.size = static_cast<int64_t>(at);
    identity.hash = hasher.result();
    identity.known = true;
    return identity;
}

disk_identity identity_of_path(const std::string& path) {
    std::string name = resolve_existing_name(path);
    int fd;
    // O_NONBLOCK keeps the open from hanging on a FIFO without a writer; the regular-file test
    // then rejects it.
    do
        fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return {};
    disk_identity identity = identity_of_descriptor(fd);
    ::close(fd);
    return identity;
}

bool same_contents(const disk_identity& a, const disk_identity& b) {
    // Two unknown identities count as equal, so a file absent both times is unchanged.
    return a.known == b.known && (!a.known || (a.size == b.size && a.hash == b.hash));
}

bool same_metadata(const disk_identity& a, const disk_identity& b) {
    // The hash is left out, so this also works on metadata whose bytes have not been hashed yet.
    return a.known == b.known && a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.mtime_seconds == b.mtime_seconds && a.mtime_nanoseconds == b.mtime_nanoseconds;
}
