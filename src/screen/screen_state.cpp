/*
 * Defines the one screen_layer object and binds the program's separate state names to its members
 * by reference. A write through screen_id is a write to screen_layer.screen_id, so assigning a
 * fresh screen_layer_state resets what these names show without rebinding them.
 */
#include "screen/screen_state.h"

#include "screen/form_model.h"
#include "screen/help.h"
#include "screen/menus.h"

screen_layer_state screen_layer;

// These must stay references: plain copies would keep their old values when a test assigns a new
// screen_layer_state.
int16_t& screen_id = screen_layer.screen_id;
int16_t& insert_mode = screen_layer.insert_mode;
uint8_t& shift_state_copy = screen_layer.shift_state_copy;
time_t& clock_shown = screen_layer.clock_shown;

int16_t& open_menu = screen_layer.open_menu;
int8_t& menu_item = screen_layer.menu_item;
int8_t& previous_menu_item = screen_layer.previous_menu_item;

int16_t& form_id = screen_layer.form_id;
const field_desc*& field_table = screen_layer.field_table;
int16_t& field_count = screen_layer.field_count;
int16_t& current_field = screen_layer.current_field;
int16_t& cursor_pos = screen_layer.cursor_pos;
int16_t& cursor_column = screen_layer.cursor_column;
int16_t& field_offset = screen_layer.field_offset;
int16_t& previous_field = screen_layer.previous_field;
int16_t& field_modified = screen_layer.field_modified;
int16_t& form_modified = screen_layer.form_modified;
int16_t& progress_entered = screen_layer.progress_entered;
// A reference to the array keeps its length, so sizeof edit_buffer is edit_buffer_size and not the
// size of a pointer.
char (&edit_buffer)[edit_buffer_size] = screen_layer.edit_buffer;
form_position& saved_form_state = screen_layer.saved_form_state;
char (&saved_field_bytes)[saved_field_size] = screen_layer.saved_field_bytes;

int16_t& help_page = screen_layer.help_page;
