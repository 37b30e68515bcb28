// Editing the fields of the open form: moving between fields and inside
// one, typing over or inserting, deleting, and the decimal point. A field
// left with a field command is trimmed, and a decimal field left forwards
// is normalised.
#pragma once

void cmd_next_field();
void cmd_previous_field();
void cmd_first_field();
void cmd_last_field();
void cmd_cursor_right();
void cmd_cursor_left();
void cmd_type_character();
void cmd_delete_character();
void cmd_backspace();
void cmd_field_home();
void cmd_field_end();
void cmd_decimal_point();

// F2 finishes the field the cursor is in as leaving it forwards does: it
// is trimmed, and a decimal field is normalised and redrawn.
void finish_current_field();

// Clears the trailing blanks, NULs and control characters of a field.
void trim_field(char* field, int length);
// Rewrites a decimal field of `length` characters with `decimals` of them
// after the implied point: the integer part right-justified with blanks
// (all blanks when it is 0), the decimals zero-padded; a value of 0 leaves
// the decimals as NULs.
void normalise_decimal_field(char* field, int length, int decimals);
