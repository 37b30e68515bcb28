/*
 * Points the program's global table pointers at zeroed vectors that the object owns, and sets them
 * back to null when it ends. The constructor goes through reset, which may be called again for
 * fresh tables.
 */
#include "harness/test_tables.h"

test_tables::test_tables(int tasks, int resources, int projects) {
    reset(tasks, resources, projects);
}

test_tables::~test_tables() {
    // An outline that outgrew the test's list moved into a block of the
    // program's own.
    free_grown_outline_list();
    task_table = nullptr;
    resource_table = nullptr;
    project_table = nullptr;
    outline_list = nullptr;
}

void test_tables::reset(int tasks, int resources, int projects) {
    // Comes before outline_list is pointed elsewhere, after which a grown block could no longer be
    // reached through it.
    free_grown_outline_list();
    tasks_.assign(static_cast<size_t>(tasks), task_rec{});
    resources_.assign(static_cast<size_t>(resources), resource_rec{});
    projects_.assign(static_cast<size_t>(projects), project_rec{});
    lines_.assign(static_cast<size_t>(tasks + resources + projects), outline_entry{});
    task_table = tasks_.data();
    resource_table = resources_.data();
    project_table = projects_.data();
    outline_list = lines_.data();
    task_capacity = tasks;
    resource_capacity = resources;
    project_capacity = projects;
    reset_working_set();
}
