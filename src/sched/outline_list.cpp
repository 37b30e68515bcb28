#include "sched/outline_list.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "data/tables.h"
#include "sched/lanes.h"
#include "sched/task_links.h"


namespace {

constexpr int32_t most_lines = 32767; // outline_count is 16-bit

bool same_key(const char* a, const char* b) {
    return std::memcmp(a, b, 10) == 0;
}

// Per rebuild scratch, kept to reuse its memory.
task_links scratch_links;
std::vector<outline_entry> scratch_lines;

// A task line for each of the tasks from `first` to `end`, written from
// `out` on; returns the end.
outline_entry* task_lines(outline_entry* out, const int16_t* first, const int16_t* end) {
    const auto n = static_cast<size_t>(end - first);
    size_t i = 0;
#ifdef QUARN_LANES
    // Eight lines at a time: each task beside the kind, the word pairs the
    // entries' layout in memory.
    static_assert(sizeof(outline_entry) == 4 && offsetof(outline_entry, kind) == 0 &&
                  offsetof(outline_entry, index) == 2);
    const __m128i kinds = _mm_set1_epi16(static_cast<int16_t>(outline_kind::task));
    for (; i + 8 <= n; i += 8) {
        const __m128i indices = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi16(kinds, indices));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 4),
                         _mm_unpackhi_epi16(kinds, indices));
    }
#endif
    for (; i < n; ++i)
        out[i] = {outline_kind::task, first[i]};
    return out + n;
}

// The lines of the outline, written from `out` on; returns the end. The
// caller makes room for lines_at_most() of them.
outline_entry* resource_outline(outline_entry* out, const task_links& links) {
    const bool with_tasks = tasks_shown == -1;
    const int16_t* const groups = links.resource_group.data();
    const int32_t* const starts = links.group_start.data();
    const int16_t* const tasks = links.tasks.data();
    for (int r = 0; r < resource_count; ++r) {
        *out++ = {outline_kind::resource, static_cast<int16_t>(r)};
        if (!with_tasks) continue;
        const int g = groups[r];
        out = task_lines(out, tasks + starts[g], tasks + starts[g + 1]);
    }
    return out;
}

// The resources under one project header, each followed by its tasks in
// the group; while tasks are shown a resource without any is left out,
// while they are hidden every resource is listed.
outline_entry* project_group(outline_entry* out, const task_links& links, int group) {
    if (tasks_shown != -1) {
        for (int r = 0; r < resource_count; ++r)
            *out++ = {outline_kind::resource, static_cast<int16_t>(r)};
        return out;
    }
    int16_t shown = -1;
    for_each_linked(links, group, [&](int16_t r, int16_t t) {
        if (r != shown) *out++ = {outline_kind::resource, r};
        shown = r;
        *out++ = {outline_kind::task, t};
    });
    return out;
}

outline_entry* project_outline(outline_entry* out, const task_links& links) {
    for (int p = 0; p < project_count; ++p) {
        *out++ = {outline_kind::project, static_cast<int16_t>(p)};
        out = project_group(out, links, links.project_group[static_cast<size_t>(p)]);
    }
    *out++ = {outline_kind::project, all_other_project};
    return project_group(out, links, project_count);
}

// The most lines the outline of the current mode can have: exact for the
// resource outline, and for the project outline a resource line at most
// before every task line (a group is listed under each project of its
// label).
size_t lines_at_most(const task_links& links) {
    const auto resources = static_cast<size_t>(resource_count);
    const auto headers = static_cast<size_t>(project_count) + 1;
    if (project_outline_mode == 1) {
        if (tasks_shown != -1) return headers * (1 + resources);
        const auto listed = [&](size_t g) {
            return static_cast<size_t>(links.linked_start[g + 1] - links.linked_start[g]);
        };
        size_t lines = headers + 2 * listed(static_cast<size_t>(project_count));
        for (size_t p = 0; p < static_cast<size_t>(project_count); ++p)
            lines += 2 * listed(static_cast<size_t>(links.project_group[p]));
        return lines;
    }
    size_t lines = resources;
    if (tasks_shown == -1)
        for (size_t r = 0; r < resources; ++r) {
            const auto g = static_cast<size_t>(links.resource_group[r]);
            lines += static_cast<size_t>(links.group_start[g + 1] - links.group_start[g]);
        }
    return lines;
}

outline_entry* write_outline(outline_entry* out, const task_links& links) {
    return project_outline_mode == 1 ? project_outline(out, links) : resource_outline(out, links);
}

} // namespace

void fill_outline_list(const task_links& links) {
    const size_t most = lines_at_most(links);
    int32_t count;
    if (outline_list != nullptr && most <= static_cast<size_t>(most_lines) &&
        static_cast<int32_t>(most) <= outline_list_capacity()) {
        // The usual case: the lines fit the list as it is.
        count = static_cast<int32_t>(write_outline(outline_list, links) - outline_list);
    } else {
        scratch_lines.resize(most);
        const auto written = write_outline(scratch_lines.data(), links) - scratch_lines.data();
        count = static_cast<int32_t>(std::min<ptrdiff_t>(written, most_lines));
        // The lines that do not fit (only when memory is short) are left out.
        if (!reserve_outline_lines(count) && outline_list != nullptr)
            count = std::min(outline_list_capacity(), count);
        if (outline_list == nullptr) {
            outline_count = 0;
            return;
        }
        std::copy(scratch_lines.begin(), scratch_lines.begin() + count, outline_list);
    }
    std::fill(outline_list + count, outline_list + outline_list_capacity(),
              outline_entry{outline_kind::empty, 0});
    outline_count = static_cast<int16_t>(count);
}

namespace {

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
    fill_outline_list(links);
    if (outline_list == nullptr) return;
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
