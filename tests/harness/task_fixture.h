// Building small task files for tests, byte by byte from the file layout:
// three "%3.3d" counts, the 40-byte description, the 531-byte calendar, then
// the projects, resources and tasks.
#pragma once

#include <string>
#include <vector>

#include "data/records.h"

struct task_fixture {
    std::string description = "TEST FILE";
    settings_rec calendar{};
    std::vector<project_rec> projects;
    std::vector<resource_rec> resources;
    std::vector<task_rec> tasks;

    task_fixture(); // Monday-Friday, 8.00 hours, no holidays

    resource_rec& add_resource(const char* label, const char* name, const char* start_mmddyy,
                               const char* rate = " 1000");
    project_rec& add_project(const char* label, const char* description,
                             const char* commit_mmddyy = "");
    task_rec& add_task(const char* resource, const char* label, const char* description,
                       const char* est_hours = "   800", const char* project = "");

    std::string bytes() const;
};

// Resources A (tasks A1 A2), B (none), C (C1): the resource outline is A,
// A1, A2, B, C, C1 (the file the outline editing and commit tests use).
task_fixture resources_a_b_c();
