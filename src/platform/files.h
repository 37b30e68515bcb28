// The file system as QUARN uses it: opening an existing file ignoring the
// case of its name, listing "*.TSK" and "*.DRV", and the crash-safe write
// that replaces a file only once its new contents are safely on disk. Every
// system call goes through a seam through which tests make a chosen call
// fail with a chosen errno.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Outcome of a file operation: whether it failed while opening (or
// creating) the file, or later while reading or writing it.
enum [[nodiscard]] file_result : int {
    file_ok = 0,
    file_open_failed = 1,
    file_io_failed = 2,
};

// The hard-error code of a failed call's errno: 0 write protected, 2 drive
// not ready, 7 unknown media type, 12 general failure; -1 for every other
// errno, which is an ordinary failure of the operation.
int hard_error_code(int error_number);

// The process's current directory ("." when it cannot be read).
std::string current_directory();

// The name to open for `path`: the path itself when that exists, else a
// file in the same directory whose name equals the last part of the path
// ignoring letter case (the first such name in byte order), else the path
// unchanged.
std::string resolve_existing_name(const std::string& path);

// Reads at most `limit` bytes of an existing regular file (found ignoring
// case) into `bytes`. On failure `error_number` holds the errno.
file_result read_file(const std::string& path, std::string& bytes, size_t limit, int& error_number);

// An existing regular file (found ignoring case) read piece by piece
// straight into the caller's memory: open_for_reading opens it (its size at
// that moment in `size`), read_from reads until `size` bytes have arrived or
// the file ends (`got` says how many), and the reader closes the file when
// it ends. On failure `error_number` holds the errno. A save in place of the
// file that was killed part way is undone before it is read (see the
// crash-safe write below), as by read_file.
struct file_reader {
    int fd = -1;
    size_t size = 0;
    file_reader() = default;
    file_reader(const file_reader&) = delete;
    file_reader& operator=(const file_reader&) = delete;
    ~file_reader();
};
file_result open_for_reading(const std::string& path, file_reader& reader, int& error_number);
file_result read_from(file_reader& reader, void* into, size_t size, size_t& got,
                      int& error_number);
void close_reading(file_reader& reader);

// Lists the regular files of `directory` ("" for the current directory)
// whose extension (after the last '.') equals `extension` ignoring case.
// Each name is reduced to its part before the first '.', cut to 8
// characters; names with an empty base are skipped. The result is sorted in
// byte order without duplicates.
file_result list_directory(const std::string& directory, const char* extension,
                           std::vector<std::string>& base_names, int& error_number);

// The crash-safe write. begin_safe_write creates the target's temporary file
// beside it (a symbolic link is followed to its target; an existing file
// with the name in another letter case is the target); safe_write_bytes
// writes to it; finish_safe_write flushes it to disk, gives it the old
// file's permission bits (its owner and group where the system allows) and
// renames it over the target. Until the rename the old file is untouched; a
// failure at any step removes the temporary file.
//
// Each target has one temporary name, "." + name + temporary_suffix, created
// exclusively and locked while the save runs: a save killed at any moment
// leaves at most that one file, and the next save of the target removes it
// (one still locked belongs to a save in progress and is left alone).
//
// A target with other hard links is written in place instead, so that all
// its names keep showing one file: its old contents are first copied into
// the temporary file and flushed, the new contents are written over the
// file and flushed, and the copy is removed. A failure puts the old
// contents back.
//
// Once the copy of the old contents is complete and flushed it is renamed
// "." + name + old_copy_suffix. A save in place killed while writing can
// leave a part of the new contents in the file; the next open of the file
// for reading or writing finds that copy unlocked, puts the old contents
// back and removes it, so QUARN always reads the old or the new file (a
// file removed since gets the copy back under its name).
constexpr const char temporary_suffix[] = ".quarn-save";
constexpr const char old_copy_suffix[] = ".quarn-old";
struct safe_write_handle {
    int fd = -1;      // what the bytes are written to
    int lock_fd = -1; // holds the temporary file's lock (in place: its copy of the old contents)
    std::string target;
    std::string temp;
    unsigned mode = 0;
    bool in_place = false;
    long long old_size = 0; // in place: the length of the old contents
    long long written = 0;
};
file_result begin_safe_write(safe_write_handle& handle, const std::string& path, int& error_number);
file_result safe_write_bytes(safe_write_handle& handle, const void* data, size_t size,
                             int& error_number);
file_result finish_safe_write(safe_write_handle& handle, int& error_number);
void abandon_safe_write(safe_write_handle& handle);

// All of the above for one block of bytes.
file_result write_file_safely(const std::string& path, const void* data, size_t size,
                              int& error_number);

// Adds one block of bytes to the end of `path` (found ignoring case; created
// when missing), for logs that only ever grow. The grown file is written as
// the crash-safe write above writes a file: the old contents and the block
// go to the temporary file, which then replaces the old one (a file with
// other hard links gets the block written in place after its contents). A
// failure, or the process killed at any moment, leaves the old contents or
// the old contents and the whole block, never a part of the block.
file_result append_file(const std::string& path, const void* data, size_t size,
                        int& error_number);

// Test seam -----------------------------------------------------------------
//
// Every call of the seam that a signal interrupts (EINTR, injected or not)
// is made again, and the operation goes on; an interrupted close counts as
// done, since the descriptor is released all the same and the data was
// flushed before it.

enum class file_call : int {
    open,   // opening an existing file for reading
    create, // creating the temporary file of a safe write
    read,
    write,
    fsync, // of the temporary file, then of its directory
    close,
    rename,
    opendir, // listing or searching a directory
    readdir,
    append, // opening the existing file an append extends, to copy it
    count_
};

// The next `skip` calls of that kind succeed, then `times` calls fail with
// `error_number` (times -1: every later call fails; not for EINTR, which
// would have the call made again for ever).
void inject_file_fault(file_call call, int error_number, int skip = 0, int times = 1);
void clear_file_faults();

// The next `skip` write calls write all they are given, then `times` calls
// (-1: every later one) write at most `at_most` bytes, as a full pipe, a
// signal or a quota can make write() do.
void inject_short_writes(size_t at_most, int skip = 0, int times = -1);

// Called before every file call of the seam (tests that end the process at
// a chosen call, as a kill would). Null for none; cleared by
// clear_file_faults().
void set_file_call_hook(void (*hook)(file_call));

// How many calls of that kind were made since the last clear_file_faults().
int file_call_count(file_call call);
