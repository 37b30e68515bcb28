#include "sched/outline_list.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "data/tables.h"
#include "sched/task_links.h"


namespace {

constexpr int32_t most_lines = 32767; // outline_count is 16-bit

bool same_key(const char* a, const char* b) {
    return std::memcmp(a, b, 10) == 0;
}

// Per rebuild scratch, kept to reuse its memory.
task_links scratch_links;
std::vector<outline_entry> scratch_lines;

void append(std::vector<outline_entry>& lines, outline_kind kind, int16_t index) {
    lines.push_back(outline_entry{kind, index});
}

void resource_outline(std::vector<outline_entry>& lines, const task_links& links) {
    for (int r = 0; r < resource_count; ++r) {
        append(lines, outline_kind::resource, static_cast<int16_t>(r));
        if (tasks_shown != -1) continue;
        for_each_task_of(links, r, [&](int16_t t) { append(lines, outline_kind::task, t); });
    }
}

// The resources under one project header, each followed by its tasks in
// the group; while tasks are shown a resource without any is left out,
// while they are hidden every resource is listed.
void project_group(std::vector<outline_entry>& lines, const task_links& links, int group) {
    if (tasks_shown != -1) {
        for (int r = 0; r < resource_count; ++r)
            append(lines, outline_kind::resource, static_cast<int16_t>(r));
        return;
    }
    int16_t shown = -1;
    for_each_linked(links, group, [&](int16_t r, int16_t t) {
        if (r != shown) append(lines, outline_kind::resource, r);
        shown = r;
        append(lines, outline_kind::task, t);
    });
}

void project_outline(std::vector<outline_entry>& lines, const task_links& links) {
    for (int p = 0; p < project_count; ++p) {
        append(lines, outline_kind::project, static_cast<int16_t>(p));
        project_group(lines, links, links.project_group[p]);
    }
    append(lines, outline_kind::project, all_other_project);
    project_group(lines, links, project_count);
}

int16_t nearest_above(int16_t line, outline_kind kind) {
    for (int l = line - 1; l >= 0; --l)
        if (outline_list[l].kind == kind) return outline_list[l].index;
    return -1;
}

} // namespace

void build_outline_list(bool keep_line) {
    gather_task_links(scratch_links);
    build_outline_list_from(scratch_links, keep_line);
}

void build_outline_list_from(const task_links& links, bool keep_line) {
    scratch_lines.clear();
    if (project_outline_mode == 1)
        project_outline(scratch_lines, links);
    else
        resource_outline(scratch_lines, links);
    if (static_cast<int32_t>(scratch_lines.size()) > most_lines) scratch_lines.resize(most_lines);

    // The lines that do not fit (only when memory is short) are left out.
    if (!reserve_outline_lines(static_cast<int32_t>(scratch_lines.size())) && outline_list != nullptr)
        scratch_lines.resize(static_cast<size_t>(std::min<int32_t>(
            outline_list_capacity(), static_cast<int32_t>(scratch_lines.size()))));
    if (outline_list == nullptr) {
        outline_count = 0;
        return;
    }
    const int32_t capacity = outline_list_capacity();
    for (int32_t i = 0; i < capacity; ++i)
        outline_list[i] = outline_entry{outline_kind::empty, 0};
    std::copy(scratch_lines.begin(), scratch_lines.end(), outline_list);
    outline_count = static_cast<int16_t>(scratch_lines.size());

    locate_current_line(keep_line);
    set_current_from_line();
    if (outline_current - outline_top > outline_rows - 1)
        outline_top = static_cast<int16_t>(outline_current - (outline_rows - 1));
    if (outline_current < outline_top) outline_top = outline_current;
}

void locate_current_line(bool keep_line) {
    if (outline_count == 0) return;
    if (outline_current > outline_count - 1)
        outline_current = static_cast<int16_t>(outline_count - 1);
    if (outline_current < 0) outline_current = 0;
    if (keep_line) {
        outline_current_kind = outline_list[outline_current].kind;
        return;
    }
    int16_t wanted;
    switch (outline_current_kind) {
    case outline_kind::project:
        wanted = current_project;
        break;
    case outline_kind::task:
        wanted = current_task;
        break;
    case outline_kind::resource:
        wanted = current_resource;
        break;
    default:
        return;
    }
    for (int l = 0; l < outline_count; ++l) {
        if (outline_list[l].kind == outline_current_kind && outline_list[l].index == wanted) {
            outline_current = static_cast<int16_t>(l);
            return;
        }
    }
}

void set_current_from_line() {
    if (outline_count == 0) return;
    current_project = current_resource = current_task = -1;
    const outline_entry line = outline_list[outline_current];
    if (project_outline_mode == 1) {
        if (line.kind == outline_kind::project) {
            current_project = line.index;
        } else if (line.kind == outline_kind::task) {
            current_task = line.index;
            current_resource = nearest_above(outline_current, outline_kind::resource);
            current_project = nearest_above(outline_current, outline_kind::project);
        } else if (line.kind == outline_kind::resource) {
            current_resource = line.index;
            current_project = nearest_above(outline_current, outline_kind::project);
        }
        return;
    }
    if (line.kind == outline_kind::task) {
        current_task = line.index;
        current_resource = nearest_above(outline_current, outline_kind::resource);
        const char* project = task_table[line.index].project;
        if (project[0] != '\0') {
            for (int p = 0; p < project_count; ++p) {
                if (same_key(project_table[p].label, project)) {
                    current_project = static_cast<int16_t>(p);
                    break;
                }
            }
        }
    } else if (line.kind == outline_kind::resource) {
        current_resource = line.index;
    }
}
