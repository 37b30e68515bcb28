// The task-file tests' working set: every byte of two projects, three
// resources and four tasks patterned, a snapshot of what a refused load must
// leave alone, and the file's name.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "data/fields.h"
#include "data/task_file.h"
#include "file_fixture.h"


// Fills every byte of a record with a pattern that differs per record, so
// that a misplaced or mixed-up record shows.
template <typename R> void fill_record(R& r, int seed) {
    auto* p = reinterpret_cast<unsigned char*>(&r);
    for (size_t i = 0; i < sizeof r; ++i)
        p[i] = static_cast<unsigned char>((seed * 31 + i) % 251);
}

// A snapshot of everything a refused load must leave alone.
struct working_set {
    std::vector<char> tables;
    int16_t counts[3];
    settings_rec settings;
    int16_t conflicts;

    static working_set take() {
        working_set w;
        auto add = [&w](const void* p, size_t n) {
            const char* c = static_cast<const char*>(p);
            w.tables.insert(w.tables.end(), c, c + n);
        };
        add(task_table, sizeof(task_rec) * 500);
        add(resource_table, sizeof(resource_rec) * 50);
        add(project_table, sizeof(project_rec) * 100);
        w.counts[0] = project_count;
        w.counts[1] = resource_count;
        w.counts[2] = task_count;
        w.settings = file_settings;
        w.conflicts = conflicts_present;
        return w;
    }
    bool operator==(const working_set& o) const {
        return tables == o.tables && std::memcmp(counts, o.counts, sizeof counts) == 0 &&
               std::memcmp(&settings, &o.settings, sizeof settings) == 0 &&
               conflicts == o.conflicts;
    }
};

class TaskFile : public file_fixture {
  protected:
    // Two projects, three resources and four tasks, every byte patterned.
    void make_working_set() {
        project_count = 2;
        resource_count = 3;
        task_count = 4;
        for (int i = 0; i < project_count; ++i)
            fill_record(project_table[i], 10 + i);
        for (int i = 0; i < resource_count; ++i)
            fill_record(resource_table[i], 20 + i);
        for (int i = 0; i < task_count; ++i) {
            fill_record(task_table[i], 30 + i);
            set_flag_word(task_table[i].priority_conflict, 0);
            set_flag_word(task_table[i].commit_conflict, 0);
        }
        fill_record(file_settings, 5);
        set_text_field(file_identity.file_description, "Roll-out plan");
        name_file("PLAN");
    }

    void name_file(const char* base) {
        // The test directory is too long a path for the 40-character field;
        // it is the current directory, so the name alone finds it.
        ASSERT_TRUE(normalise_task_path_from(base).ok());
    }

    std::string plan_path() const { return dir + "/PLAN.TSK"; }
};
