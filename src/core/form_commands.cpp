/*
 * Opens the data-entry forms and the print pop-up lists, and undoes them on Esc. Most commands
 * hand open_form the bytes of a record or configuration block with their size. What Esc must put
 * back is set aside before the form opens: the file name in core_layer, the task form's position
 * in saved_form_state, and a new project's slot as a raised project_count; cmd_escape picks the
 * matching undo by form_id. A pop-up list works in two stages: choice_list.purpose records what it
 * was opened for, and cmd_select_popup goes on from there to the printer options or a delete.
 */
#include "core/form_commands.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "core/edit_commands.h"
#include "core/program.h"
#include "data/driver_file.h"
#include "data/records.h"
#include "data/tables.h"
#include "entry/field_entry.h"
#include "print/spool.h"
#include "sched/dates.h"
#include "sched/outline_list.h"
#include "screen/boxes.h"
#include "screen/choice_list.h"
#include "screen/form_draw.h"
#include "screen/frame.h"
#include "screen/screen_state.h"
#include "screen/video.h"
#include "screen/windows.h"

namespace {

// A record's bytes, for the forms that edit a run of its fields.
template <typename Record> const char* bytes_of(const Record& record) {
    return reinterpret_cast<const char*>(&record);
}

// The PRINTER OPTIONS form starts from the loaded driver's options.
void open_print_options(int16_t kind) {
    // The callers pass 0 for the outline, 1 for resource assignments and 2 for project
    // assignments.
    report_kind = kind;
    const print_options options = print_options_of(driver);
    open_form(form_printer_options, &options, sizeof options);
    // Unlike the other forms this one enters its first field at once, so
    // the output device table is open from the start.
    enter_field(field_arrival::other);
}

// The pop-up list of what an assignment report covers: every record's
// label, then "All".
enum popup_purpose : int16_t {
    // The purpose travels in choice_list.purpose from the opening of a list to cmd_select_popup,
    // which branches on it.
    popup_delete_task = 1,
    popup_print_resources = 2,
    popup_print_projects = 3,
    popup_delete_project = 4,
};

constexpr int label_width = 10;
// These two outlive the function that fills them because choice_list.items goes on pointing into
// popup_items, whose pointers in turn lead into the strings of popup_texts. Changing either one
// while the list is open would leave it with dangling pointers.
std::vector<std::string> popup_texts;
std::vector<const char*> popup_items;

void open_print_selection(popup_purpose purpose) {
    const bool resources = purpose == popup_print_resources;
    const int count = resources ? resource_count : project_count;
    popup_texts.clear();
    for (int k = 0; k < count; ++k) {
        const char* label = resources ? resource_table[k].label : project_table[k].label;
        // Exactly label_width characters are taken, so a label that fills its field needs no NUL
        // behind it.
        popup_texts.emplace_back(label, label_width);
    }
    popup_texts.emplace_back("All       ");
    // The pointers are collected in a second pass, once popup_texts is complete; adding a string
    // can move the earlier ones and make their c_str() invalid.
    popup_items.clear();
    for (const std::string& text : popup_texts)
        popup_items.push_back(text.c_str());

    close_windows_to_outline();
    choice_list = choice_list_state{};
    choice_list.row = static_cast<int16_t>(resources ? 4 : 5);
    choice_list.column = 58;
    choice_list.selected = 0;
    choice_list.item_count = static_cast<int16_t>(popup_items.size());
    choice_list.items = popup_items.data();
    choice_list.item_width = label_width;
    choice_list.title = resources ? "RESOURCES" : "PROJECTS";
    choice_list.purpose = purpose;
    screen_id = screen_popup;
    draw_choice_list(true);
}

} // namespace

namespace {

// Has to run before either file form opens, since cmd_escape copies both values back for those two
// forms and would otherwise restore stale ones.
void remember_file_name() {
    std::memcpy(core_layer.path_before_load, task_file_path, sizeof task_file_path);
    core_layer.identity_before_form = file_identity;
}

// Esc from a file form: the open file keeps the name it had.
void restore_file_name() {
    file_identity = core_layer.identity_before_form;
    std::memcpy(task_file_path, core_layer.path_before_load, sizeof task_file_path);
}

} // namespace

