// Message boxes: the error box, the one-line status boxes and the
// program-information window.
#include "screen/boxes.h"

#include <cstring>

#include "screen/screen_state.h"
#include "screen/video.h"
#include "screen/windows.h"

namespace {

constexpr int min_box_width = 20;
// The widest box that still fits the screen: centred, a width of 78 puts
// its frame in columns 1 and 79; one more would start it in column 0.
constexpr int max_box_width = 78;

int box_width(int length) {
    return length + 4 < min_box_width ? min_box_width : length + 4;
}

void put_at(int row, int column, const char* text) {
    set_cursor(row, column);
    put_string(text);
}

} // namespace

void error_box(const char* message) {
    set_cursor_visible(0);
    int length = static_cast<int>(std::strlen(message));
    // A message too long for the screen is cut to the box rather than
    // letting the box start left of column 1.
    if (length > max_box_width - 4) length = max_box_width - 4;
    int width = box_width(length);
    int x = (80 - width) / 2;
    int r = x + width;
    set_role_colours(role_error, false);
    push_framed_window(8, x, 12, r);
    put_at(8, x + 2, " ERROR ");
    char shown[max_box_width - 4 + 1] = {};
    std::memcpy(shown, message, static_cast<size_t>(length));
    put_at(10, x + 2, shown);
    put_at(12, r - 16, " press any key ");
    push_return_state(screen_id);
    screen_id = screen_message;
}

void status_box(int row, int column, int foreground, int background, const char* message) {
    int width = box_width(static_cast<int>(std::strlen(message)));
    set_colours(foreground, background);
    push_framed_window(row, column, row + 2, column + width);
    put_at(row + 1, column + 2, message);
}

void status_box_role(int row, int column, int role, const char* message) {
    status_box(row, column, role_foreground(role), role_background(role), message);
}

void show_program_info() {
    set_cursor_visible(0);
    set_role_colours(role_form_labels, false);
    push_framed_window(8, 20, 17, 60);
    draw_separator(10, 20, 60);
    put_at(9, 22, "QUARN PROGRAM INFORMATION");
    put_at(11, 28, "QUARN Work Tracking Tool");
    put_at(12, 34, "Version 1.11");
    put_at(13, 25, "Tasks, resources and projects");
    put_at(14, 30, "kept on one calendar");
    put_at(15, 30, "-------------------");
    push_return_state(screen_id);
    screen_id = screen_message;
}
