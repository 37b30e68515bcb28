// Which tasks belong to which resource and which project, worked out in one
// pass over the tables, so that the outline list and the project roll-up do
// not compare every task with every resource and every project. Labels are
// compared over all 10 bytes, as the outline and the roll-up compare them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct task_links {
    // Per resource: the first resource with the same label (itself when its
    // label is unique), which keys the task groups below.
    std::vector<int16_t> resource_group;
    // Tasks of each resource group in table order: those of group g are
    // tasks[group_start[g] .. group_start[g + 1] - 1].
    std::vector<int32_t> group_start;
    std::vector<int16_t> tasks;
    // Per task: the first project whose label equals the task's project,
    // -1 when none does.
    std::vector<int16_t> task_project;
    // Per project: the first project with the same label.
    std::vector<int16_t> project_group;
    // The tasks linked to each project group, as the project outline lists
    // them: for each resource in table order, its tasks in table order.
    // Group g (a project_group value) is linked[linked_start[g] ..
    // linked_start[g + 1] - 1]; group project_count holds the tasks without
    // a project (first byte NUL), the "All other" group.
    struct resource_task {
        int16_t resource;
        int16_t task;
    };
    std::vector<int32_t> linked_start;
    std::vector<resource_task> linked;
};

// Fills `links` from the current tables. `known_resource`, when given,
// holds per task the first resource whose label equals the task's resource
// over all 10 bytes (-1 none), or unknown_resource where it must be looked up.
constexpr int16_t unknown_resource = -2;
void gather_task_links(task_links& links, const int16_t* known_resource = nullptr);

// The same without the outline's links (linked_start and linked left
// empty): all a Calc needs while the resource outline is shown.
void gather_task_groups(task_links& links, const int16_t* known_resource);

// Fills only project_group and task_project, all the conflict check needs.
void gather_task_projects(task_links& links);

// Calls f(task index) for every task of resource r, in table order.
// The bounds are taken first: what f writes may be taken for the links.
template <class F> void for_each_task_of(const task_links& links, int r, F f) {
    const int g = links.resource_group[static_cast<size_t>(r)];
    const int16_t* const tasks = links.tasks.data();
    const int16_t* const end = tasks + links.group_start[static_cast<size_t>(g) + 1];
    for (const int16_t* t = tasks + links.group_start[static_cast<size_t>(g)]; t != end; ++t)
        f(*t);
}

// Calls f(resource index, task index) for every task of project group g
// (project_count for the tasks without a project), in outline order.
template <class F> void for_each_linked(const task_links& links, int g, F f) {
    const task_links::resource_task* const linked = links.linked.data();
    const task_links::resource_task* const end =
        linked + links.linked_start[static_cast<size_t>(g) + 1];
    for (const auto* l = linked + links.linked_start[static_cast<size_t>(g)]; l != end; ++l)
        f(l->resource, l->task);
}
