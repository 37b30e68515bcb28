// The recalculations as the commands run them: each behind its status box,
// a schedule that cannot be computed shown in the error box once the status
// box is gone; and Edit, Update resources.
#pragma once

#include <cstdint>

// The error box of a schedule that cannot be computed
// (schedule_overflow_message); recalc_pending stays set so that "Calc"
// stays lit. A caller that meets the failure must not clear recalc_pending
// and must not close the box.
void report_schedule_failure();

// recalc_all_tasks behind "Recalculating Tasks...", recalc_group_from_line
// and recalc_resource_group behind "Recalculating...", schedule_task
// without a box: each reports its failure after its box is gone. False
// when a schedule could not be computed.
[[nodiscard]] bool recalc_all_tasks_shown();
[[nodiscard]] bool recalc_group_from_line_shown(int16_t line);
[[nodiscard]] bool recalc_resource_group_shown(int16_t resource);
[[nodiscard]] bool schedule_task_shown(int16_t index);

// recalc_all_projects behind "Recalculating Projects...".
void recalc_all_projects_shown();

// The recalculation a commit runs at once when recalculation is automatic:
// only when recalc_pending is set and "Manual Recalc" is 'N'. The steps
// are the tasks (all of them, after rebuilding the working calendar when
// the file's calendar was committed, or the task lines from `line` on for
// a new task) behind their status box, then every project behind
// "Recalculating Projects...", and recalc_pending cleared; the conflict
// check is the commit's, once recalc_pending is 0. All or nothing: when a
// schedule cannot be computed every task, resource and project record and
// the flags are put back as they were when the recalculation began (what
// the commit stored stays stored), "Calc" stays lit, and the failure is
// left for the commit to show with report_schedule_failure once it has
// closed its form and redrawn the outline.
enum class commit_recalc_steps { all_tasks, calendar_and_all_tasks, tasks_from_line };
enum class commit_recalc_outcome { not_due, done, failed };
[[nodiscard]] commit_recalc_outcome recalc_after_commit(commit_recalc_steps steps,
                                                        int16_t line = 0);

// Edit, Update resources (F6): every resource's start date becomes the first
// working day on or after today; with automatic recalculation the calendar
// is rebuilt and everything recalculated. Ends on the outline, redrawn.
// When today lies outside the calendar (the resources started years ago)
// the working day is found on a calendar of the same weekdays and holidays
// that starts in today's year, so that an old file can be brought up to
// date. With no working day to be found, or a schedule that cannot be
// computed, it ends with the error box of report_schedule_failure over the
// redrawn outline, and every resource, task and project record and the
// flags as they were before the command (only "Calc" lit).
void update_resources();
// A task file just loaded: its working calendar built, then its resources
// updated ("Auto Update" Y, which draws the outline) or its outline drawn.
void show_loaded_schedule();

// The work of Update resources and of Calc without drawing anything, for
// the commands and for quarn --calc and --check alike: the records, the
// flags and the calendar end exactly as the commands leave them. False
// when the schedule could not be computed (Update resources: or no
// working day was found; it then puts everything back as it was, while
// Calc leaves "Calc" lit and the tasks as far as they got).
[[nodiscard]] bool update_resources_unshown();
[[nodiscard]] bool calc_unshown();
