/*
 * Pops up a list of values for the current form field and copies the chosen one into the form's
 * edit buffer. Opening finds the field's entry in a table of placements, gathers pointers to the
 * item texts and hands them to the shared choice_list state, which the movement commands then
 * update and redraw. Selecting or closing pops the window and returns the screen to the form. The
 * texts are not copied, so the tables they point into must stay put while the list is open.
 */
#include "entry/choice_tables.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "data/records.h"
#include "data/tables.h"
#include "entry/field_entry.h"
#include "screen/choice_list.h"
#include "screen/form_draw.h"
#include "screen/form_model.h"
#include "screen/screen_state.h"
#include "screen/video.h"
#include "screen/windows.h"

namespace {

// The fixed lists, one NUL-padded slot per item.
constexpr char colour_items[8][8] = {"Black", "Blue", "Green", "Cyan",
                                     "Red",   "Magenta", "Brown", "White"};
constexpr char format_items[8][7] = {"8-N-1", "8-N-2", "8-E-1", "8-O-1",
                                     "7-E-2", "7-O-2", "7-E-1", "7-O-1"};
// Every speed right-justified in four characters.
constexpr char speed_items[8][6] = {" 110", " 150", " 300", " 600",
                                    "1200", "2400", "4800", "9600"};
constexpr char port_items[5][5] = {"LPT1", "LPT2", "LPT3", "COM1", "COM2"};
constexpr char device_items[4][14] = {"Printer", "Screen", "Print File", "ASCII Data"};
constexpr char page_number_items[4][14] = {"Left", "Center", "Right", "None"};
constexpr char pitch_items[4][11] = {"Expanded", "10 pitch", "12 pitch", "Condensed"};

// The blank first item of the classification and project lists: selecting
// it clears the field.
constexpr char blank_item[16] = {};

enum class list_kind {
    drivers,
    classes,
    resources,
    projects,
    ports,
    speeds,
    formats,
    devices,
    page_numbers,
    fonts_of_form,
    fonts_of_driver,
    files,
    colours,
};

struct table_entry {
    int16_t form;
    int16_t first_field, last_field; // the fields the table serves
    const char* title;
    list_kind list;
    // Becomes item_width, the upper limit on what cmd_select_choice copies from an item, so it
    // must not exceed the slot of any item in the list: 4 fits the five-byte port slots, 15 the
    // 16-byte blank_item.
    int16_t width;
    int16_t row; // -1: by field (below)
    int16_t column;
};

// Row -1: the FONTS tables of the driver form open at field - 6, those of
// the print options form at field + 6.
const table_entry tables[] = {
    {form_general_defaults, 4, 4, "DRIVERS", list_kind::drivers, 9, 12, 44},
    {form_add_task, 4, 4, "CLASSES", list_kind::classes, 15, 11, 29},
    {form_add_task, 5, 5, "RESOURCES", list_kind::resources, 10, 9, 59},
    {form_add_task, 6, 6, "PROJECTS", list_kind::projects, 10, 10, 59},
    {form_edit_task, 4, 4, "CLASSES", list_kind::classes, 15, 9, 29},
    {form_edit_task, 5, 5, "RESOURCES", list_kind::resources, 10, 7, 59},
    {form_edit_task, 6, 6, "PROJECTS", list_kind::projects, 10, 8, 59},
    {form_printer_driver, 2, 2, "PORT", list_kind::ports, 4, 6, 26},
    {form_printer_driver, 3, 3, "SPD", list_kind::speeds, 4, 7, 26},
    {form_printer_driver, 4, 4, "FMTS", list_kind::formats, 5, 8, 25},
    {form_printer_driver, 5, 5, "OUT DEVICE", list_kind::devices, 10, 9, 20},
    {form_printer_driver, 11, 11, "PAGE #", list_kind::page_numbers, 6, 7, 60},
    {form_printer_driver, 13, 15, "FONTS", list_kind::fonts_of_form, 10, -1, 66},
    {form_printer_options, 1, 1, "OUT DEVICE", list_kind::devices, 10, 7, 45},
    {form_printer_options, 2, 2, "PORT", list_kind::ports, 4, 8, 51},
    {form_printer_options, 8, 8, "PAGE #", list_kind::page_numbers, 6, 14, 49},
    {form_printer_options, 10, 12, "FONTS", list_kind::fonts_of_driver, 10, -1, 45},
    {form_load_file, 2, 2, "FILES", list_kind::files, 9, 12, 40},
};

// The video form: every foreground and background field of the 13 colour
// groups (fields 2, 3, 6, 7, ..., 50, 51).
constexpr table_entry colour_table = {form_video, 2, 51, "COLORS", list_kind::colours, 7, 10, 60};

// Within the range the fields run in fours, of which the first two hold colours: field 7 gives (7
// - 2) % 4 = 1 and counts, field 8 gives 2 and does not.
bool is_colour_field(int field) {
    return field >= 2 && field <= 51 && (field - 2) % 4 < 2;
}

// The video form is settled before the scan because its range 2 to 51 also spans fields that take
// no colour. On other forms a field that no row covers yields null, meaning it has no list.
const table_entry* table_for_current_field() {
    if (form_id == form_video) return is_colour_field(current_field) ? &colour_table : nullptr;
    for (const table_entry& t : tables)
        if (t.form == form_id && current_field >= t.first_field && current_field <= t.last_field)
            return &t;
    return nullptr;
}

// Backs choice_list.items, which is this vector's bare data pointer: adding to the vector while a
// list is open could leave that pointer dangling. It outlives open_field_choice_table because
// selecting reads the items later.
std::vector<const char*> items;

// Both dimensions are deduced from the argument, so lists with different slot sizes share this
// function.
template <std::size_t count, std::size_t slot>
void add_fixed(const char (&list)[count][slot]) {
    for (const char* item : list)
        items.push_back(item);
}

// The four pitches, then the driver's own pitches that have a name.
void add_fonts(const char* driver_bytes) {
    add_fixed(pitch_items);
    for (int k = 0; k < 2; ++k) {
        // Works on raw bytes so that the edit buffer and the driver record can both be read; the
        // edit buffer must therefore be laid out as a driver_rec when it is passed here.
        const char* name = driver_bytes + offsetof(driver_rec, user_pitch) +
                           static_cast<std::size_t>(k) * sizeof(driver_rec::user_pitch_slot);
        if (name[0] != '\0') items.push_back(name);
    }
}

void fill_items(list_kind list) {
    items.clear();
    switch (list) {
    case list_kind::drivers:
    case list_kind::files:
        // Both lists come from the shared file_list, so it must already hold the names meant for
        // this field when the table opens.
        for (int k = 0; k < file_list_count; ++k)
            items.push_back(file_list[k]);
        break;
    case list_kind::classes:
        items.push_back(blank_item);
        for (const char* name : config.classifications)
            if (name[0] != '\0') items.push_back(name);
        break;
    case list_kind::resources:
        // There is no blank item here, so this list can clear the field only when no resource
        // exists and the list is empty.
        for (int k = 0; k < resource_count; ++k)
            items.push_back(resource_table[k].label);
        break;
    case list_kind::projects:
        items.push_back(blank_item);
        for (int k = 0; k < project_count; ++k)
            items.push_back(project_table[k].label);
        break;
    case list_kind::ports:
        add_fixed(port_items);
        break;
    case list_kind::speeds:
        add_fixed(speed_items);
        break;
    case list_kind::formats:
        add_fixed(format_items);
        break;
    case list_kind::devices:
        add_fixed(device_items);
        break;
    case list_kind::page_numbers:
        add_fixed(page_number_items);
        break;
    case list_kind::fonts_of_form:
        add_fonts(edit_buffer);
        break;
    case list_kind::fonts_of_driver:
        add_fonts(reinterpret_cast<const char*>(&driver));
        break;
    case list_kind::colours:
        add_fixed(colour_items);
        break;
    }
}

const char* current_field_bytes() {
    return edit_buffer + field_offset;
}

// Only a table over a field has the cursor in that field; a pop-up list
// outside a form keeps it hidden where it is.
void place_cursor_in_field() {
    if (screen_id == screen_choice) place_field_cursor();
}

// Lines of items the window shows.
int visible_lines() {
    // Two of the window's rows hold no items: a height of 10 leaves 8.
    return choice_list.height - 2;
}

// Stops at both ends instead of wrapping, and does nothing in an empty list. Scrolling shifts by
// step, which keeps the selection in view because the callers move by one: with 8 lines from item
// 0, going from item 7 to 8 makes item 1 the first visible.
void move_selection(int step) {
    choice_list_state& l = choice_list;
    const int target = l.selected + step;
    if (target < 0 || target >= l.item_count) return;
    const int old = l.selected;
    l.selected = static_cast<int16_t>(target);
    if (target >= l.first_visible + visible_lines() || target < l.first_visible) {
        l.first_visible = static_cast<int16_t>(l.first_visible + step);
        draw_choice_items();
    } else {
        // Without a scroll only the line losing the selection and the one gaining it change, so
        // the rest is not redrawn.
        draw_choice_item(old);
        draw_choice_item(target);
    }
    draw_choice_arrows();
    place_cursor_in_field();
}

} // namespace

