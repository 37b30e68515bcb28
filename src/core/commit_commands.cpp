#include "core/commit_commands.h"

#include <cstdio>
#include <cstring>
#include <span>

#include "core/config_commits.h"
#include "core/print_commands.h"
#include "core/field_commands.h"
#include "core/file_commands.h"
#include "core/form_commands.h"
#include "core/program.h"
#include "core/recalc_commands.h"
#include "data/fields.h"
#include "data/records.h"
#include "data/table_edits.h"
#include "data/tables.h"
#include "entry/field_entry.h"
#include "entry/field_validation.h"
#include "sched/calendar.h"
#include "sched/outline_list.h"
#include "sched/projects.h"
#include "sched/schedule.h"
#include "screen/boxes.h"
#include "screen/form_draw.h"
#include "screen/form_model.h"
#include "screen/frame.h"
#include "screen/outline_view.h"
#include "screen/screen_state.h"
#include "screen/video.h"
#include "screen/windows.h"

namespace {

constexpr int label_width = 10;

// Offsets in the edit buffer of the forms that are not a whole record.
constexpr int details_path = 40;
constexpr int details_name = 80;
constexpr int load_path = 0;
constexpr int load_name = 40;
constexpr int path_width = 40;
constexpr int name_width = 8;

// The add-task form's first bytes are the record's first eight fields.
constexpr int add_task_record_part = add_task_commit_date;

// The hours fields of the task edit form that open the add/subtract form.
constexpr int hours_field_width = 6;

// Labels as the task forms hold them: equal over at most ten characters,
// up to the first NUL.
bool same_label(const char* a, const char* b) {
    return std::strncmp(a, b, label_width) == 0;
}
// Labels as a rename compares them: all ten bytes.
bool same_label_bytes(const char* a, const char* b) {
    return std::memcmp(a, b, label_width) == 0;
}

void redraw_outline() {
    draw_outline(outline_top, false);
}

// The words on the bottom line follow the flags once the form is closed.
void draw_status_words() {
    draw_calc_word();
    draw_conflict_word();
}

// The common ending of the edit forms: the form closed, the conflict check
// once the schedule is current, and the outline redrawn when something
// changed. A recalculation that failed is shown over the redrawn outline.
void finish_edit(commit_recalc_outcome outcome) {
    close_windows_to_outline();
    if (recalc_pending == 0) check_conflicts();
    // A recalculation changes what the outline shows even when this form
    // itself was left as it was.
    if (form_modified == -1 || outcome != commit_recalc_outcome::not_due) {
        set_current_from_line();
        draw_status_words();
        redraw_outline();
    }
    if (outcome == commit_recalc_outcome::failed) report_schedule_failure();
}

void mark_due_if_modified() {
    if (form_modified == -1) recalc_pending = -1;
}

void commit_calendar() {
    std::memcpy(&file_settings, edit_buffer, sizeof file_settings);
    mark_due_if_modified();
    const commit_recalc_outcome outcome =
        recalc_after_commit(commit_recalc_steps::calendar_and_all_tasks);
    if (outcome == commit_recalc_outcome::done) check_conflicts();
    close_windows_to_outline();
    if (form_modified == -1 || outcome != commit_recalc_outcome::not_due) {
        draw_status_words();
        redraw_outline();
    }
    if (outcome == commit_recalc_outcome::failed) report_schedule_failure();
}

// The path and name fields rebuild the file identity and task_file_path;
// a path that does not fit is refused with its box and the form stays open.
bool name_from_fields(int path_at, int name_at) {
    return name_task_file_from_fields(std::span<const char>(edit_buffer + path_at, path_width),
                                      std::span<const char>(edit_buffer + name_at, name_width)) ==
           file_status::done;
}

void commit_file_details() {
    if (!name_from_fields(details_path, details_name)) return;
    std::memcpy(file_identity.file_description, edit_buffer,
                sizeof file_identity.file_description);
    close_windows_to_outline();
    draw_title_line();
}

void set_edit_marker(resource_rec& resource) {
    const int16_t marker = -1;
    std::memcpy(resource.edit_marker, &marker, sizeof resource.edit_marker);
}

void commit_add_resource() {
    const int16_t k = static_cast<int16_t>(current_resource + 1);
    open_resource_slot(current_resource);
    current_resource = k;
    ++resource_count;
    resource_totals(edit_buffer);
    std::memcpy(&resource_table[k], edit_buffer, sizeof(resource_rec));
    set_edit_marker(resource_table[k]);
    // A resource without tasks changes no schedule.
    outline_current_kind = outline_kind::resource;
    build_outline_list();
    close_windows_to_outline();
    draw_counters();
    redraw_outline();
}

// Gives every task that names the record's old label the new one (the
// task's resource or project field); true when the label changed.
bool carry_label_to_tasks(char (task_rec::*task_label)[label_width], const char* old_label,
                          const char* new_label) {
    if (same_label_bytes(new_label, old_label)) return false;
    for (int t = 0; t < task_count; ++t)
        if (same_label_bytes(task_table[t].*task_label, old_label))
            std::memcpy(task_table[t].*task_label, new_label, label_width);
    return true;
}

void commit_edit_resource() {
    resource_rec& resource = resource_table[current_resource];
    const bool renamed = carry_label_to_tasks(&task_rec::resource, resource.label,
                                              edit_buffer + offsetof(resource_rec, label));
    resource_totals(edit_buffer);
    std::memcpy(&resource, edit_buffer, sizeof resource);
    // A file can hold two resources with one label, each listing the
    // label's tasks; the renamed tasks now belong to this one alone, so the
    // outline is rebuilt rather than left listing them under the other.
    if (renamed) build_outline_list();
    mark_due_if_modified();
    finish_edit(recalc_after_commit(commit_recalc_steps::all_tasks));
}

// Where a new task goes: right after the highlighted task when it is for
// the highlighted resource (first of that resource's tasks on its own
// line), else after the last task of its resource, else at the end.
int16_t new_task_index(const char* resource) {
    if (current_resource != -1 && same_label(resource, resource_table[current_resource].label))
        return static_cast<int16_t>(current_task + 1);
    for (int j = task_count - 1; j >= 0; --j)
        if (same_label(task_table[j].resource, resource)) return static_cast<int16_t>(j + 1);
    return task_count;
}

void fill_new_task(task_rec& task) {
    std::memset(&task, 0, sizeof task);
    char* bytes = reinterpret_cast<char*>(&task);
    std::memcpy(bytes, edit_buffer, add_task_record_part);
    std::memcpy(task.commit_date, edit_buffer + add_task_commit_date, sizeof task.commit_date);
    task.adjust_work_days[0] = edit_buffer[add_task_adjust_work_days];
    std::memcpy(task.date_entered, edit_buffer + add_task_date_entered, sizeof task.date_entered);
    std::memcpy(task.est_working_hours, edit_buffer + add_task_est_working_hours,
                sizeof task.est_working_hours);
    task.status[0] = 'I';
}

void commit_add_task() {
    const int16_t n = task_count;
    const int16_t k = new_task_index(edit_buffer + add_task_resource);
    if (k < n) open_task_slot(k);
    task_count = static_cast<int16_t>(n + 1);
    current_task = k;
    fill_new_task(task_table[k]);
    mark_due_if_modified();
    outline_current_kind = outline_kind::task;
    build_outline_list();

    // The new task and the task lines after it; when the tasks are hidden
    // it has no line of its own and every task is recalculated.
    const bool on_task_line = outline_current < outline_count &&
                              outline_list[outline_current].kind == outline_kind::task &&
                              outline_list[outline_current].index == k;
    commit_recalc_outcome outcome =
        on_task_line ? recalc_after_commit(commit_recalc_steps::tasks_from_line, outline_current)
                     : recalc_after_commit(commit_recalc_steps::all_tasks);
    // With manual recalculation the new task is still scheduled alone.
    if (outcome == commit_recalc_outcome::not_due && !schedule_task(k))
        outcome = commit_recalc_outcome::failed;
    if (recalc_pending == 0) check_conflicts();

    close_windows_to_outline();
    draw_counters();
    draw_conflict_word();
    draw_calc_word();
    set_current_from_line();
    redraw_outline();
    if (outcome == commit_recalc_outcome::failed) report_schedule_failure();
}

void commit_edit_task() {
    const int16_t edited = current_task;
    task_rec& task = task_table[edited];
    const bool resource_changed =
        !same_label_bytes(edit_buffer + offsetof(task_rec, resource), task.resource);
    std::memcpy(&task, edit_buffer, sizeof task);
    if (progress_entered == -1) task.status[0] = 'A';
    mark_due_if_modified();
    const commit_recalc_outcome outcome = recalc_after_commit(commit_recalc_steps::all_tasks);
    // The task is shown under its new resource, the highlight still on it
    // (the recalculation's rebuild kept the line number, which now shows
    // another task).
    if (resource_changed) {
        current_task = edited;
        outline_current_kind = outline_kind::task;
        build_outline_list();
    }
    finish_edit(outcome);
}

void commit_add_project() {
    // The slot was reserved when the form opened; new projects are appended.
    current_project = static_cast<int16_t>(project_count - 1);
    std::memcpy(&project_table[current_project], edit_buffer, sizeof(project_rec));
    mark_due_if_modified();
    if (project_outline_mode) {
        outline_current_kind = outline_kind::project;
        build_outline_list();
    }
    const commit_recalc_outcome outcome = recalc_after_commit(commit_recalc_steps::all_tasks);
    if (outcome == commit_recalc_outcome::not_due) recalc_one_project(current_project);
    if (recalc_pending == 0) check_conflicts();
    close_windows_to_outline();
    draw_counters();
    draw_conflict_word();
    draw_calc_word();
    set_current_from_line();
    redraw_outline();
    draw_counters();
    if (outcome == commit_recalc_outcome::failed) report_schedule_failure();
}

void commit_edit_project() {
    project_rec& project = project_table[current_project];
    const bool renamed = carry_label_to_tasks(&task_rec::project, project.label,
                                              edit_buffer + offsetof(project_rec, label));
    std::memcpy(&project, edit_buffer, sizeof project);
    // As for resources: with two projects of one label the renamed tasks
    // leave the other one's group in the project outline.
    if (renamed) build_outline_list();
    mark_due_if_modified();
    finish_edit(recalc_after_commit(commit_recalc_steps::all_tasks));
}

// Back to the task edit form, the hours field it came from holding its
// hours plus (or minus) the hours typed. A sum that the 6 characters of
// the field cannot hold (10000 hours or more, -1000 or less) is refused
// and the field keeps its hours.
void commit_add_subtract_hours() {
    const long added = read_integer_field(std::span<const char>(edit_buffer, hours_field_width));
    restore_task_form_position();

    char* hours = edit_buffer + field_offset_of(current_field);
    const long sum = read_integer_field(std::span<const char>(hours, hours_field_width)) + added;
    pop_window();
    screen_id = screen_form;
    if (sum > 999999 || sum < -99999) {
        error_box("Hours must be less than 10000");
        return;
    }
    char text[hours_field_width + 1];
    std::snprintf(text, sizeof text, "%6ld", sum);
    std::memcpy(hours, text, hours_field_width);
    progress_entered = -1;
    form_modified = -1;
    file_changed = -1;
    draw_field_values(current_field, current_field);
    previous_field = current_field;
    current_field = current_field >= field_count ? int16_t{1}
                                                 : static_cast<int16_t>(current_field + 1);
    enter_field(field_arrival::other);
}

void commit_exit_prompt() {
    if (edit_buffer[0] == 'Y') {
        if (file_identity.file_name[0] == '?') {
            error_box("Must enter file description and name");
            return;
        }
        const save_step step = save_unless_changed_on_disk(true);
        if (step != save_step::saved) return; // not saved, or the overwrite box is up
        file_changed = 0;
    }
    close_windows_to_outline();
    command_code = command::quit;
}

void commit_load_file() {
    // The path typed in the field the cursor is still in counts too.
    if (!name_from_fields(load_path, load_name)) return;
    if (load_task_file_shown() != file_status::done) return;
    close_windows_to_outline(); // the form and the "Loading file..." box
    draw_title_line();
    show_loaded_schedule();
    draw_counters();
    draw_conflict_word();
    draw_calc_word();
    show_lock_holder();
}

} // namespace

