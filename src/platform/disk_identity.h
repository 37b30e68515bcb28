// What a file on disk is at one moment: the device and inode it lives on,
// its size and modification time, and a hash of its bytes. Kept when a task
// file is loaded or saved, so that a save can tell when another program has
// written the file since.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct disk_identity {
    bool known = false; // false: the file did not exist (or could not be read)
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    // The modification time, kept as the system gives it: in nanoseconds
    // alone it would overflow for a time after 2262.
    int64_t mtime_seconds = 0;
    int64_t mtime_nanoseconds = 0;
    uint64_t hash = 0;
};

// A 64-bit hash of bytes handed over in pieces of any size (a
// multiply-and-shift mix): the same bytes give the same hash however they
// are divided. It tells one file's bytes from another's; it is not meant to
// resist a deliberate collision.
class content_hasher {
public:
    content_hasher();
    void add(const void* data, size_t size);
    uint64_t result() const;
    uint64_t length() const { return length_; }

private:
    void add_block(const unsigned char* block);
    uint64_t lane_[4];
    unsigned char pending_[32] = {};
    size_t pending_size_ = 0;
    uint64_t length_ = 0;
};

uint64_t bytes_hash(const void* data, size_t size);

// The identity of the file at `path` (found ignoring case, as a load finds
// it). `known` stays false when it does not exist or cannot be read.
disk_identity identity_of_path(const std::string& path);

// The identity of an open file, read through its descriptor from the start
// without moving the descriptor's offset.
disk_identity identity_of_descriptor(int fd);
// The same in two steps, for a load that hashes the bytes as it reads
// them: the metadata taken when the file is opened (before any byte is
// read, so that a write meanwhile shows as a change), then the identity
// finished with the bytes hashed so far; only the rest of the file, if
// any, is read again.
disk_identity metadata_of_descriptor(int fd);
disk_identity finish_identity(int fd, disk_identity metadata, content_hasher hasher);

// Whether the bytes differ: a different size or hash. A file rewritten
// with the same bytes (a checkout, a touch) has not changed for the user.
bool same_contents(const disk_identity& a, const disk_identity& b);
// Whether every part, device, inode, size and time included, is the same:
// then the bytes need not be read again to know they are the same.
bool same_metadata(const disk_identity& a, const disk_identity& b);