bool open_field_choice_table() {
    const table_entry* t = table_for_current_field();
    if (t == nullptr) return false;
    fill_items(t->list);
    choice_list = choice_list_state{};
    // Field 13 of the driver form opens at row 7, field 10 of the print options form at row 16.
    choice_list.row = t->row >= 0 ? t->row
                      : t->form == form_printer_driver
                          ? static_cast<int16_t>(current_field - 6)
                          : static_cast<int16_t>(current_field + 6);
    choice_list.column = t->column;
    choice_list.item_count = static_cast<int16_t>(items.size());
    choice_list.items = items.data();
    choice_list.item_width = t->width;
    choice_list.title = t->title;
    // Set ahead of drawing because place_cursor_in_field, handed over below, acts only under this
    // screen id.
    screen_id = screen_choice;
    // The initial selection: the last item equal to the start of the field.
    choice_field_contents = current_field_bytes;
    choice_place_cursor = place_cursor_in_field;
    draw_choice_list(false);
    return true;
}

// Leaves the field's value alone. The check keeps a call without an open list from popping some
// other window.
void close_field_choice_table() {
    if (screen_id != screen_choice) return;
    pop_window();
    screen_id = screen_form;
}

void cmd_next_choice() {
    move_selection(1);
}

void cmd_previous_choice() {
    move_selection(-1);
}

