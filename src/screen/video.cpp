// The video output layer: cells of `video_memory` written in the current
// colours, clipped to the right edge of the text window, and the cursor.
//
// On POSIX there is no video mode to set and no adapter to detect: the
// terminal is checked (80 x 25, known type) by open_terminal() before the
// program draws anything, so init_video only puts this layer into its
// text-mode state (colour segment, full-screen window, white on black).
#include "screen/video.h"

#include <algorithm>

#include "data/tables.h"
#include "platform/display.h"

text_window_rect text_window = {1, 1, 25, 80};
uint16_t video_segment = 0xB800;
const char* active_palette = config.colour_palette;

const char colour_names[8][8] = {"Black", "Blue",    "Green", "Cyan",
                                 "Red",   "Magenta", "Brown", "White"};

namespace {

int foreground = 7;
int background = 0;
int saved_row = 1;
int saved_column = 1;

constexpr uint16_t mono_segment = 0xB000;

// One cell; positions off the 80 x 25 screen are dropped, so an unclipped
// write (put_char, a box at the edge) can never reach outside video_memory.
void write_cell(int row, int column, char c, uint8_t attribute) {
    if (row < 1 || row > screen_rows || column < 1 || column > screen_columns) return;
    size_t at = video_offset(row, column);
    video_memory[at] = static_cast<uint8_t>(c);
    video_memory[at + 1] = attribute;
}

bool is_printable(char c) {
    auto b = static_cast<unsigned char>(c);
    return b >= 32 && b <= 127;
}

// The next cell of a clipped write is still inside the text window.
bool before_right_edge() {
    return cursor.column <= text_window.right;
}

void write_and_advance(char c) {
    write_cell(cursor.row, cursor.column, c, current_attribute());
    ++cursor.column;
}

} // namespace

void init_video() {
    video_segment = 0xB800;
    text_window = {1, 1, 25, 80};
    foreground = 7;
    background = 0;
}

// The terminal stands in for a colour adapter (code 2); "no display" is
// decided by open_terminal() before the program starts drawing.
int16_t detect_display() {
    return 2;
}

void set_window(int top, int left, int bottom, int right) {
    text_window = {static_cast<int16_t>(top), static_cast<int16_t>(left),
                   static_cast<int16_t>(bottom), static_cast<int16_t>(right)};
}

void set_cursor(int row, int column) {
    cursor.row = row;
    cursor.column = column;
}

void get_cursor(int& row, int& column) {
    row = cursor.row;
    column = cursor.column;
}

void save_cursor() {
    get_cursor(saved_row, saved_column);
}
void restore_cursor() {
    set_cursor(saved_row, saved_column);
}

void set_colours(int fg, int bg) {
    if (fg >= 0 && fg <= 15) foreground = fg;
    if (bg >= 0 && bg <= 15) background = bg;
}

int role_foreground(int role) {
    if (role < 0 || role > role_help) return -1;
    return static_cast<unsigned char>(active_palette[2 * role]);
}

int role_background(int role) {
    if (role < 0 || role > role_help) return -1;
    return static_cast<unsigned char>(active_palette[2 * role + 1]);
}

void set_role_colours(int role, bool inverse) {
    int fg = role_foreground(role);
    int bg = role_background(role);
    if (inverse)
        set_colours(bg, fg);
    else
        set_colours(fg, bg);
}

uint8_t current_attribute() {
    return static_cast<uint8_t>(background * 16 + foreground);
}

void clear_window() {
    scroll_region(text_window.top, text_window.left, text_window.bottom, text_window.right, 0,
                  scroll_up, current_attribute());
}

void put_string(const char* text) {
    for (; *text != '\0' && before_right_edge(); ++text)
        write_and_advance(*text);
}

void put_chars(const char* text, int count) {
    for (int i = 0; i < count && before_right_edge(); ++i)
        write_and_advance(is_printable(text[i]) ? text[i] : ' ');
}

void put_printable(const char* text) {
    for (; *text != '\0' && before_right_edge(); ++text)
        if (is_printable(*text)) write_and_advance(*text);
}

void put_char(char c) {
    write_and_advance(c);
}

