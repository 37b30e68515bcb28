#include "core/edit_commands.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "core/file_commands.h"
#include "core/form_commands.h"
#include "core/recalc_commands.h"
#include "data/archive_file.h"
#include "data/records.h"
#include "data/table_edits.h"
#include "data/tables.h"
#include "sched/dates.h"
#include "sched/outline_list.h"
#include "sched/projects.h"
#include "screen/boxes.h"
#include "screen/choice_list.h"
#include "screen/form_model.h"
#include "screen/frame.h"
#include "screen/outline_view.h"
#include "screen/screen_state.h"
#include "screen/video.h"
#include "screen/windows.h"

namespace {

constexpr size_t label_size = 10;

bool same_label(const char* a, const char* b) {
    return std::memcmp(a, b, label_size) == 0;
}

bool automatic_recalc() {
    return config.manual_recalc[0] == 'N';
}

bool resource_has_tasks(int16_t resource) {
    for (int t = 0; t < task_count; ++t)
        if (same_label(task_table[t].resource, resource_table[resource].label)) return true;
    return false;
}

bool project_has_tasks(int16_t project) {
    for (int t = 0; t < task_count; ++t)
        if (same_label(task_table[t].project, project_table[project].label)) return true;
    return false;
}

int16_t resource_labelled(const char* label) {
    for (int r = 0; r < resource_count; ++r)
        if (same_label(resource_table[r].label, label)) return static_cast<int16_t>(r);
    return -1;
}

bool is_project(int16_t project) {
    return project >= 0 && project < project_count;
}

// The "DELETE" list: "Archive" first, then "Discard".
const char* const delete_items[] = {"Archive", "Discard"};

void open_delete_list(int16_t purpose, int16_t row) {
    choice_list = choice_list_state{};
    choice_list.row = row;
    choice_list.column = 23;
    choice_list.selected = 0;
    choice_list.item_count = 2;
    choice_list.items = delete_items;
    choice_list.item_width = 7;
    choice_list.title = "DELETE";
    choice_list.purpose = purpose;
    screen_id = screen_popup;
    draw_choice_list(true);
}

// The main screen after the tables changed: the outline from its first
// shown line, the free-room counters and the status words.
void redraw_after_change() {
    close_windows_to_outline();
    draw_outline(outline_top, true);
    draw_counters();
    draw_conflict_word();
    draw_calc_word();
    set_cursor_visible(0);
    file_changed = -1;
}

// Moves the task record at `from` to `to`, the records between closing up.
void move_task_record(int16_t from, int16_t to) {
    if (from < to)
        std::rotate(task_table + from, task_table + from + 1, task_table + to + 1);
    else if (to < from)
        std::rotate(task_table + to, task_table + from, task_table + from + 1);
}

// The nearest task line from `line` in direction `step`, passing over
// resource lines; -1 at a project line or the end of the outline.
int16_t neighbour_task_line(int line, int step) {
    for (; line >= 0 && line < outline_count; line += step) {
        const outline_kind kind = outline_list[line].kind;
        if (kind == outline_kind::task) return static_cast<int16_t>(line);
        if (kind != outline_kind::resource) return -1;
    }
    return -1;
}

// One step of move mode: the moving task changes places with its
// neighbouring task, or crosses into that task's resource.
void move_step(int step) {
    const int16_t moving = current_task;
    if (moving < 0 || outline_current_kind != outline_kind::task) return;
    const int16_t line = neighbour_task_line(outline_current + step, step);
    if (line < 0) return;
    const int16_t other = outline_list[line].index;

    const int16_t left_resource = resource_labelled(task_table[moving].resource);
    const bool crosses = !same_label(task_table[moving].resource, task_table[other].resource);
    int16_t destination = other;
    if (!crosses) {
        std::swap(task_table[moving], task_table[other]);
    } else {
        task_rec& t = task_table[moving];
        std::memcpy(t.resource, task_table[other].resource, label_size);
        if (project_outline_mode == 1) std::memcpy(t.project, task_table[other].project, label_size);
        // Down: the first task of the next resource (just before `other`);
        // up: the last task of the previous one (just after it).
        if (step > 0)
            destination = static_cast<int16_t>(moving < other ? other - 1 : other);
        else
            destination = static_cast<int16_t>(moving > other ? other + 1 : other);
        move_task_record(moving, destination);
    }

    const int16_t top = outline_top;
    current_task = destination;
    outline_current_kind = outline_kind::task;
    build_outline_list();
    // The window keeps its place: a step moves the task at most one line
    // past its edge, which move_outline_pointer scrolls in. A task listed
    // under two resources of one label (a file can hold them) can land
    // further away; the window then goes where the rebuild placed it, so
    // that the highlight stays on the rows shown.
    const int16_t placed_top = outline_top;
    outline_top = top;
    if (outline_current < top - 1 || outline_current > top + outline_rows) outline_top = placed_top;
    outline_top_kind = outline_list[outline_top].kind;

    recalc_pending = -1;
    file_changed = -1;
    draw_outline(outline_top, true);
    move_outline_pointer(outline_current);
    if (automatic_recalc()) {
        bool ok = true;
        if (step > 0) {
            ok = crosses ? recalc_resource_group_shown(current_resource)
                         : recalc_group_from_line_shown(static_cast<int16_t>(outline_current - 1));
        } else {
            if (crosses && left_resource >= 0) ok = recalc_resource_group_shown(left_resource);
            if (ok) ok = recalc_group_from_line_shown(outline_current);
        }
        if (ok) {
            check_conflicts();
            recalc_pending = 0;
            draw_outline(outline_top, false);
        }
    }
    draw_calc_word();
    draw_conflict_word();
}

// Switches the outline to `mode` and shows it from its first line.
void show_outline_mode() {
    build_outline_list();
    close_windows_to_outline();
    draw_outline(outline_top, true);
}

} // namespace

