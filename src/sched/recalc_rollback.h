// What a recalculation may change, copied before it begins, so that one
// that cannot finish leaves the open file exactly as it found it: a
// schedule half computed (some tasks rescheduled, the projects not rolled
// up) could otherwise be saved, and "Conflict" would disagree with the
// flags in the tasks.
#pragma once

#include <cstdint>
#include <vector>

#include "data/records.h"

class recalc_rollback {
  public:
    // Copies every task, resource and project record in use, and the
    // "unsaved changes" and "Conflict" flags.
    recalc_rollback();

    // Puts everything copied back and sets recalc_pending, so that "Calc"
    // stays lit: the schedule is still due. The table counts must be as
    // they were when the copy was taken.
    void restore() const;

  private:
    std::vector<task_rec> tasks_;
    std::vector<resource_rec> resources_;
    std::vector<project_rec> projects_;
    int16_t file_changed_;
    int16_t conflicts_present_;
};
