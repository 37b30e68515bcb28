#include "entry/field_entry.h"

#include <cstring>
#include <span>

#include "data/task_file.h"
#include "data/tables.h"
#include "entry/choice_tables.h"
#include "sched/projects.h"
#include "screen/boxes.h"
#include "screen/critical_error.h"
#include "screen/form_draw.h"
#include "screen/form_model.h"
#include "screen/screen_state.h"
#include "screen/video.h"

namespace {

// The field of the task forms that links a task to a project, and the
// fields either side of it.
constexpr int16_t project_field = 6;

void skip_empty_project_field(field_arrival arrival) {
    if ((form_id == form_add_task || form_id == form_edit_task) &&
        current_field == project_field && project_count == 0)
        current_field = arrival == field_arrival::next_field ? project_field + 1
                                                             : project_field - 1;
}

// A failed file operation: a hard disk error through the critical-error
// handler, anything else as its message.
void show_failure(const file_outcome& outcome) {
    if (outcome.ok()) return;
    if (outcome.error_number != 0 && report_hard_error(outcome.error_number)) return;
    if (outcome.message != nullptr) error_box(outcome.message);
}

// The file forms hold a path and a file name; the task file path is built
// from them and normalised, and what normalising made of them is shown in
// the form. On the load form the name field offers the task files of that
// path. False when a message is shown instead: no task files there (the
// cursor is back on the path), or a path that was refused.
bool rebuild_file_path() {
    const int path_at = form_id == form_file_details ? 40 : 0;
    constexpr int path_width = sizeof file_identity.file_path;
    constexpr int name_width = sizeof file_identity.file_name;
    char* path = edit_buffer + path_at;
    char* name = path + path_width;
    const file_outcome normalised = normalise_task_path_fields(
        std::span<const char>(path, path_width), std::span<const char>(name, name_width));
    std::memcpy(path, file_identity.file_path, path_width);
    std::memcpy(name, file_identity.file_name, name_width);
    draw_field_values(1, field_count);
    // A refused path leaves the one before it in the form; the message box
    // enters the field again when it closes.
    if (!normalised.ok()) {
        show_failure(normalised);
        return false;
    }
    if (form_id == form_load_file && current_field == 2) {
        const file_outcome listed = list_task_files();
        if (!listed.ok()) {
            show_failure(listed);
            current_field = 1;
            return false;
        }
    }
    return true;
}

// Leaving "Mode" of the video form shows the colours of the mode now in it.
void refill_video_colours() {
    fill_video_form(edit_buffer, edit_buffer[0]);
    draw_field_values(1, field_count);
}

} // namespace

bool form_edits_open_file(int form) {
    return form == form_custom_calendar || form == form_file_details ||
           (form >= form_add_resource && form <= form_edit_project);
}

void fill_video_form(char* buffer, char mode) {
    std::memset(buffer, 0, video_form_size);
    buffer[0] = mode;
    const char* palette = mode == 'C' ? config.colour_palette : config.mono_palette;
    for (int role = 0; role < 13; ++role) {
        const int foreground = static_cast<unsigned char>(palette[2 * role]);
        const int background = static_cast<unsigned char>(palette[2 * role + 1]);
        char* group = buffer + 1 + 16 * role;
        // The low three bits name the colour; the intensity bit is the Y/N.
        std::memcpy(group, colour_names[foreground & 7], 7);
        std::memcpy(group + 7, colour_names[background & 7], 7);
        group[14] = foreground > 7 ? 'Y' : 'N';
        group[15] = background > 7 ? 'Y' : 'N';
    }
}

void enter_field(field_arrival arrival) {
    close_field_choice_table();
    if (current_field_desc() == nullptr) return;
    cursor_pos = 0;
    cursor_column = 0;
    field_offset = 0;

    if (form_id == form_file_details || form_id == form_load_file) {
        if (!rebuild_file_path()) return;
    }
    skip_empty_project_field(arrival);
    if (form_id == form_video && previous_field == 1) refill_video_colours();

    field_offset = field_offset_of(current_field);
    set_cursor_visible(1);
    place_field_cursor();

    if (form_id == form_add_resource || form_id == form_edit_resource) {
        resource_totals(edit_buffer);
        file_changed = -1;
        draw_resource_panel();
    }
    open_field_choice_table();
}
