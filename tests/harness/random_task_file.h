// Random task files for the key fuzzer and the fuzz seeds: a handful of
// projects, resources and tasks with the odd contents a file can hold
// (working_set_generator), tasks that name resources and projects which
// are not there, and dates around the tests' frozen today (December 2026).
#pragma once

#include "harness/task_fixture.h"

// The same seed gives the same file. `odd` is the percent of dates and
// numbers that are blank, empty or impossible.
task_fixture random_task_file(unsigned seed, int odd = 3);
