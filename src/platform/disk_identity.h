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
    int64_t mtime_ns = 0;
    uint64_t hash = 0;
};

// A 64-bit hash of a block of bytes (a multiply-and-shift mix, eight bytes
// at a time): it tells one file's bytes from another's, it is not meant to
// resist a deliberate collision.
uint64_t bytes_hash(const void* data, size_t size);

// The identity of the file at `path` (found ignoring case, as a load finds
// it). `known` stays false when it does not exist or cannot be read.
disk_identity identity_of_path(const std::string& path);

// The identity of an open file, read through its descriptor from the start
// without moving the descriptor's offset.
disk_identity identity_of_descriptor(int fd);

// Whether the bytes differ: a different size or hash. A file rewritten
// with the same bytes (a checkout, a touch) has not changed for the user.
bool same_contents(const disk_identity& a, const disk_identity& b);
// Whether every part, device, inode, size and time included, is the same:
// then the bytes need not be read again to know they are the same.
bool same_metadata(const disk_identity& a, const disk_identity& b);