void repeat_char(int count, char c) {
    if (cursor.column + count - 1 > text_window.right)
        count = text_window.right - cursor.column + 1;
    uint8_t attribute = current_attribute();
    for (int i = 0; i < count; ++i)
        write_cell(cursor.row, cursor.column + i, c, attribute);
}

// The teletype request: bell, backspace, carriage return and line feed move
// the cursor (the last screen row does not scroll); every other byte is
// written over the cell's present attribute, wrapping at column 80.
void put_teletype(char c) {
    switch (c) {
    case '\a':
        return;
    case '\b':
        if (cursor.column > 1) --cursor.column;
        return;
    case '\r':
        cursor.column = 1;
        return;
    case '\n':
        if (cursor.row < screen_rows) ++cursor.row;
        return;
    default:
        break;
    }
    if (cursor.row >= 1 && cursor.row <= screen_rows && cursor.column >= 1 &&
        cursor.column <= screen_columns)
        video_memory[video_offset(cursor.row, cursor.column)] = static_cast<uint8_t>(c);
    if (++cursor.column > screen_columns) {
        cursor.column = 1;
        if (cursor.row < screen_rows) ++cursor.row;
    }
}

void scroll_region(int top, int left, int bottom, int right, int lines, scroll_direction direction,
                   uint8_t attribute) {
    if (top < 1) top = 1;
    if (left < 1) left = 1;
    if (bottom > screen_rows) bottom = screen_rows;
    if (right > screen_columns) right = screen_columns;
    if (top > bottom || left > right) return;
    int height = bottom - top + 1;
    if (lines <= 0 || lines > height) lines = height;
    size_t span = static_cast<size_t>(right - left + 1) * 2;
    // Move the rows that stay visible, in the order that never overwrites a
    // row before it has been copied.
    if (direction == scroll_up) {
        for (int row = top; row + lines <= bottom; ++row)
            std::copy_n(&video_memory[video_offset(row + lines, left)], span,
                        &video_memory[video_offset(row, left)]);
    } else {
        for (int row = bottom; row - lines >= top; --row)
            std::copy_n(&video_memory[video_offset(row - lines, left)], span,
                        &video_memory[video_offset(row, left)]);
    }
    int first_blank = direction == scroll_up ? bottom - lines + 1 : top;
    for (int row = first_blank; row < first_blank + lines; ++row)
        for (int column = left; column <= right; ++column)
            write_cell(row, column, ' ', attribute);
}

void draw_box(int left, int top, int right, int bottom) {
    set_cursor(top, left);
    put_char(box::top_left);
    repeat_char(right - left, box::horizontal);
    set_cursor(top, right);
    put_char(box::top_right);
    set_cursor(bottom, left);
    put_char(box::bottom_left);
    repeat_char(right - left, box::horizontal);
    set_cursor(bottom, right);
    put_char(box::bottom_right);
    for (int row = top + 1; row < bottom; ++row) {
        set_cursor(row, left);
        put_char(box::vertical);
        set_cursor(row, right);
        put_char(box::vertical);
    }
}

void draw_separator(int row, int left, int right) {
    set_cursor(row, left);
    put_char(box::tee_left);
    repeat_char(right - left - 1, box::horizontal);
    set_cursor(row, right);
    put_char(box::tee_right);
}

void set_cursor_visible(int flag) {
    cursor.visible = flag != 0;
    if (!cursor.visible) {
        cursor.start_line = 0x27;
        cursor.end_line = 7;
    } else if (video_segment == mono_segment) {
        cursor.start_line = 12;
        cursor.end_line = 13;
    } else {
        cursor.start_line = 6;
        cursor.end_line = 7;
    }
}

// A terminal without colour is a monochrome display: it shows the monochrome
// table whatever the video mode says, since colours it cannot show would
// reach it only as the shades a monochrome adapter makes of them.
void select_palette() {
    bool colour = config.video_mode[0] == 'C' && !display_is_monochrome();
    active_palette = colour ? config.colour_palette : config.mono_palette;
}

void reset_screen() {
    set_cursor_visible(1);
    set_colours(7, 0);
    clear_window();
}
