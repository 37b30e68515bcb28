// The choice tables of the form fields whose values come from a list: which
// field has which table (title, items, width, position), the items of the
// fixed and derived lists, and the keys that move in a table and select
// from it.
#pragma once

// Fills the choice list for the current field of the open form and opens
// it (screen_id 10) with its initial selection: the last item equal to the
// start of the field. False when the field has no table.
bool open_field_choice_table();

// Closes the open field's table, if one is showing, and returns to the
// form; moving to another field or checking the form does this first.
void close_field_choice_table();

// Down and Up in a choice table or a pop-up list: the selection moves by
// one, scrolling the items when it leaves the lines shown; there is no
// wrap-around.
void cmd_next_choice();
void cmd_previous_choice();

// Enter in a field's table: the selected item is copied into the field (as
// much of it as the table's width and the field hold), the table closes,
// and the cursor goes on to the next field.
void cmd_select_choice();
