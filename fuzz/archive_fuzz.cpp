// Archive appends on records of any content: every line has its fixed
// length, ends with CR LF and holds no NUL; the archive grows by exactly
// that line, with what was in it before untouched; the records are not
// changed by being archived.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "data/archive_file.h"
#include "data/tables.h"
#include "data/task_file.h"
#include "fuzz_support.h"

namespace {

template <typename R> size_t fill_from(R& r, const uint8_t* data, size_t size, size_t at) {
    std::memset(&r, 0, sizeof r);
    const size_t n = at < size ? std::min(sizeof r, size - at) : 0;
    if (n > 0) std::memcpy(&r, data + at, n);
    return at + n;
}

void check_line(const std::string& line, int size, const char* what) {
    check(static_cast<int>(line.size()) == size, what);
    check(line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0, what);
    check(line.find('\0') == std::string::npos, what);
}

int appends = 0;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enter_scratch_directory();
    start_working_set();
    if (!normalise_task_path_from("ARCHIVE").ok()) finding("the archive's task file name was refused");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The first byte picks the highlighted resource and project as the
    // outline can leave them: none, the record, or the "All other" group.
    const int16_t current_choices[] = {-1, 0, all_other_project};
    current_resource = current_choices[data[0] % 3];
    current_project = current_choices[(data[0] / 3) % 3];
    size_t at = 1;
    at = fill_from(task_table[0], data, size, at);
    at = fill_from(resource_table[0], data, size, at);
    (void)fill_from(project_table[0], data, size, at);
    task_count = resource_count = project_count = 1;

    // The archive starts again now and then, so that it stays small.
    if (++appends % 256 == 0) write_scratch_file("ARCHIVE.RCV", "");
    const std::string before = read_scratch_file("ARCHIVE.RCV");
    static working_set_copy records;
    records.take();

    const std::string task_line = task_archive_record(0);
    check_line(task_line, task_archive_record_size, "a task's archive line is malformed");
    const std::string project_line = project_archive_record(0);
    check_line(project_line, project_archive_record_size, "a project's archive line is malformed");

    check(archive_task(0).ok(), "a task could not be archived");
    check(archive_project(0).ok(), "a project could not be archived");
    check(read_scratch_file("ARCHIVE.RCV") == before + task_line + project_line,
          "the archive is not its old content followed by the two lines");
    check(records.unchanged(), "archiving changed the records");
    return 0;
}
