// The video output layer: every drawing operation of QUARN goes through
// these calls, which write cells of `video_memory` (platform/display.h) in
// the current colours, clipped to the right edge of the current text window.
// Rows 1-25 and columns 1-80, 1-based, everywhere.
#pragma once

#include <cstdint>

struct text_window_rect {
    int16_t top, left, bottom, right;
};
extern text_window_rect text_window;

extern uint16_t video_segment;     // B800h colour, B000h monochrome adapter
extern const char* active_palette; // 26 bytes: 13 (foreground, background) pairs

enum colour_role : int {
    role_bar_normal = 0,
    role_bar_highlight = 1,
    role_bar_alert = 2,
    role_outline_normal = 3,
    role_outline_flags = 4,
    role_outline_pointer = 5,
    role_form_labels = 6,
    role_form_fields = 7,
    role_form_protected = 8,
    role_choice_normal = 9,
    role_choice_pointer = 10,
    role_error = 11,
    role_help = 12,
};

// Names of the eight base colours, in 8-byte slots, as the Video
// Configuration form shows them.
extern const char colour_names[8][8];

void init_video();
int16_t detect_display();

void set_window(int top, int left, int bottom, int right);
void set_cursor(int row, int column);
void get_cursor(int& row, int& column);
void save_cursor();
void restore_cursor();

void set_colours(int foreground, int background);
void set_role_colours(int role, bool inverse);
uint8_t current_attribute(); // background x 16 + foreground

// Foreground and background bytes of a role in the active palette.
int role_foreground(int role);
int role_background(int role);

void clear_window();
void put_string(const char* text);
void put_chars(const char* text, int count);
void put_printable(const char* text);
void put_char(char c);
void repeat_char(int count, char c);
// Writes a character at the cursor keeping the cell's attribute, and advances
// (the BIOS teletype request, used by the report view).
void put_teletype(char c);

enum scroll_direction { scroll_up = 0, scroll_down = 1 };
void scroll_region(int top, int left, int bottom, int right, int lines, scroll_direction direction,
                   uint8_t attribute);

void draw_box(int left, int top, int right, int bottom);
// The line under a window's title: a tee on each side border with a
// horizontal line between them, in the current colours.
void draw_separator(int row, int left, int right);

void set_cursor_visible(int flag);
void select_palette();
void reset_screen();

// Code page 437 line-drawing characters.
namespace box {
constexpr char top_left = '\xDA', top_right = '\xBF', bottom_left = '\xC0', bottom_right = '\xD9';
constexpr char horizontal = '\xC4', vertical = '\xB3';
constexpr char tee_left = '\xC3', tee_right = '\xB4', tee_down = '\xC2', tee_up = '\xC1';
constexpr char cross = '\xC5', arrow_up = '\x18', arrow_down = '\x19';
} // namespace box
