// The seven pull-down menus: item texts (fixed width, hot letter first) and
// their geometry on the screen.
#include "screen/menus.h"

namespace {

// The position in the array is the value of menu_item, so reordering items changes which one a
// highlight number means. First letters differ within each menu.
const char* const file_items[] = {"Load  (F3)", "New",       "Save  (F4)", "Rename",
                                  "Calc  (F5)", "DOS shell", "Pgm Info",   "Exit"};
const char* const edit_items[] = {"Task Data",        "Resource Data", "Project Data",
                                  "File description", "Calendar",      "Update resources  (F6)"};
const char* const add_items[] = {"Task  (F9)", "Resource", "Project"};
const char* const delete_items[] = {"Task  (F10)", "Resource", "Project"};
const char* const rearrange_items[] = {"Move task  (F7)", "Copy task",        "Hide tasks",
                                       "Display tasks",   "Resource outline", "Project outline"};
const char* const configure_items[] = {
    "Default Calendar", "Classifications", "General Defaults", "Setup Printer",
    "Task Fields",      "Resource Fields", "Project Fields",   "Video"};
const char* const print_items[] = {"Outline  (F8)", "Resource assignments", "Project assignments",
                                   "Cancel print job"};

} // namespace

// Counts are entered by hand and must match the arrays above. Each item column is the previous one
// plus the previous title's length and 2, which keeps items under their title in draw_menu_bar:
// File is at 2, so Edit is at 2 + 4 + 2 = 8.
const menu_def menus[menu_count] = {
    {"File", 8, 2, 11, file_items},
    {"Edit", 6, 8, 23, edit_items},
    {"Add", 3, 14, 11, add_items},
    {"Delete", 3, 19, 12, delete_items},
    {"Rearrange", 6, 27, 17, rearrange_items},
    {"Configure", 8, 38, 21, configure_items},
    {"Print", 4, 49, 21, print_items},
};
