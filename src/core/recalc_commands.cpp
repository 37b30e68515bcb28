/*
 * Runs the scheduling calculations for the commands and takes care of their status boxes, failures
 * and redrawing. The status box is popped before an error box appears, so that the pop cannot
 * remove the wrong window. Commits and Update resources take a rollback copy before they change
 * anything and restore it on failure. A recalc_pending of -1 means that the schedule is out of
 * date, and 'N' in config.manual_recalc means that it is recalculated at once.
 */
#include "core/recalc_commands.h"

#include <cstdint>

#include "data/tables.h"
#include "sched/calendar.h"
#include "sched/dates.h"
#include "sched/outline_list.h"
#include "sched/projects.h"
#include "sched/recalc_rollback.h"
#include "sched/schedule.h"
#include "screen/boxes.h"
#include "screen/frame.h"
#include "screen/outline_view.h"
#include "screen/video.h"
#include "screen/windows.h"

namespace {

// Leaves the box open: each caller must pop it once, on success and on failure alike.
void show_recalc_status(const char* message) {
    status_box_role(7, 8, role_choice_normal, message);
}

// Removes the status box and shows the failure, if any, after it.
bool end_recalc_status(bool scheduled) {
    pop_window();
    if (!scheduled) report_schedule_failure();
    return scheduled;
}

} // namespace

void report_schedule_failure() {
    recalc_pending = -1;
    error_box(schedule_overflow_message);
}

bool recalc_all_tasks_shown() {
    show_recalc_status("Recalculating Tasks...");
    // The argument is evaluated before the call, so the calculation runs while the box is up and
    // the box goes only afterwards.
    return end_recalc_status(recalc_all_tasks());
}

bool recalc_group_from_line_shown(int16_t line) {
    show_recalc_status("Recalculating...");
    return end_recalc_status(recalc_group_from_line(line));
}

bool recalc_resource_group_shown(int16_t resource) {
    show_recalc_status("Recalculating...");
    return end_recalc_status(recalc_resource_group(resource));
}

bool schedule_task_shown(int16_t index) {
    if (schedule_task(index)) return true;
    report_schedule_failure();
    return false;
}

void recalc_all_projects_shown() {
    show_recalc_status("Recalculating Projects...");
    recalc_all_projects();
    pop_window();
}

commit_recalc_outcome recalc_after_commit(commit_recalc_steps steps, int16_t line) {
    if (recalc_pending != -1 || config.manual_recalc[0] != 'N')
        return commit_recalc_outcome::not_due;
    // Taken before the first step, so that a schedule failing halfway leaves no mixture of old and
    // new dates.
    const recalc_rollback before;
    bool scheduled;
    if (steps == commit_recalc_steps::tasks_from_line) {
        show_recalc_status("Recalculating...");
        scheduled = recalc_group_from_line(line);
    } else {
        // The tasks are placed on the working calendar, so it has to be rebuilt before they are
        // scheduled.
        if (steps == commit_recalc_steps::calendar_and_all_tasks) build_working_calendar();
        show_recalc_status("Recalculating Tasks...");
        scheduled = recalc_all_tasks();
    }
    pop_window();
    if (!scheduled) {
        before.restore();
        return commit_recalc_outcome::failed;
    }
    recalc_all_projects_shown();
    // Cleared last, once both tasks and projects are up to date; the failure path returns before
    // reaching it.
    recalc_pending = 0;
    return commit_recalc_outcome::done;
}

bool calc_unshown() {
    return full_calc();
}

bool update_resources_unshown() {
    date_value first{};
    bool found = next_working_day(today, first);
    if (!found) {
        // Today lies outside the file's calendar: look on one of the same
        // weekdays and holidays that starts in today's year.
        static uint8_t from_today[calendar_slots];
        // Filled into a separate table, so that this search leaves the file's working calendar
        // alone.
        fill_calendar(from_today, today.year, file_settings);
        found = next_working_day_on(from_today, today.year, today, first);
    }

    // The new start dates belong to the recalculation: one that cannot
    // finish takes them back with everything else.
    const recalc_rollback before;
    bool failed = !found;
    if (found) {
        for (int r = 0; r < resource_count; ++r)
            format_date(resource_table[r].start_date, first);
        file_changed = -1;
        // Set before the setting is tested: with manual recalculation the new start dates stay,
        // the call succeeds and the recalculation remains due.
        recalc_pending = -1;
        if (config.manual_recalc[0] == 'N') {
            failed = !full_calc();
        }
    }

    // When no working day was found nothing has been changed yet, and the restore puts back the
    // same values.
    if (failed) before.restore();
    return !failed;
}

void update_resources() {
    // A failure is shown over the redrawn outline.
    const bool failed = !update_resources_unshown();
    close_windows_to_outline();
    draw_calc_word();
    draw_conflict_word();
    draw_outline(outline_top, true);
    if (failed) report_schedule_failure();
}

void show_loaded_schedule() {
    build_working_calendar();
    // update_resources draws the outline itself, so only the other branch has to.
    if (config.auto_update[0] == 'Y')
        update_resources();
    else
        draw_outline(outline_top, true);
}
