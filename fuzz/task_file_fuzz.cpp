// Task files through the data layer alone. A refused or unreadable file
// leaves the records, counts and calendar byte for byte as they were; a
// loaded file saves back as its canonical bytes (the counts as "%3.3d",
// then the description, calendar and records exactly as read), and loading
// those bytes again saves them again unchanged.
#include <cstdint>
#include <string>
#include <string_view>

#include "data/tables.h"
#include "data/task_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enter_scratch_directory();
    start_working_set();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // Now and then a fresh patterned working set, so that refusals are
    // checked against full tables and not only against the last file.
    if (size > 0 && data[0] == '#') start_working_set();

    static working_set_copy before;
    before.take();
    if (!load_task_file_bytes(input)) {
        check(before.unchanged(), "a refused task file changed the working set");
        return 0;
    }
    check(project_count <= project_capacity && resource_count <= resource_capacity &&
              task_count <= task_capacity,
          "a loaded task file holds more records than the tables");

    const std::string saved = task_file_image();
    task_file_counts counts;
    check(read_task_file_counts(input, counts), "a loaded task file has unreadable counts");
    const std::string_view records = std::string_view(saved).substr(9);
    check(input.substr(counts.description_at, records.size()) == records,
          "a loaded task file does not save back as the bytes it was read from");

    check(load_task_file_bytes(saved), "a saved task file does not load again");
    check(task_file_image() == saved, "load, save, load, save does not give the same bytes");
    return 0;
}
