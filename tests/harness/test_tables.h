// The working-set tables for tests, in storage the test owns: empty, zeroed
// tables of the given capacities and an outline list with room for all their
// lines. The program's allocation (and its memory seam) is not involved, so
// tests of any layer can use them; when the object ends, the table pointers
// go back to null (and a block the outline list grew into is freed).
#pragma once

#include <vector>

#include "data/records.h"
#include "data/tables.h"

class test_tables {
  public:
    explicit test_tables(int tasks = 500, int resources = 50, int projects = 100);
    ~test_tables();
    test_tables(const test_tables&) = delete;
    test_tables& operator=(const test_tables&) = delete;

    // Fresh empty tables of these capacities, the counts zero and no record
    // current.
    void reset(int tasks, int resources, int projects);

  private:
    std::vector<task_rec> tasks_;
    std::vector<resource_rec> resources_;
    std::vector<project_rec> projects_;
    std::vector<outline_entry> lines_;
};
