// What the screen is showing: the state that decides what the next key
// means, the keyboard-state words as last drawn, and the open pull-down.
#pragma once

#include <cstdint>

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

extern int16_t screen_id;

// Insert mode of field editing: -1 insert, 0 overwrite; follows the
// emulated keyboard's Insert toggle (drawn with the "Ins" word).
extern int16_t insert_mode;
// The keyboard state the "Num", "Caps" and "Ins" words were last drawn for.
extern uint8_t shift_state_copy;
