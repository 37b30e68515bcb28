#include "core/config_commits.h"

#include <cstddef>
#include <cstring>

#include "core/file_commands.h"
#include "data/config_file.h"
#include "data/driver_file.h"
#include "data/records.h"
#include "data/tables.h"
#include "entry/field_entry.h"
#include "entry/field_validation.h"
#include "sched/outline_list.h"
#include "screen/form_model.h"
#include "screen/frame.h"
#include "screen/outline_view.h"
#include "screen/video.h"

namespace {

char* config_bytes(std::size_t offset) {
    return reinterpret_cast<char*>(&config) + offset;
}

// The general defaults form edits the four fields from manual_recalc to
// printer_driver, which lie together in the configuration.
constexpr std::size_t general_defaults_size = sizeof config_image::manual_recalc +
                                              sizeof config_image::auto_update +
                                              sizeof config_image::age_warning_level +
                                              sizeof config_image::printer_driver;
static_assert(offsetof(config_image, printer_driver) + sizeof config_image::printer_driver -
                  offsetof(config_image, manual_recalc) ==
              general_defaults_size);

constexpr int palette_roles = 13;
constexpr int video_group_size = 16;
constexpr int colour_name_width = 7;
// What a colour name that matches none of the eight is stored as.
constexpr int unknown_colour = 8;

// The colour whose name starts with the same three characters (case
// counts), plus 8 when the flag is 'Y'.
char colour_from_form(const char* name, char flag) {
    int colour = unknown_colour;
    for (int c = 0; c < 8; ++c) {
        if (std::strncmp(name, colour_names[c], 3) == 0) {
            colour = c;
            break;
        }
    }
    if (flag == 'Y') colour += 8;
    return static_cast<char>(colour);
}

// The video form's buffer back into the configuration: its mode, and the
// palette of that mode (the other mode's palette keeps its colours).
void store_video_form() {
    const char mode = edit_buffer[0];
    config.video_mode[0] = mode;
    char* palette = mode == 'C' ? config.colour_palette : config.mono_palette;
    for (int role = 0; role < palette_roles; ++role) {
        const char* group = edit_buffer + 1 + video_group_size * role;
        palette[2 * role] = colour_from_form(group, group[2 * colour_name_width]);
        palette[2 * role + 1] =
            colour_from_form(group + colour_name_width, group[2 * colour_name_width + 1]);
    }
}

void redraw_outline_lines() {
    draw_outline(outline_top, true);
}

// The form is closed before the outcome is shown, so that its box stands
// over the outline and the form does not come back when it is closed.
void close_and_report(const file_outcome& outcome) {
    close_windows_to_outline();
    show_file_outcome(outcome);
}

void commit_general_defaults() {
    std::memcpy(config_bytes(offsetof(config_image, manual_recalc)), edit_buffer,
                general_defaults_size);
    const file_outcome outcome = save_configuration();
    close_windows_to_outline();
    if (form_modified == -1) {
        // The age warning level changes how task lines are shown; a driver
        // file that cannot be read leaves the loaded driver as it was.
        redraw_outline_lines();
        (void)read_driver();
    }
    show_file_outcome(outcome);
}

void commit_copy(std::size_t offset, std::size_t size, bool redraw_when_changed) {
    std::memcpy(config_bytes(offset), edit_buffer, size);
    const file_outcome outcome = save_configuration();
    close_windows_to_outline();
    if (redraw_when_changed && form_modified == -1) redraw_outline_lines();
    show_file_outcome(outcome);
}

void commit_video() {
    store_video_form();
    const file_outcome outcome = save_configuration();
    close_windows_to_outline();
    select_palette();
    redraw_screen();
    draw_outline(outline_top, true);
    show_file_outcome(outcome);
}

// The driver is loaded and made the configured one. When its file cannot
// be written QUARN.CFG is left naming the driver it named before, whose
// file exists; the new driver is still used for this run.
void commit_printer_driver() {
    std::memcpy(&driver, edit_buffer, sizeof driver);
    std::memcpy(config.printer_driver, driver.driver_name, sizeof config.printer_driver);
    const file_outcome written = write_driver();
    close_and_report(written.ok() ? save_configuration() : written);
}

} // namespace

bool is_configuration_form(int16_t form) {
    switch (form) {
    case form_general_defaults:
    case form_default_calendar:
    case form_classifications:
    case form_printer_driver:
    case form_task_fields:
    case form_video:
    case form_resource_fields:
    case form_project_fields: return true;
    default: return false;
    }
}

void commit_configuration_form() {
    // Forms without rules pass at once (a choice table open over the form
    // is closed all the same).
    if (validate_form() != 0) return;
    switch (form_id) {
    case form_general_defaults: commit_general_defaults(); break;
    case form_default_calendar:
        // The open file keeps its calendar; the next new file takes this one.
        commit_copy(offsetof(config_image, default_settings), sizeof config.default_settings,
                    false);
        break;
    case form_classifications:
        commit_copy(offsetof(config_image, classifications), sizeof config.classifications,
                    false);
        break;
    case form_task_fields:
        commit_copy(offsetof(config_image, task_fields_shown), sizeof config.task_fields_shown,
                    true);
        break;
    case form_resource_fields:
        commit_copy(offsetof(config_image, resource_fields_shown),
                    sizeof config.resource_fields_shown, true);
        break;
    case form_project_fields:
        commit_copy(offsetof(config_image, project_fields_shown),
                    sizeof config.project_fields_shown, true);
        break;
    case form_video: commit_video(); break;
    case form_printer_driver: commit_printer_driver(); break;
    default: break;
    }
}
