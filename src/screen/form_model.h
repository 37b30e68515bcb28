// The data-entry form model: field descriptors, the open form's descriptor
// table and the edit buffer that holds its values one after another.
#pragma once

#include <cstdint>

// How a form field is shown and what it accepts.
enum class field_kind : int16_t {
    text = 0,
    decimal = 1,
    date = 2,
    yes_no = 3,
    active = 5, // 'A' or 'I'
    mode = 6,   // 'C' or 'M'
};

// One field of a form. Element 0 of a descriptor table holds only the field
// count (in `row`); elements 1..count are the fields in cursor order.
struct field_desc {
    int16_t row;
    int16_t column;
    int16_t length;
    int16_t upper_case; // 1: letters typed are turned into capitals
    field_kind display_kind;
    int16_t decimals; // implied decimal places of a decimal field
};
static_assert(sizeof(field_desc) == 12);

// Form numbers.
enum form_number : int16_t {
    form_custom_calendar = 0,
    form_file_details = 1,
    form_general_defaults = 2,
    form_default_calendar = 3,
    form_classifications = 4,
    form_add_resource = 5,
    form_edit_resource = 6,
    form_add_task = 7,
    form_edit_task = 8,
    form_add_project = 9,
    form_edit_project = 10,
    form_printer_driver = 11,
    form_printer_options = 12,
    form_add_subtract_hours = 13,
    form_exit = 14,
    form_load_file = 15,
    form_task_fields = 16,
    form_video = 17,
    form_resource_fields = 18,
    form_project_fields = 19,
    form_overwrite_changed = 20,
};

constexpr int edit_buffer_size = 600; // the largest form, the calendar, uses 531

// Where the cursor is inside the open form, and what has been changed.
struct form_position {
    const field_desc* field_table = nullptr;
    int16_t current_field = 0; // 1-based
    int16_t cursor_pos = 0;    // position inside the field's stored characters
    int16_t cursor_column = 0; // display column inside the field (skips '.', '/')
    int16_t field_count = 0;
    int16_t form_id = 0;
    int16_t field_offset = 0; // where the current field starts in edit_buffer
};

extern int16_t& form_id;
extern const field_desc*& field_table;
extern int16_t& field_count;
extern int16_t& current_field; // 1-based
extern int16_t& cursor_pos;
extern int16_t& cursor_column;
extern int16_t& field_offset;
extern int16_t& previous_field;
extern int16_t& field_modified;   // -1 once the current field was changed
extern int16_t& form_modified;    // -1 once any field of the open form was changed
extern int16_t& progress_entered; // -1 once progress was typed in the task edit form
extern char (&edit_buffer)[edit_buffer_size];

// The task edit form while the add/subtract-hours pop-up borrows the
// start of the edit buffer.
constexpr int saved_field_size = 6;
extern form_position& saved_form_state;
extern char (&saved_field_bytes)[saved_field_size];

// The offset in edit_buffer of field n (1-based) of the open form.
int16_t field_offset_of(int16_t n);

// The descriptor of the field the cursor is in, or nullptr when no form is
// open.
const field_desc* current_field_desc();