void cmd_copy_task() {
    if (outline_current_kind != outline_kind::task || current_task < 0) {
        error_box("Must highlight task to be copied");
        return;
    }
    if (!room_for_new_task()) return;
    const task_rec& source = task_table[current_task];
    add_task_form fresh{};
    std::memcpy(fresh.bytes, &source, offsetof(task_rec, act_working_hours));
    std::memcpy(fresh.bytes + add_task_commit_date, source.commit_date, sizeof source.commit_date);
    fresh.bytes[add_task_adjust_work_days] = source.adjust_work_days[0];
    std::memcpy(fresh.bytes + add_task_date_entered, today_text, 6);
    std::memcpy(fresh.bytes + add_task_est_working_hours, source.est_working_hours,
                sizeof source.est_working_hours);
    open_add_task_form(fresh);
}

void cmd_delete_task() {
    if (task_count == 0) {
        error_box("No tasks added yet");
        return;
    }
    if (outline_current_kind != outline_kind::task || current_task < 0) {
        error_box("No task is highlighted");
        return;
    }
    close_windows_to_outline();
    if (task_table[current_task].project[0] != '\0')
        status_box_role(8, 23, role_choice_pointer, "WARNING: Task is linked to a project");
    open_delete_list(1, 4);
}

void delete_task_chosen(int16_t choice) {
    close_windows_to_outline();
    if (current_task < 0) return;
    if (choice == delete_choice_archive) {
        const file_outcome archived = archive_task(current_task);
        if (!archived.ok()) {
            show_file_outcome(archived);
            return;
        }
    }
    remove_task(current_task);
    build_outline_list(true);
    recalc_pending = -1;
    redraw_after_change();
    if (automatic_recalc() && recalc_group_from_line_shown(outline_current)) {
        recalc_pending = 0;
        check_conflicts();
        draw_outline(outline_top, false);
        draw_conflict_word();
        draw_calc_word();
    }
}

void cmd_delete_resource() {
    if (resource_count == 0) {
        error_box("No resources added yet");
        return;
    }
    // A project line or the "All other" line belongs to no resource.
    if (current_resource < 0 || current_resource >= resource_count) {
        close_windows_to_outline();
        return;
    }
    if (outline_current_kind == outline_kind::task || resource_has_tasks(current_resource)) {
        error_box("Resource still has tasks assigned");
        return;
    }
    remove_resource(current_resource);
    build_outline_list();
    redraw_after_change();
}

void cmd_delete_project() {
    if (project_count == 0) {
        error_box("No projects added yet");
        return;
    }
    // Nothing to delete for a line of no project or of the "All other" group.
    if (!is_project(current_project)) {
        close_windows_to_outline();
        return;
    }
    close_windows_to_outline();
    if (project_has_tasks(current_project))
        status_box_role(10, 23, role_choice_pointer,
                        "WARNING: There are still tasks linked to this project");
    open_delete_list(4, 6);
}

void delete_project_chosen(int16_t choice) {
    close_windows_to_outline();
    if (!is_project(current_project)) return;
    if (choice == delete_choice_archive) {
        const file_outcome archived = archive_project(current_project);
        if (!archived.ok()) {
            show_file_outcome(archived);
            return;
        }
    }
    remove_project(current_project);
    build_outline_list();
    redraw_after_change();
}

void cmd_move_task() {
    if (task_count == 0) {
        error_box("No tasks added yet");
        return;
    }
    if (outline_current_kind != outline_kind::task) {
        error_box("No highlighted task");
        return;
    }
    close_windows_to_outline();
    set_role_colours(role_bar_alert, false);
    set_cursor(25, 2);
    put_string("Move Task...  ");
    screen_id = screen_move;
}

void cmd_move_down() {
    move_step(1);
}

void cmd_move_up() {
    move_step(-1);
}

void cmd_move_end() {
    set_cursor(25, 2);
    draw_counters();
}

void cmd_hide_tasks() {
    close_windows_to_outline();
    if (tasks_shown != -1) return;
    tasks_shown = 0;
    build_outline_list();
    draw_outline(outline_top, true);
}

void cmd_display_tasks() {
    close_windows_to_outline();
    if (tasks_shown == -1) return;
    tasks_shown = -1;
    build_outline_list();
    draw_outline(outline_top, true);
}

void cmd_resource_outline() {
    if (project_outline_mode != 1) {
        close_windows_to_outline();
        return;
    }
    project_outline_mode = 0;
    if (outline_current_kind == outline_kind::project) outline_current_kind = outline_kind::resource;
    show_outline_mode();
}

void cmd_project_outline() {
    if (project_outline_mode != 0 || project_count == 0) {
        close_windows_to_outline();
        return;
    }
    project_outline_mode = 1;
    const int next = outline_current + 1;
    if (outline_current_kind == outline_kind::resource &&
        (next >= outline_count || outline_list[next].kind != outline_kind::task))
        outline_current_kind = outline_kind::project;
    show_outline_mode();
}
