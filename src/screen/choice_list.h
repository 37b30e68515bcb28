// The choice list window: a framed list of fixed-width items, one of them
// selected, scrolled so that the selection is visible, with arrows on its
// right border when more items lie above or below. Its content and keys
// belong to field entry; this is the state and the drawing.
#pragma once

#include <cstdint>

struct choice_list_state {
    int16_t row = 0; // top-left cell of the box
    int16_t column = 0;
    int16_t selected = 0;
    int16_t item_count = 0;
    const char* const* items = nullptr; // item_count fixed-width texts
    int16_t item_width = 0;             // bytes of each item
    const char* title = "";
    int16_t purpose = 0; // what the list chooses; read by field entry
    // Computed by draw_choice_list.
    int16_t height = 0;
    int16_t width = 0;
    int16_t first_visible = 0;
};
extern choice_list_state choice_list;

// Hooks set by the data-entry forms. `choice_field_contents` returns the
// current form field's bytes (at least item_width of them, NUL padded), or
// nullptr when no form field applies; draw_choice_list then selects the last
// item whose first item_width bytes, NULs included, equal the field's.
// `choice_place_cursor` puts the cursor back in the current form field after
// the list is drawn. Either may be empty.
extern const char* (*choice_field_contents)();
extern void (*choice_place_cursor)();

// Pushes a window for the list and draws it. Unless `keep_selection` is set,
// the selection follows the current form field's contents.
void draw_choice_list(bool keep_selection);
// Redraws item k (when it is on a line shown), in the pointer colours when
// it is the selection; or every line of items, after a scroll.
void draw_choice_item(int k);
void draw_choice_items();
// Redraws the two scroll indicators on the right border.
void draw_choice_arrows();
