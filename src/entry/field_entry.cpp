#include "entry/field_entry.h"

#include <cstring>

#include "data/tables.h"
#include "sched/projects.h"
#include "screen/form_draw.h"
#include "screen/form_model.h"
#include "screen/screen_state.h"
#include "screen/video.h"
#include "screen/windows.h"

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
        std::memcpy(group, colour_names[(foreground > 7 ? foreground - 8 : foreground) & 7], 7);
        std::memcpy(group + 7, colour_names[(background > 7 ? background - 8 : background) & 7], 7);
        group[14] = foreground > 7 ? 'Y' : 'N';
        group[15] = background > 7 ? 'Y' : 'N';
    }
}

void enter_field(field_arrival arrival) {
    if (screen_id == screen_choice) {
        pop_window();
        screen_id = screen_form;
    }
    if (current_field_desc() == nullptr) return;
    cursor_pos = 0;
    cursor_column = 0;
    field_offset = 0;

    skip_empty_project_field(arrival);

    field_offset = field_offset_of(current_field);
    set_cursor_visible(1);
    place_field_cursor();

    if (form_id == form_add_resource || form_id == form_edit_resource) {
        resource_totals(edit_buffer);
        file_changed = -1;
        draw_resource_panel();
    }
}