// The form gets file_path and file_name as one run of bytes, so the two must stay next to each
// other in file_identity_block.
void cmd_file_load() {
    remember_file_name();
    // The path and the name that follows it.
    open_form(form_load_file, bytes_of(file_identity) + offsetof(file_identity_block, file_path),
              sizeof file_identity.file_path + sizeof file_identity.file_name);
}

void cmd_file_details() {
    remember_file_name();
    open_form(form_file_details, &file_identity, sizeof file_identity);
}

void cmd_edit_calendar() {
    open_form(form_custom_calendar, &file_settings, sizeof file_settings);
}

// Opens nothing when there is no current record of the wanted kind, which a negative index marks,
// or when the current project is all_other_project.
void open_edit_form(int16_t form) {
    if (form == form_edit_task && current_task >= 0) {
        open_form(form, &task_table[current_task], sizeof(task_rec));
    } else if (form == form_edit_resource && current_resource >= 0) {
        open_form(form, &resource_table[current_resource], sizeof(resource_rec));
    } else if (form == form_edit_project && current_project >= 0 &&
               current_project != all_other_project) {
        open_form(form, &project_table[current_project], sizeof(project_rec));
    }
}

bool room_for_new_task() {
    if (task_count >= task_capacity) {
        error_box("Task list full");
        return false;
    }
    if (resource_count == 0) {
        error_box("At least one Resource must be added first");
        return false;
    }
    return true;
}

void cmd_add_task() {
    if (!room_for_new_task()) return;
    // A new task: everything empty but its priority, the adjust switch, the
    // date entered and the resource (and project) it is added under.
    add_task_form fresh{};
    // Fields are copied as fixed-width bytes without a NUL, because each one is followed directly
    // by the next. The priority fills bytes 105 and 106, and the commit date starts at 107;
    // likewise the six characters of the date entered fill 114 to 119, just before the estimated
    // hours at 120.
    std::memcpy(fresh.bytes + add_task_priority, "50", 2);
    fresh.bytes[add_task_adjust_work_days] = 'Y';
    std::memcpy(fresh.bytes + add_task_date_entered, today_text, 6);
    if (current_resource >= 0)
        std::memcpy(fresh.bytes + add_task_resource, resource_table[current_resource].label, 10);
    // The project is filled in only while the outline is by project; otherwise the field starts
    // empty.
    if (project_outline_mode == 1 && current_project >= 0 && current_project != all_other_project)
        std::memcpy(fresh.bytes + add_task_project, project_table[current_project].label, 10);
    open_add_task_form(fresh);
}

void open_add_task_form(const add_task_form& fresh) {
    open_form(form_add_task, fresh.bytes, sizeof fresh.bytes);
}

void cmd_add_resource() {
    if (resource_count >= resource_capacity) {
        error_box("Resource list full");
        return;
    }
    resource_rec fresh{};
    std::memcpy(fresh.start_date, today_text, sizeof fresh.start_date);
    open_form(form_add_resource, &fresh, sizeof fresh);
}

void cmd_add_project() {
    if (project_count >= project_capacity) {
        error_box("Project list full");
        return;
    }
    // The slot is reserved now; the commit fills it and Esc gives it back.
    ++project_count;
    project_rec fresh{};
    open_form(form_add_project, &fresh, sizeof fresh);
}

void cmd_configure_default_calendar() {
    open_form(form_default_calendar, &config.default_settings, sizeof config.default_settings);
}

void cmd_configure_general_defaults() {
    list_drivers(); // for the choice list of "Printer Driver"
    constexpr int size = sizeof config.manual_recalc + sizeof config.auto_update +
                         sizeof config.age_warning_level + sizeof config.printer_driver;
    // The form is given 13 consecutive bytes from manual_recalc on, so the four fields must stay
    // adjacent and in this order in config_image.
    static_assert(size == 13);
    open_form(form_general_defaults, bytes_of(config) + offsetof(config_image, manual_recalc),
              size);
}

