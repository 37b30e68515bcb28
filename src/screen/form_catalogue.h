// The catalogue of QUARN's twenty data-entry forms: for each, its window,
// separator rows, dividers, title, labels, hint box and field table, as
// constant data. The form drawing (form_draw.h) reads nothing else, so a
// form's labels and fields are found in one table.
#pragma once

#include <cstdint>
#include <span>

#include "screen/form_model.h"

struct form_label {
    int16_t row, column;
    const char* text;
};

// A column of vertical lines from row `top` to row `bottom`; its ends join
// the separator rows and the bottom border they lie on.
struct form_divider {
    int16_t column, top, bottom;
};

constexpr int form_separator_limit = 2;

struct form_layout {
    int16_t top, left, bottom, right;
    // Separator rows: the first is under the title (top + 2).
    int16_t separators[form_separator_limit];
    int16_t separator_count;
    std::span<const form_divider> dividers = {};
    const char* title;
    // The calendar forms show their title inverted.
    bool inverse_title = false;
    std::span<const form_label> labels = {};
    // Top-left cell of the "EDITING" box; row 0 for a form without one.
    int16_t hint_row = 0, hint_column = 0;
    int16_t role; // colour role of the window
    // Drawn over what is open (the pull-down or the form that opened it)
    // instead of closing every window first.
    bool keeps_windows = false;
    // Element 0 holds the field count in `row`.
    const field_desc* fields;
};

constexpr int form_count = 21;

// The layout of form `form` (0..20).
const form_layout& form_layout_of(int16_t form);

// The number of bytes the fields of a layout fill in the edit buffer.
int form_buffer_size(const form_layout& layout);
