// The report generator on a loaded task file of any content, with any
// print options (they come from a driver file, which is as untrusted as
// the task file). The report counts its lines truly (one line feed each),
// stays within a size its records can account for, and leaves the records
// and the user's outline as they were.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "data/tables.h"
#include "fuzz_support.h"
#include "print/report.h"
#include "sched/outline_list.h"

namespace {

// The head of an input: how to print, then the print options; the task
// file follows.
struct report_head {
    uint8_t kind;
    uint8_t device;
    uint8_t which;
    uint8_t outline;
    print_options options;
};
static_assert(sizeof(report_head) == 4 + sizeof(print_options));

struct outline_snapshot {
    std::vector<int> values;
    static outline_snapshot take() {
        outline_snapshot s;
        for (int i = 0; i < outline_count; ++i) {
            s.values.push_back(static_cast<int>(outline_list[i].kind));
            s.values.push_back(outline_list[i].index);
        }
        for (int v : {static_cast<int>(outline_count), static_cast<int>(outline_current),
                      static_cast<int>(outline_top), static_cast<int>(outline_current_kind),
                      static_cast<int>(project_outline_mode), static_cast<int>(tasks_shown)})
            s.values.push_back(v);
        // The current records follow the highlighted line; an empty
        // outline has none, and the rebuild after the report then leaves
        // them as the report's own outline set them.
        if (outline_count > 0)
            for (int v : {static_cast<int>(current_task), static_cast<int>(current_resource),
                          static_cast<int>(current_project)})
                s.values.push_back(v);
        return s;
    }
    bool operator==(const outline_snapshot&) const = default;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enter_scratch_directory();
    start_working_set();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < sizeof(report_head)) return 0;
    report_head head;
    std::memcpy(&head, data, sizeof head);
    const std::string_view file(reinterpret_cast<const char*>(data) + sizeof head, size - sizeof head);
    if (!load_task_file_bytes(file)) return 0;

    project_outline_mode = head.outline & 1;
    tasks_shown = (head.outline & 2) != 0 ? 0 : -1;
    build_outline_list();

    report_request request;
    request.kind = static_cast<report_type>(head.kind % 3);
    request.device = static_cast<report_device>(head.device % 4);
    request.resource = static_cast<int16_t>(head.which % (resource_count + 1));
    request.project = static_cast<int16_t>(head.which % (project_count + 1));

    static working_set_copy records;
    records.take();
    const outline_snapshot outline = outline_snapshot::take();
    std::string out;
    const int32_t lines = generate_report(request, head.options, out);
    // Every line ends with a line feed; the records' own text is copied as
    // it is, so a file whose fields hold line feeds adds more of them.
    const auto feeds = std::count(out.begin(), out.end(), '\n');
    const bool feeds_in_input = std::memchr(data, '\n', size) != nullptr;
    check(feeds_in_input ? lines <= feeds : lines == feeds, "the report miscounted its lines");
    // Every record gives a line or two of at most a few hundred bytes; the
    // page furniture (titles, headings, blank lines to the page end) adds
    // at most a page's worth per record line.
    const size_t records_shown = static_cast<size_t>(task_count + resource_count + project_count) + 1;
    check(out.size() <= records_shown * 2 * 100 * 400 + 100000, "the report grew beyond its records");
    check(records.unchanged(), "making a report changed the records");
    check(outline_snapshot::take() == outline, "making a report changed the user's outline");
    return 0;
}