void cmd_configure_classifications() {
    open_form(form_classifications, &config.classifications, sizeof config.classifications);
}

void cmd_configure_printer() {
    open_form(form_printer_driver, &driver, sizeof driver);
}

void cmd_configure_task_fields() {
    open_form(form_task_fields, config.task_fields_shown, sizeof config.task_fields_shown);
}

void cmd_configure_video() {
    // This form starts from a buffer that fill_video_form builds from the first video mode byte,
    // not from stored bytes passed directly.
    char buffer[video_form_size];
    fill_video_form(buffer, config.video_mode[0]);
    open_form(form_video, buffer, video_form_size);
}

void cmd_configure_resource_fields() {
    open_form(form_resource_fields, config.resource_fields_shown,
              sizeof config.resource_fields_shown);
}

void cmd_configure_project_fields() {
    open_form(form_project_fields, config.project_fields_shown, sizeof config.project_fields_shown);
}

void cmd_print_outline() {
    open_print_options(0);
}

void cmd_print_resource_assignments() {
    open_print_selection(popup_print_resources);
}

void cmd_print_project_assignments() {
    open_print_selection(popup_print_projects);
}

void cmd_select_popup() {
    // Both values are copied out before the windows close, so that nothing the closing does to
    // choice_list can affect the branches below.
    const int16_t purpose = choice_list.purpose;
    const int16_t selected = choice_list.selected;
    close_windows_to_outline();
    if (purpose == popup_print_resources) {
        report_resource = selected;
        open_print_options(1);
    } else if (purpose == popup_print_projects) {
        report_project = selected;
        open_print_options(2);
    } else if (purpose == popup_delete_task) {
        delete_task_chosen(selected);
    } else if (purpose == popup_delete_project) {
        delete_project_chosen(selected);
    }
}

void open_exit_form() {
    // The save question starts at Yes, whereas the overwrite question starts at No.
    const char answer = 'Y';
    open_form(form_exit, &answer, 1);
}

// Puts back the members that cmd_add_subtract_hours stored, and only the first saved_field_size
// bytes of edit_buffer. A member added to form_position needs a line both here and there.
void restore_task_form_position() {
    field_table = saved_form_state.field_table;
    current_field = saved_form_state.current_field;
    cursor_pos = saved_form_state.cursor_pos;
    cursor_column = saved_form_state.cursor_column;
    field_count = saved_form_state.field_count;
    form_id = saved_form_state.form_id;
    field_offset = saved_form_state.field_offset;
    std::memcpy(edit_buffer, saved_field_bytes, saved_field_size);
}

void cmd_add_subtract_hours() {
    // Saved before open_form, which puts the hours form in the place of the task edit form. The
    // values are matched to form_position by order, so they must follow its declaration.
    saved_form_state = form_position{field_table, current_field, cursor_pos,  cursor_column,
                                     field_count, form_id,       field_offset};
    std::memcpy(saved_field_bytes, edit_buffer, saved_field_size);
    open_form(form_add_subtract_hours, nullptr, 0);
}

void cmd_escape() {
    // A pop-up list is recognised by screen_id before form_id is looked at, so none of the undoing
    // for forms runs for it.
    if (screen_id == screen_popup) {
        close_windows_to_outline();
        set_cursor_visible(0);
        return;
    }
    if (form_id == form_add_subtract_hours) {
        // Back to the task edit form as it was, with its own first bytes.
        restore_task_form_position();
        // Only the top window goes, because the task edit form beneath is still in use; the other
        // cases close everything down to the outline.
        pop_window();
        screen_id = screen_form;
        enter_field(field_arrival::other);
        return;
    }
    // Balances the increment in cmd_add_project: with 4 projects the form opens at a count of 5,
    // and Esc brings it back to 4.
    if (form_id == form_add_project) --project_count;
    if (form_id == form_file_details || form_id == form_load_file) {
        restore_file_name();
        draw_title_line();
    }
    close_windows_to_outline();
    set_cursor_visible(0);
}