void cmd_commit_form() {
    finish_current_field();
    if (is_configuration_form(form_id)) {
        commit_configuration_form();
        if (screen_id == screen_outline) set_cursor_visible(0);
        return;
    }
    // The save prompt, the load form and the hours sub-form have no rules.
    switch (form_id) {
    case form_add_subtract_hours: commit_add_subtract_hours(); break;
    case form_exit: commit_exit_prompt(); break;
    case form_overwrite_changed: answer_overwrite_prompt(edit_buffer[0] == 'Y'); break;
    case form_load_file: commit_load_file(); break;
    case form_printer_options: commit_print_options(); break;
    case form_custom_calendar:
    case form_file_details:
    case form_add_resource:
    case form_edit_resource:
    case form_add_task:
    case form_edit_task:
    case form_add_project:
    case form_edit_project: {
        if (validate_form() != 0) return;
        switch (form_id) {
        case form_custom_calendar: commit_calendar(); break;
        case form_file_details: commit_file_details(); break;
        case form_add_resource: commit_add_resource(); break;
        case form_edit_resource: commit_edit_resource(); break;
        case form_add_task: commit_add_task(); break;
        case form_edit_task: commit_edit_task(); break;
        case form_add_project: commit_add_project(); break;
        case form_edit_project: commit_edit_project(); break;
        default: break;
        }
        break;
    }
    default: break;
    }
    // Back on the outline the cursor is hidden.
    if (screen_id == screen_outline) set_cursor_visible(0);
}
