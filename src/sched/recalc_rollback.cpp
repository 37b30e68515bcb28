/*
 * The constructor copies the used front part of each table into vectors, and restore writes those
 * records back to the same places.
 */
#include "sched/recalc_rollback.h"

#include <algorithm>

#include "data/tables.h"

recalc_rollback::recalc_rollback()
    : tasks_(task_table, task_table + task_count),
      resources_(resource_table, resource_table + resource_count),
      projects_(project_table, project_table + project_count), file_changed_(file_changed),
      conflicts_present_(conflicts_present) {}

void recalc_rollback::restore() const {
    // Lengths come from the vectors, so a record added since the copy is not touched.
    std::copy(tasks_.begin(), tasks_.end(), task_table);
    std::copy(resources_.begin(), resources_.end(), resource_table);
    std::copy(projects_.begin(), projects_.end(), project_table);
    file_changed = file_changed_;
    conflicts_present = conflicts_present_;
    recalc_pending = -1;
}
