#include "sched/task_links.h"

#include <cstring>

#include "data/tables.h"

namespace {
bool same_key(const char* a, const char* b) {
    return std::memcmp(a, b, 10) == 0;
}
} // namespace

void gather_task_links(task_links& links) {
    const int nr = resource_count, np = project_count, nt = task_count;

    links.resource_group.assign(nr, 0);
    for (int r = 0; r < nr; ++r) {
        int g = r;
        for (int q = 0; q < r; ++q) {
            if (links.resource_group[q] == q &&
                same_key(resource_table[q].label, resource_table[r].label)) {
                g = q;
                break;
            }
        }
        links.resource_group[r] = static_cast<int16_t>(g);
    }

    links.project_group.assign(np, 0);
    for (int p = 0; p < np; ++p) {
        int g = p;
        for (int q = 0; q < p; ++q) {
            if (links.project_group[q] == q &&
                same_key(project_table[q].label, project_table[p].label)) {
                g = q;
                break;
            }
        }
        links.project_group[p] = static_cast<int16_t>(g);
    }

    // The resource group of each task (-1 none), then a counting sort that
    // keeps table order within each group.
    std::vector<int16_t>& owner = links.task_project; // borrowed as scratch first
    owner.assign(nt, -1);
    links.group_start.assign(nr + 1, 0);
    for (int t = 0; t < nt; ++t) {
        for (int r = 0; r < nr; ++r) {
            if (same_key(task_table[t].resource, resource_table[r].label)) {
                owner[t] = links.resource_group[r];
                ++links.group_start[owner[t] + 1];
                break;
            }
        }
    }
    for (int g = 0; g < nr; ++g)
        links.group_start[g + 1] += links.group_start[g];
    links.tasks.assign(links.group_start[nr], 0);
    std::vector<int32_t> fill(links.group_start.begin(), links.group_start.begin() + nr);
    for (int t = 0; t < nt; ++t)
        if (owner[t] >= 0) links.tasks[fill[owner[t]]++] = static_cast<int16_t>(t);

    for (int t = 0; t < nt; ++t) {
        owner[t] = -1;
        for (int p = 0; p < np; ++p) {
            if (same_key(task_table[t].project, project_table[p].label)) {
                owner[t] = static_cast<int16_t>(p);
                break;
            }
        }
    }
}
