// Opening and drawing the data-entry forms of the catalogue
// (form_catalogue.h): the framed window with its separators, dividers, title
// and labels, the "EDITING" hint box, the field values by display kind and
// the panels of computed values of the record forms.
#pragma once

#include <cstdint>

#include "screen/form_catalogue.h"

// Opens form `form` on `size` bytes of `source`: sets the form state (field
// 1, positions 0), fills edit_buffer (cleared, then the source copied in),
// draws the form, its values and its panel, sets screen_id 9 and shows the
// cursor at field 1. With no source only the form's own field bytes are
// cleared and the rest of edit_buffer is kept (the hours pop-up borrows the
// start of the task edit form's buffer).
void open_form(int16_t form, const void* source, int size);

// Saves the rectangles and draws the window of a form, then its hint box.
// Every form but those that keep the windows under them first closes every
// window (the pull-down menu included).
void draw_form_frame(const form_layout& layout);
void draw_hint_box(int row, int column);

// Draws fields first..last of the open form from edit_buffer in the entry
// field colours; the cursor is hidden meanwhile and shown again after.
void draw_field_values(int first, int last);

// The computed values of the record in edit_buffer, in the protected
// colours; the cursor is kept where it was.
void draw_task_panel();
void draw_resource_panel();
void draw_project_panel();

// Puts the cursor at the current field's row and column + cursor_column.
void place_field_cursor();