void cmd_select_choice() {
    const field_desc* field = current_field_desc();
    if (field == nullptr) return;
    char* value = edit_buffer + field_offset;
    // The smaller length bounds the copy: an item width of 10 writes 8 bytes into a field of 8,
    // while in a field of 12 the last 4 keep what they held.
    const int copied = std::min<int>(choice_list.item_width, field->length);
    if (choice_list.selected < choice_list.item_count) {
        // Copies the padding too, which wipes a longer old value: "Red" over "Magenta" in a
        // seven-character field writes three letters and four NULs.
        std::memcpy(value, choice_list.items[choice_list.selected],
                    static_cast<std::size_t>(copied));
    } else {
        // An empty list (no driver files): selecting clears the field.
        std::memset(value, 0, static_cast<std::size_t>(copied));
    }
    pop_window();
    screen_id = screen_form;
    // Drawn after the pop, since the value belongs to the form that is current again.
    draw_field_values(current_field, current_field);
    previous_field = current_field;
    // Wraps after the last field: on a form of 12 fields, 5 leads to 6 and 12 to 1.
    current_field = current_field >= field_count ? int16_t{1}
                                                 : static_cast<int16_t>(current_field + 1);
    enter_field(field_arrival::next_field);
    // Set even if the chosen item equals the old value, as the two are not compared.
    form_modified = -1;
    if (form_edits_open_file(form_id)) file_changed = -1;
}
