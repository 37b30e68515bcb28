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
enum file_result : int {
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

// Lists the regular files of `directory` ("" for the current directory)
// whose extension (after the last '.') equals `extension` ignoring case.
// Each name is reduced to its part before the first '.', cut to 8
// characters; names with an empty base are skipped. The result is sorted in
// byte order without duplicates.
file_result list_directory(const std::string& directory, const char* extension,
                           std::vector<std::string>& base_names, int& error_number);

// The crash-safe write. begin_safe_write creates a temporary file beside the
// target (a symbolic link is followed to its target; an existing file with
// the name in another letter case is the target); safe_write_bytes writes to
// it; finish_safe_write flushes it to disk, gives it the old file's
// permission bits and renames it over the target. Until the rename the old
// file is untouched; a failure at any step removes the temporary file.
struct safe_write_handle {
    int fd = -1;
    std::string target;
    std::string temp;
    unsigned mode = 0;
};
file_result begin_safe_write(safe_write_handle& handle, const std::string& path, int& error_number);
file_result safe_write_bytes(safe_write_handle& handle, const void* data, size_t size,
                             int& error_number);
file_result finish_safe_write(safe_write_handle& handle, int& error_number);
void abandon_safe_write(safe_write_handle& handle);

// All of the above for one block of bytes.
file_result write_file_safely(const std::string& path, const void* data, size_t size,
                              int& error_number);

// Test seam -----------------------------------------------------------------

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
    count_
};

// The next `skip` calls of that kind succeed, then `times` calls fail with
// `error_number` (times -1: every later call fails).
void inject_file_fault(file_call call, int error_number, int skip = 0, int times = 1);
void clear_file_faults();

// How many calls of that kind were made since the last clear_file_faults().
int file_call_count(file_call call);
