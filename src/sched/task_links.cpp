#include "sched/task_links.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "data/tables.h"
#include "sched/label_hash.h"

namespace {

// An open-addressing table from a 10-byte label to the first record that
// holds it, at most a quarter full: a lookup then seldom goes past its
// first slot, so that the processor guesses its end right (a table half
// full sent about a quarter of the lookups on, each a guess gone wrong).
// Each slot keeps the label's bytes, so a probe never goes back to the
// records; only the indices are cleared.
class label_index {
  public:
    void reset(int count) {
        size_t size = 64;
        while (size < static_cast<size_t>(count) * 4 + 1)
            size *= 2;
        if (index_.size() != size) {
            index_.resize(size);
            heads_.resize(size);
            tails_.resize(size);
        }
        std::memset(index_.data(), 0xFF, size * sizeof index_[0]); // every index -1
        mask_ = size - 1;
    }

    // Returns the first index stored under `key`, or stores `index` under
    // it and returns that.
    int16_t first_with(const char* key, int16_t index) {
        const label_words w = words_of(key);
        for (size_t h = label_hash(key) & mask_;; h = (h + 1) & mask_) {
            if (index_[h] < 0) {
                index_[h] = index;
                heads_[h] = w.head;
                tails_[h] = w.tail;
                return index;
            }
            if (heads_[h] == w.head && tails_[h] == w.tail) return index_[h];
        }
    }
    int16_t find(const char* key) const {
        const label_words w = words_of(key);
        const int16_t* const index = index_.data();
        const uint64_t* const heads = heads_.data();
        const uint16_t* const tails = tails_.data();
        for (size_t h = label_hash(key) & mask_;; h = (h + 1) & mask_) {
            if (index[h] < 0) return -1;
            if (heads[h] == w.head && tails[h] == w.tail) return index[h];
        }
    }

  private:
    std::vector<int16_t> index_;
    std::vector<uint64_t> heads_;
    std::vector<uint16_t> tails_;
    size_t mask_ = 0;
};

label_index resources_by_label;
label_index projects_by_label;
// Per resource group: how many resources share its label, each of which
// lists the group's tasks.
std::vector<int32_t> listings;
std::vector<int16_t> owner;
std::vector<int16_t> no_project;
std::vector<int32_t> fill_at;

// The group of each record: the first record with the same label. Returns
// whether any label starts with a NUL.
template <class Record>
bool group_labels(label_index& index, std::vector<int16_t>& group, const Record* records,
                  int count) {
    index.reset(count);
    group.resize(static_cast<size_t>(count));
    bool nul_first = false;
    for (int i = 0; i < count; ++i) {
        group[static_cast<size_t>(i)] = index.first_with(records[i].label, static_cast<int16_t>(i));
        nul_first = nul_first || records[i].label[0] == '\0';
    }
    return nul_first;
}

// Turns counts kept at [g + 1] into the first place of each group, and
// copies those places to fill_at for the placing that follows.
void count_to_starts(std::vector<int32_t>& start, int groups) {
    for (int g = 0; g < groups; ++g)
        start[static_cast<size_t>(g) + 1] += start[static_cast<size_t>(g)];
    fill_at.assign(start.begin(), start.begin() + groups);
}

} // namespace

