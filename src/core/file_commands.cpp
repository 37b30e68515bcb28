/*
 * Runs the task-file operations for the commands: an outcome goes through show_file_outcome, which
 * displays a failure, and the caller gets back only the status. Saving and loading stand behind a
 * status box that is removed before a failure is shown. The overwrite question splits a save in
 * two, with core_layer.quit_after_overwrite carrying the quit request from the opening of the box
 * to its answer. A load leaves the name of another lock holder in core_layer.lock_holder until
 * show_lock_holder reports it.
 */
#include "core/file_commands.h"

#include <cstdio>
#include <string>

#include "core/program.h"
#include "data/tables.h"
#include "data/task_file.h"
#include "data/task_file_watch.h"
#include "sched/outline_list.h"
#include "screen/boxes.h"
#include "screen/critical_error.h"
#include "screen/form_draw.h"
#include "screen/form_model.h"
#include "screen/frame.h"
#include "screen/outline_view.h"
#include "screen/video.h"
#include "screen/windows.h"

namespace {

file_status shown(const file_outcome& outcome) {
    show_file_outcome(outcome);
    return outcome.status;
}

void reset_outline_view(outline_kind kind) {
    outline_top = 0;
    outline_current = 0;
    outline_current_kind = kind;
    outline_top_kind = kind;
}

} // namespace

void show_file_outcome(const file_outcome& outcome) {
    if (outcome.ok()) return;
    // A hard error that report_hard_error has dealt with ends here, so the same failure is not
    // shown again as a message.
    if (outcome.error_number != 0 && report_hard_error(outcome.error_number)) return;
    if (outcome.message != nullptr) error_box(outcome.message);
}

file_status name_task_file(const char* typed) {
    return shown(normalise_task_path_from(typed));
}

file_status name_task_file_from_fields(std::span<const char> path_field,
                                       std::span<const char> name_field) {
    return shown(normalise_task_path_fields(path_field, name_field));
}

file_status list_task_files_shown() {
    return shown(list_task_files());
}

file_status save_task_file_shown() {
    status_box_role(5, 8, role_choice_normal, "Saving file...");
    file_outcome outcome = save_task_file();
    pop_window();
    if (outcome.ok()) {
        // A file saved under a new name is the one this QUARN now has.
        std::string holder;
        (void)lock_task_file(holder);
    }
    return shown(outcome);
}

save_step save_unless_changed_on_disk(bool then_quit) {
    if (task_file_changed_on_disk()) {
        // The answer comes with a later command, so the quit request has to wait here until
        // answer_overwrite_prompt reads it.
        core_layer.quit_after_overwrite = then_quit;
        const char answer = 'N';
        open_form(form_overwrite_changed, &answer, 1);
        return save_step::asking;
    }
    return save_task_file_shown() == file_status::done ? save_step::saved : save_step::not_saved;
}

void answer_overwrite_prompt(bool overwrite) {
    // Read and cleared before the early returns, so that a No or a failed save leaves no quit
    // pending for the next prompt.
    const bool then_quit = core_layer.quit_after_overwrite;
    core_layer.quit_after_overwrite = false;
    close_windows_to_outline();
    set_cursor_visible(0);
    if (!overwrite) return;
    if (save_task_file_shown() != file_status::done) return;
    file_changed = 0;
    if (then_quit) command_code = command::quit;
}

void show_lock_holder() {
    if (core_layer.lock_holder[0] == '\0') return;
    // The 32 extra bytes cover the 25 characters of fixed text; the NUL is already counted in the
    // size of lock_holder.
    char message[sizeof core_layer.lock_holder + 32];
    std::snprintf(message, sizeof message, "In use by another QUARN: %s", core_layer.lock_holder);
    core_layer.lock_holder[0] = '\0';
    error_box(message);
}

file_status load_task_file_shown() {
    status_box_role(5, 8, role_choice_normal, "Loading file...");
    file_outcome outcome = load_task_file();
    if (!outcome.ok()) {
        // The status box goes first, so that the message is the top window.
        pop_window();
        return shown(outcome);
    }
    reset_outline_view(project_outline_mode ? outline_kind::project : outline_kind::resource);
    build_outline_list();
    std::string holder;
    // Emptied first, so that a holder left from an earlier load is not reported for this file.
    core_layer.lock_holder[0] = '\0';
    if (lock_task_file(holder) == lock_result::held_elsewhere)
        std::snprintf(core_layer.lock_holder, sizeof core_layer.lock_holder, "%s", holder.c_str());
    return file_status::done;
}

void new_task_file_shown() {
    new_task_file();
    unlock_task_file(); // the working set is no longer that file's
    reset_outline_view(outline_kind::empty);
    build_outline_list();
    redraw_screen();
    draw_outline(outline_top, true);
    draw_conflict_word();
}
