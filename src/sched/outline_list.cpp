#include "sched/outline_list.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "data/tables.h"
#include "platform/memory.h"
#include "sched/task_links.h"

int16_t outline_current = 0;
int16_t outline_top = 0;
int16_t outline_count = 0;
int16_t outline_current_kind = kind_empty;
int16_t outline_top_kind = kind_empty;
int16_t outline_offset = 0;
int16_t project_outline_mode = 0;
int16_t tasks_shown = -1;

namespace {

constexpr int32_t most_lines = 32767; // outline_count is 16-bit

// A block of our own once an outline has needed more lines than the
// start-up allocation holds. The start-up block stays with whoever
// allocated it (the tables, or a test's own storage) and is freed by them.
outline_entry* grown_block = nullptr;
int32_t grown_size = 0;

int32_t startup_capacity() {
    return task_capacity + resource_capacity + project_capacity;
}

// Makes the list hold at least `needed` entries; false when no memory.
bool reserve_lines(int32_t needed) {
    if (outline_list != nullptr && needed <= outline_list_capacity()) return true;
    const int32_t size = std::max(needed, startup_capacity());
    auto* block =
        static_cast<outline_entry*>(table_calloc(static_cast<size_t>(size), sizeof(outline_entry)));
    if (block == nullptr) return false;
    if (outline_list == grown_block) table_free(grown_block);
    outline_list = grown_block = block;
    grown_size = size;
    return true;
}

bool same_key(const char* a, const char* b) {
    return std::memcmp(a, b, 10) == 0;
}

// Per rebuild scratch, kept to reuse its memory.
task_links scratch_links;
std::vector<outline_entry> scratch_lines;

void append(std::vector<outline_entry>& lines, int16_t kind, int16_t index) {
    lines.push_back(outline_entry{kind, index});
}

void resource_outline(std::vector<outline_entry>& lines, const task_links& links) {
    for (int r = 0; r < resource_count; ++r) {
        append(lines, kind_resource, static_cast<int16_t>(r));
        if (tasks_shown != -1) continue;
        for_each_task_of(links, r, [&](int16_t t) { append(lines, kind_task, t); });
    }
}

// The resources under one project header, each followed by its tasks in
// the group; while tasks are shown a resource without any is left out,
// while they are hidden every resource is listed.
void project_group(std::vector<outline_entry>& lines, const task_links& links, int group) {
    if (tasks_shown != -1) {
        for (int r = 0; r < resource_count; ++r)
            append(lines, kind_resource, static_cast<int16_t>(r));
        return;
    }
    int16_t shown = -1;
    for_each_linked(links, group, [&](int16_t r, int16_t t) {
        if (r != shown) append(lines, kind_resource, r);
        shown = r;
        append(lines, kind_task, t);
    });
}

void project_outline(std::vector<outline_entry>& lines, const task_links& links) {
    for (int p = 0; p < project_count; ++p) {
        append(lines, kind_project, static_cast<int16_t>(p));
        project_group(lines, links, links.project_group[p]);
    }
    append(lines, kind_project, all_other_project);
    project_group(lines, links, project_count);
}

int16_t nearest_above(int16_t line, int16_t kind) {
    for (int l = line - 1; l >= 0; --l)
        if (outline_list[l].kind == kind) return outline_list[l].index;
    return -1;
}

} // namespace

void free_grown_outline_list() {
    if (grown_block == nullptr) return;
    if (outline_list == grown_block) outline_list = nullptr;
    table_free(grown_block);
    grown_block = nullptr;
    grown_size = 0;
}

int32_t outline_list_capacity() {
    if (grown_block != nullptr && outline_list == grown_block) return grown_size;
    return startup_capacity();
}

void build_outline_list(bool keep_line) {
    gather_task_links(scratch_links);
    scratch_lines.clear();
    if (project_outline_mode == 1)
        project_outline(scratch_lines, scratch_links);
    else
        resource_outline(scratch_lines, scratch_links);
    if (static_cast<int32_t>(scratch_lines.size()) > most_lines) scratch_lines.resize(most_lines);

    // The lines that do not fit (only when memory is short) are left out.
    if (!reserve_lines(static_cast<int32_t>(scratch_lines.size())) && outline_list != nullptr)
        scratch_lines.resize(static_cast<size_t>(std::min<int32_t>(
            outline_list_capacity(), static_cast<int32_t>(scratch_lines.size()))));
    if (outline_list == nullptr) {
        outline_count = 0;
        return;
    }
    const int32_t capacity = outline_list_capacity();
    for (int32_t i = 0; i < capacity; ++i)
        outline_list[i] = outline_entry{kind_empty, 0};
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
    case kind_project:
        wanted = current_project;
        break;
    case kind_task:
        wanted = current_task;
        break;
    case kind_resource:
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
        if (line.kind == kind_project) {
            current_project = line.index;
        } else if (line.kind == kind_task) {
            current_task = line.index;
            current_resource = nearest_above(outline_current, kind_resource);
            current_project = nearest_above(outline_current, kind_project);
        } else if (line.kind == kind_resource) {
            current_resource = line.index;
            current_project = nearest_above(outline_current, kind_project);
        }
        return;
    }
    if (line.kind == kind_task) {
        current_task = line.index;
        current_resource = nearest_above(outline_current, kind_resource);
        const char* project = task_table[line.index].project;
        if (project[0] != '\0') {
            for (int p = 0; p < project_count; ++p) {
                if (same_key(project_table[p].label, project)) {
                    current_project = static_cast<int16_t>(p);
                    break;
                }
            }
        }
    } else if (line.kind == kind_resource) {
        current_resource = line.index;
    }
}
