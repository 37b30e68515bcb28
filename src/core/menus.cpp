// The seven pull-down menus: item texts (fixed width, hot letter first),
// their commands and their geometry on the screen.
#include "core/menus.h"

int16_t open_menu = 0;
int8_t menu_item = 0;
int8_t previous_menu_item = 0;

namespace {

const char* const file_items[] = {"Load  (F3)", "New",       "Save  (F4)", "Rename",
                                  "Calc  (F5)", "DOS shell", "Pgm Info",   "Exit"};
const int16_t file_commands[] = {6, 7, 8, 16, 10, 11, 81, 12};

const char* const edit_items[] = {"Task Data",        "Resource Data", "Project Data",
                                  "File description", "Calendar",      "Update resources  (F6)"};
const int16_t edit_commands[] = {13, 14, 15, 16, 17, 79};

const char* const add_items[] = {"Task  (F9)", "Resource", "Project"};
const int16_t add_commands[] = {18, 19, 20};

const char* const delete_items[] = {"Task  (F10)", "Resource", "Project"};
const int16_t delete_commands[] = {21, 22, 23};

const char* const rearrange_items[] = {"Move task  (F7)", "Copy task",        "Hide tasks",
                                       "Display tasks",   "Resource outline", "Project outline"};
const int16_t rearrange_commands[] = {24, 25, 26, 27, 28, 29};

const char* const configure_items[] = {
    "Default Calendar", "Classifications", "General Defaults", "Setup Printer",
    "Task Fields",      "Resource Fields", "Project Fields",   "Video"};
const int16_t configure_commands[] = {30, 35, 31, 59, 89, 92, 93, 90};

const char* const print_items[] = {"Outline  (F8)", "Resource assignments", "Project assignments",
                                   "Cancel print job"};
const int16_t print_commands[] = {32, 34, 82, 91};

} // namespace

const menu_def menus[menu_count] = {
    {"File", 8, 2, 11, file_items, file_commands},
    {"Edit", 6, 8, 23, edit_items, edit_commands},
    {"Add", 3, 14, 11, add_items, add_commands},
    {"Delete", 3, 19, 12, delete_items, delete_commands},
    {"Rearrange", 6, 27, 17, rearrange_items, rearrange_commands},
    {"Configure", 8, 38, 21, configure_items, configure_commands},
    {"Print", 4, 49, 21, print_items, print_commands},
};
