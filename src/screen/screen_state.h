// What the screen is showing: the state that decides what the next key
// means, the keyboard-state words as last drawn, and the open pull-down.
#pragma once

#include <cstdint>
#include <ctime>
#include <vector>

#include "screen/form_model.h"

// What the next key means.
enum screen_state : int16_t {
    screen_outline = 0,
    screen_menu_file = 2, // 2..8: the seven pull-down menus
    screen_menu_print = 8,
    screen_form = 9,
    screen_choice = 10,
    screen_popup = 11,
    screen_message = 12,
    screen_move = 13,
    screen_report = 14,
    screen_help = 15,
};

extern int16_t& screen_id;

// Insert mode of field editing: -1 insert, 0 overwrite; follows the
// emulated keyboard's Insert toggle (drawn with the "Ins" word).
extern int16_t& insert_mode;
// The keyboard state the "Num", "Caps" and "Ins" words were last drawn for.
extern uint8_t& shift_state_copy;
// The second the clock on the status line shows.
extern time_t& clock_shown;

// Everything the screen layer holds apart from the saved window rectangles
// and the report view's text (their memory is freed by pop_all_windows and
// free_report_view): a test starts from the start-up state with
// `screen_layer = screen_layer_state{}`. The program's names for the
// members (screen_id, open_menu, form_id, help_page, ...) are declared with
// the code that uses them.
struct screen_layer_state {
    int16_t screen_id = screen_outline;
    int16_t insert_mode = 0;
    uint8_t shift_state_copy = 0xFF;
    time_t clock_shown = 0;

    // The pull-down menus (menus.h).
    int16_t open_menu = 0;
    int8_t menu_item = 0;
    int8_t previous_menu_item = 0;

    // The open form (form_model.h).
    int16_t form_id = 0;
    const field_desc* field_table = nullptr;
    int16_t field_count = 0;
    int16_t current_field = 0;
    int16_t cursor_pos = 0;
    int16_t cursor_column = 0;
    int16_t field_offset = 0;
    int16_t previous_field = 0;
    int16_t field_modified = 0;
    int16_t form_modified = 0;
    int16_t progress_entered = 0;
    char edit_buffer[edit_buffer_size]{};
    form_position saved_form_state{};
    char saved_field_bytes[saved_field_size]{};

    // Help (help.h): the page shown, and whether the cursor showed before.
    int16_t help_page = 1;
    bool help_hid_cursor = false;

    // The screen_id each open message box or help page returns to.
    std::vector<int16_t> return_states;
};
extern screen_layer_state screen_layer;
