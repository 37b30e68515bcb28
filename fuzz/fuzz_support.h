// What every fuzz target shares: a scratch directory of its own process
// below the build tree (the data layer reads and writes files by name in
// the current directory), the working set allocated once, and a snapshot
// of everything a refused file must leave alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/records.h"

// Makes <build>/fuzz_tmp/<pid>, enters it and removes it when the process
// ends normally (a crashed run keeps it, for a look at its files).
void enter_scratch_directory();

// Allocates the tables and fills the working set with patterned records,
// so that a load which touches anything it should not shows.
void start_working_set();

void write_scratch_file(const char* name, std::string_view bytes);
std::string read_scratch_file(const char* name);

// Stops the run with a finding: the message goes to stderr and the process
// aborts, so that libFuzzer saves the input that broke the check.
[[noreturn]] void finding(const char* what);
inline void check(bool holds, const char* what) {
    if (!holds) finding(what);
}

// The records, counts and calendar of the working set, byte for byte. The
// copy's memory is kept from input to input: allocating the tables' worth
// for every input was most of a run's time.
class working_set_copy {
  public:
    void take();
    bool unchanged() const; // the working set is still what take() copied

  private:
    std::vector<char> bytes_;
};

// Reads the bytes as a task file through the data layer (by name, from the
// scratch directory); true when it loaded.
bool load_task_file_bytes(std::string_view bytes);
