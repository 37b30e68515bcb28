/*
 * Gives the fuzz targets a directory per process, a patterned working set and a byte comparison
 * over it. enter_scratch_directory() comes first, because the file helpers use bare names that
 * resolve against the current directory. start_working_set() then provides the tables that
 * working_set_copy walks through for_each_part(). Trouble in the harness and a failed check both
 * end in finding(), which aborts.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/fields.h"
#include "data/tables.h"
#include "data/task_file.h"

namespace fs = std::filesystem;

namespace {

std::string scratch_path;

void remove_scratch_directory() {
    if (scratch_path.empty()) return;
    std::error_code ignored;
    // Steps out to the parent before deleting, so the current directory is not the one being
    // removed. The error codes keep these calls from throwing on a file error; an exception
    // leaving an atexit handler would terminate the process.
    fs::current_path(fs::path(scratch_path).parent_path(), ignored);
    fs::remove_all(scratch_path, ignored);
}

template <typename R> void pattern(R& r, int seed) {
    auto* p = reinterpret_cast<unsigned char*>(&r);
    // Neighbouring bytes differ and the seed shifts the start: seed 10 begins at 310 % 251 = 59,
    // seed 11 at 341 % 251 = 90.
    for (size_t i = 0; i < sizeof r; ++i)
        p[i] = static_cast<unsigned char>((static_cast<size_t>(seed) * 31 + i) % 251);
}

} // namespace

void enter_scratch_directory() {
    scratch_path = std::string(QUARN_FUZZ_TMP) + "/" + std::to_string(getpid());
    fs::create_directories(scratch_path);
    fs::current_path(scratch_path);
    std::atexit(remove_scratch_directory);
}

void start_working_set() {
    // Allocation happens only while there is no task table; a later call refills the same memory.
    if (task_table == nullptr && allocate_tables() != nullptr) finding("tables could not be allocated");
    project_count = 2;
    resource_count = 3;
    task_count = 4;
    // The loops run to the capacities, not the counts, so a stray write into a slot beyond the
    // records in use shows too.
    for (int i = 0; i < project_capacity; ++i)
        pattern(project_table[i], 10 + i);
    for (int i = 0; i < resource_capacity; ++i)
        pattern(resource_table[i], 200 + i);
    for (int i = 0; i < task_capacity; ++i)
        pattern(task_table[i], 300 + i);
    pattern(file_settings, 5);
    set_text_field(file_identity.file_description, "Fuzz working set");
}

void write_scratch_file(const char* name, std::string_view bytes) {
    // A fresh file rather than a truncated one: ext4 writes a file out to
    // disk when it is closed after being truncated, which cost more than
    // everything else an input does.
    ::unlink(name);
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) finding("the scratch file could not be written");
}

std::string read_scratch_file(const char* name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void finding(const char* what) {
    std::fprintf(stderr, "==FUZZ FINDING== %s\n", what);
    std::abort();
}

namespace {

// Calls `part` with each piece of the working set a refused file must
// leave alone.
template <typename F> void for_each_part(F&& part) {
    // take() and unchanged() both depend on this order and these sizes, as the copy is one run of
    // bytes with no marks between the parts.
    part(task_table, sizeof(task_rec) * static_cast<size_t>(task_capacity));
    part(resource_table, sizeof(resource_rec) * static_cast<size_t>(resource_capacity));
    part(project_table, sizeof(project_rec) * static_cast<size_t>(project_capacity));
    part(&project_count, sizeof project_count);
    part(&resource_count, sizeof resource_count);
    part(&task_count, sizeof task_count);
    part(&file_settings, sizeof file_settings);
    part(&conflicts_present, sizeof conflicts_present);
}

} // namespace

void working_set_copy::take() {
    bytes_.clear();
    for_each_part([this](const void* p, size_t n) {
        const char* c = static_cast<const char*>(p);
        bytes_.insert(bytes_.end(), c, c + n);
    });
}

bool working_set_copy::unchanged() const {
    size_t at = 0;
    bool same = true;
    for_each_part([&](const void* p, size_t n) {
        // The size test stands before memcmp, so a copy that is too short counts as changed and is
        // not read past its end.
        same = same && at + n <= bytes_.size() && std::memcmp(bytes_.data() + at, p, n) == 0;
        at += n;
    });
    return same && at == bytes_.size();
}

bool load_task_file_bytes(std::string_view bytes) {
    write_scratch_file("FUZZ.TSK", bytes);
    // load_task_file() takes no name, so the path has to be set first. A refusal of this fixed
    // name stops the run, while a refused load is an ordinary false.
    if (!normalise_task_path_from("FUZZ").ok()) finding("the scratch task file name was refused");
    return load_task_file().ok();
}
