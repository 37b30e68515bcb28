#include "sched/task_links.h"

#include <cstdint>
#include <cstring>

#include "data/tables.h"
#include "sched/label_hash.h"

namespace {

// An open-addressing table from a 10-byte label to the first record that
// holds it, at most half full.
class label_index {
  public:
    void reset(int count) {
        size_t size = 64;
        while (size < static_cast<size_t>(count) * 2 + 1)
            size *= 2;
        slots_.assign(size, -1);
    }

    // Returns the first index stored under `key`, or stores `index` under
    // it and returns that.
    int16_t first_with(const char* key, int16_t index, const char* (*label_of)(int16_t)) {
        for (size_t h = hash(key);; h = (h + 1) & (slots_.size() - 1)) {
            const int16_t at = slots_[h];
            if (at < 0) {
                slots_[h] = index;
                return index;
            }
            if (std::memcmp(label_of(at), key, 10) == 0) return at;
        }
    }
    int16_t find(const char* key, const char* (*label_of)(int16_t)) const {
        const int16_t* const slots = slots_.data();
        const size_t mask = slots_.size() - 1;
        for (size_t h = hash(key);; h = (h + 1) & mask) {
            const int16_t at = slots[h];
            if (at < 0) return -1;
            if (std::memcmp(label_of(at), key, 10) == 0) return at;
        }
    }

  private:
    size_t hash(const char* key) const {
        return label_hash(key) & (slots_.size() - 1);
    }
    std::vector<int16_t> slots_;
};

const char* resource_label(int16_t r) {
    return resource_table[r].label;
}
const char* project_label(int16_t p) {
    return project_table[p].label;
}

label_index resources_by_label;
label_index projects_by_label;
std::vector<int32_t> fill_at;
std::vector<uint8_t> no_project;
struct group_link {
    int16_t group, resource, task;
};
std::vector<group_link> outline_links;

} // namespace

void gather_task_links(task_links& links, const int16_t* known_resource) {
    const int nr = resource_count, np = project_count, nt = task_count;

    resources_by_label.reset(nr);
    links.resource_group.resize(nr);
    for (int r = 0; r < nr; ++r)
        links.resource_group[r] = resources_by_label.first_with(
            resource_table[r].label, static_cast<int16_t>(r), resource_label);

    projects_by_label.reset(np);
    links.project_group.resize(np);
    for (int p = 0; p < np; ++p)
        links.project_group[p] = projects_by_label.first_with(
            project_table[p].label, static_cast<int16_t>(p), project_label);

    // The resource group of each task (-1 none), then a counting sort that
    // keeps table order within each group.
    std::vector<int16_t>& owner = links.task_project; // used as scratch first
    owner.resize(nt);
    links.group_start.assign(nr + 1, 0);
    for (int t = 0; t < nt; ++t) {
        owner[t] = known_resource && known_resource[t] != unknown_resource
                       ? known_resource[t]
                       : resources_by_label.find(task_table[t].resource, resource_label);
        if (owner[t] >= 0) ++links.group_start[owner[t] + 1];
    }
    for (int g = 0; g < nr; ++g)
        links.group_start[g + 1] += links.group_start[g];
    links.tasks.resize(links.group_start[nr]);
    fill_at.assign(links.group_start.begin(), links.group_start.begin() + nr);
    for (int t = 0; t < nt; ++t)
        if (owner[t] >= 0) links.tasks[fill_at[owner[t]]++] = static_cast<int16_t>(t);

    // Per task its project group, and whether it has no project (first
    // byte NUL), read while its record is at hand.
    no_project.resize(static_cast<size_t>(nt));
    for (int t = 0; t < nt; ++t) {
        owner[t] = projects_by_label.find(task_table[t].project, project_label);
        no_project[static_cast<size_t>(t)] = task_table[t].project[0] == '\0';
    }

    // The links in outline order, walked once, then sorted by project
    // group with a counting sort, which keeps that order within a group.
    size_t visits = 0; // each task once per resource of its group, at most two links each
    for (int r = 0; r < nr; ++r) {
        const int g = links.resource_group[r];
        visits += static_cast<size_t>(links.group_start[g + 1] - links.group_start[g]);
    }
    if (outline_links.size() < 2 * visits) outline_links.resize(2 * visits);
    group_link* const first = outline_links.data();
    group_link* last = first;
    const int16_t* const project_of = owner.data();
    const uint8_t* const without_project = no_project.data();
    for (int r = 0; r < nr; ++r) {
        for_each_task_of(links, r, [&](int16_t t) {
            const auto resource = static_cast<int16_t>(r);
            if (project_of[t] >= 0) *last++ = {project_of[t], resource, t};
            if (without_project[t]) *last++ = {static_cast<int16_t>(np), resource, t};
        });
    }
    links.linked_start.assign(np + 2, 0);
    for (const group_link* l = first; l != last; ++l)
        ++links.linked_start[l->group + 1];
    for (int g = 0; g <= np; ++g)
        links.linked_start[g + 1] += links.linked_start[g];
    links.linked.resize(links.linked_start[np + 1]);
    fill_at.assign(links.linked_start.begin(), links.linked_start.begin() + np + 1);
    for (const group_link* l = first; l != last; ++l)
        links.linked[fill_at[l->group]++] = {l->resource, l->task};
}

void gather_task_projects(task_links& links) {
    const int np = project_count, nt = task_count;
    projects_by_label.reset(np);
    links.project_group.resize(np);
    for (int p = 0; p < np; ++p)
        links.project_group[p] = projects_by_label.first_with(
            project_table[p].label, static_cast<int16_t>(p), project_label);
    links.task_project.resize(nt);
    for (int t = 0; t < nt; ++t)
        links.task_project[t] = projects_by_label.find(task_table[t].project, project_label);
}
