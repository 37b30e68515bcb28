// The pull-down menus as the screen shows them: titles, item texts,
// geometry and the highlight state. What each item does is the commands'.
#pragma once

#include <cstdint>

extern int16_t& open_menu;         // 0 File .. 6 Print (screen_id - 2)
extern int8_t& menu_item;          // highlighted item, 0 = first
extern int8_t& previous_menu_item; // item highlighted before the last Up or Down

struct menu_def {
    const char* title; // "File", ...
    int item_count;
    int item_column; // column of the items (one left of the hot letter)
    int item_width;
    const char* const* items; // fixed-width item texts
};
constexpr int menu_count = 7;
extern const menu_def menus[menu_count];