namespace {

// Per resource group g, at [g + 2], how many tasks it has; at [1] the tasks
// of no resource, at [0] those whose resource is still to be looked up.
std::vector<int32_t> resource_counts;

// Each task's resource group, -1 none, counted: those `known` holds (when
// given, without a copy), or else looked up into `owner`. Returns the
// groups of the tasks.
const int16_t* resources_of_tasks(const int16_t* known, size_t n_tasks, int nr) {
    resource_counts.assign(static_cast<size_t>(nr) + 2, 0);
    int32_t* const counts = resource_counts.data() + 2; // [unknown_resource .. nr)
    if (known) {
#pragma GCC unroll 4
        for (size_t t = 0; t < n_tasks; ++t)
            ++counts[known[t]];
        if (counts[unknown_resource] == 0) return known;
        std::fill(resource_counts.begin(), resource_counts.end(), 0);
    }
    owner.resize(n_tasks);
    int16_t* const resource_of = owner.data();
    const task_rec* const tasks = task_table;
    for (size_t t = 0; t < n_tasks; ++t) {
        int16_t r = known ? known[t] : unknown_resource;
        if (r == unknown_resource) r = resources_by_label.find(tasks[t].resource);
        resource_of[t] = r;
        ++counts[r];
    }
    return resource_of;
}

// Everything but the outline's links, which are counted for when
// `with_linked`.
template <bool with_linked>
void gather_groups(task_links& links, const int16_t* known_resource) {
    const int nr = resource_count, np = project_count, nt = task_count;
    const auto n_tasks = static_cast<size_t>(nt);

    group_labels(resources_by_label, links.resource_group, resource_table, nr);
    const bool nul_first_project =
        group_labels(projects_by_label, links.project_group, project_table, np);
    if constexpr (with_linked) {
        listings.assign(static_cast<size_t>(nr), 0);
        for (int r = 0; r < nr; ++r)
            ++listings[static_cast<size_t>(links.resource_group[static_cast<size_t>(r)])];
    }

    // Each task's resource group (-1 none) and project group (-1 none), and
    // whether it has no project (first byte NUL), counted for both sorts
    // below; a task is linked once for each resource that lists it. Two
    // walks over the tasks, each with few enough values to keep them all in
    // registers.
    no_project.resize(n_tasks);
    links.task_project.resize(n_tasks);
    links.group_start.resize(static_cast<size_t>(nr) + 1); // written from the counts below
    if constexpr (with_linked)
        links.linked_start.assign(static_cast<size_t>(np) + 2, 0);
    else
        links.linked_start.clear();
    const task_rec* const tasks = task_table;
    const int16_t* const resource_of = resources_of_tasks(known_resource, n_tasks, nr);

    // Tasks often follow one another with the same project: its lookup is
    // then the last one's. A task without a project belongs to no project
    // unless a project's label starts with a NUL too: only then is it
    // looked up.
    int32_t* const by_project = links.linked_start.data();
    const int32_t* const listed = listings.data();
    int16_t* const project_of = links.task_project.data();
    int16_t* const without = no_project.data();
    label_words last_project{};
    int16_t last_found = -1;
    if (n_tasks > 0) {
        last_project = words_of(tasks[0].project);
        last_found = projects_by_label.find(tasks[0].project);
    }
    for (size_t t = 0; t < n_tasks; ++t) {
        const label_words project = words_of(tasks[t].project);
        const bool none = (project.head & 0xFF) == 0;
        if (!(project == last_project)) {
            last_found =
                none && !nul_first_project ? int16_t{-1} : projects_by_label.find(tasks[t].project);
            last_project = project;
        }
        project_of[t] = last_found;
        if constexpr (with_linked) {
            without[t] = none ? 1 : 0;
            const int16_t r = resource_of[t];
            if (r < 0) continue;
            const int32_t times = listed[r];
            if (last_found >= 0) by_project[last_found + 1] += times;
            if (none) by_project[np + 1] += times;
        }
    }

    // The tasks of each resource group in table order. Those of no resource
    // are placed after the groups, as if in one more group before the
    // first, and then cut off: the placing needs no test.
    int32_t* const starts = links.group_start.data();
    const int32_t* const counts = resource_counts.data() + 2;
    starts[0] = 0;
    const int32_t of_no_resource = counts[-1];
    for (int g = 0; g < nr; ++g)
        starts[g + 1] = starts[g] + counts[g];
    const int32_t listed_tasks = starts[nr];
    fill_at.resize(static_cast<size_t>(nr) + 1);
    int32_t* const next_of_resource = fill_at.data() + 1; // [-1] for no resource
    next_of_resource[-1] = listed_tasks;
    std::copy(starts, starts + nr, next_of_resource);
    links.tasks.resize(static_cast<size_t>(listed_tasks + of_no_resource));
    int16_t* const grouped = links.tasks.data();
#pragma GCC unroll 4
    for (size_t t = 0; t < n_tasks; ++t)
        grouped[next_of_resource[resource_of[t]]++] = static_cast<int16_t>(t);
    links.tasks.resize(static_cast<size_t>(listed_tasks));
}

} // namespace

void gather_task_groups(task_links& links, const int16_t* known_resource) {
    gather_groups<false>(links, known_resource);
}

void gather_task_links(task_links& links, const int16_t* known_resource) {
    gather_groups<true>(links, known_resource);
    const int nr = resource_count, np = project_count;
    const int16_t* const project_of = links.task_project.data();
    const int16_t* const without = no_project.data();

    // The links in outline order (each resource in table order, its tasks
    // in table order), each placed straight into its project group.
    count_to_starts(links.linked_start, np + 1);
    links.linked.resize(static_cast<size_t>(links.linked_start[static_cast<size_t>(np) + 1]));
    task_links::resource_task* const linked = links.linked.data();
    int32_t* const place = fill_at.data();
    for (int r = 0; r < nr; ++r) {
        const auto resource = static_cast<int16_t>(r);
        for_each_task_of(links, r, [&](int16_t t) {
            if (project_of[t] >= 0) linked[place[project_of[t]]++] = {resource, t};
            if (without[t]) linked[place[np]++] = {resource, t};
        });
    }
}

void gather_task_projects(task_links& links) {
    const int nt = task_count;
    group_labels(projects_by_label, links.project_group, project_table, project_count);
    links.task_project.resize(static_cast<size_t>(nt));
    for (int t = 0; t < nt; ++t)
        links.task_project[static_cast<size_t>(t)] = projects_by_label.find(task_table[t].project);
}
