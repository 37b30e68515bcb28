// What the benchmarks share: the records of a working set at full capacity
// and a scratch directory of their own.
#pragma once

#include <filesystem>
#include <string>
#include <unistd.h>

#include "data/fields.h"
#include "data/tables.h"

// Fills tables allocated for 500 tasks, 50 resources and 100 projects:
// every task is 12.5 hours for resource t % 50 and project t % 100.
inline void fill_full_capacity_records() {
    project_count = 100;
    resource_count = 50;
    task_count = 500;
    for (int p = 0; p < 100; ++p) {
        set_text_field(project_table[p].label, ("P" + std::to_string(p)).c_str());
        set_text_field(project_table[p].description, "A project of the benchmark");
    }
    for (int r = 0; r < 50; ++r) {
        set_text_field(resource_table[r].label, ("R" + std::to_string(r)).c_str());
        set_text_field(resource_table[r].name, "A resource of the benchmark");
    }
    for (int t = 0; t < 500; ++t) {
        task_rec& task = task_table[t];
        set_text_field(task.label, ("T" + std::to_string(t)).c_str());
        set_text_field(task.description, "A task of the benchmark");
        set_text_field(task.resource, ("R" + std::to_string(t % 50)).c_str());
        set_text_field(task.project, ("P" + std::to_string(t % 100)).c_str());
        write_decimal_field(task.est_working_hours, 2, 12.5);
        set_flag_word(task.priority_conflict, 0);
        set_flag_word(task.commit_conflict, 0);
    }
}

// A directory of this process's own under the system's temporary one, the
// current directory while it lives, removed with everything in it after.
struct scratch_directory {
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::path dir;
    explicit scratch_directory(const std::string& name)
        : dir(std::filesystem::temp_directory_path() / (name + "." + std::to_string(getpid()))) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
    }
    ~scratch_directory() {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(dir);
    }
};
