// The main screen frame: menu bar, outline frame with the file's path, the
// status line with its counters and status words, and the pull-down menus.
#include "screen/frame.h"

#include <cstdio>
#include <cstring>

#include "core/menus.h"
#include "core/program.h"
#include "data/tables.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "screen/video.h"
#include "screen/windows.h"

namespace {

constexpr int help_column = 72;
constexpr int counters_column = 2;
constexpr int clock_column = 19;
constexpr int separator_columns[] = {75, 68, 62, 55, 44, 17};

constexpr uint8_t num_lock_bit = 0x20;
constexpr uint8_t caps_lock_bit = 0x40;
constexpr uint8_t insert_bit = 0x80;

// Hot letters: role 1's foreground over the given background.
void hot_colours(int background) {
    set_colours(role_foreground(role_bar_highlight), background);
}

// A status word at its fixed place on row 25. The cursor is put back where
// it was, so a form being edited keeps its cursor; a local copy is used so
// the caller's saved-cursor slot is left alone.
void status_word(int column, const char* word, int role, bool lit, bool hot) {
    int row = 0, col = 0;
    get_cursor(row, col);
    if (lit && hot)
        hot_colours(role_background(role_bar_normal));
    else
        set_role_colours(lit ? role : role_bar_normal, false);
    set_cursor(25, column);
    put_string(word);
    set_cursor(row, col);
}

} // namespace

void redraw_screen() {
    set_cursor_visible(0);
    set_role_colours(role_outline_normal, false);
    clear_window();
    set_role_colours(role_bar_normal, false);
    set_cursor(1, 1);
    repeat_char(80, ' ');
    draw_menu_bar();
    set_role_colours(role_outline_normal, false);
    draw_box(1, 2, 80, 24);
    draw_title_line();
    draw_status_line();
}

void draw_menu_bar() {
    if (screen_id == screen_outline) {
        set_cursor(1, 1);
        for (const menu_def& menu : menus) {
            set_role_colours(role_bar_normal, false);
            put_string("  ");
            hot_colours(role_background(role_bar_normal));
            put_chars(menu.title, 1);
            set_role_colours(role_bar_normal, false);
            put_string(menu.title + 1);
        }
        put_string("  ");
    } else {
        set_cursor(1, 2);
        for (int i = 0; i < menu_count; ++i) {
            set_role_colours(role_bar_normal, i == open_menu);
            put_char(' ');
            put_string(menus[i].title);
            put_char(' ');
        }
    }
    set_cursor(1, help_column);
    hot_colours(role_background(role_bar_normal));
    put_string("F1 ");
    set_role_colours(role_bar_normal, false);
    put_string("Help");
}

void close_windows_to_outline() {
    pop_all_windows();
    screen_id = screen_outline;
    draw_menu_bar();
}

void draw_title_line() {
    set_role_colours(role_outline_normal, false);
    set_cursor(2, 2);
    repeat_char(78, box::horizontal);
    char path[sizeof task_file_path + 1] = {};
    std::memcpy(path, task_file_path, sizeof task_file_path);
    int length = static_cast<int>(std::strlen(path));
    set_cursor(2, 40 - length / 2);
    put_char(' ');
    put_string(path);
    put_char(' ');
}

void draw_status_line() {
    set_role_colours(role_bar_normal, false);
    set_cursor(25, 1);
    repeat_char(80, ' ');
    for (int column : separator_columns) {
        set_cursor(25, column);
        put_char(box::vertical);
    }
    // The line was blanked: every word on it is drawn again as it stands now,
    // not left for the idle work, which redraws only what has changed.
    draw_counters();
    draw_clock();
    draw_conflict_word();
    draw_calc_word();
    draw_key_states();
}

void draw_clock() {
    int row = 0, column = 0;
    get_cursor(row, column);
    clock_shown = clock_now();
    char text[25];
    format_clock_text(clock_shown, text);
    set_role_colours(role_bar_normal, false);
    set_cursor(25, clock_column);
    put_printable(text);
    set_cursor(row, column);
}

void draw_counters() {
    // Room for any 32-bit values; the usual text is 13 characters.
    char buffer[48] = {};
    std::snprintf(buffer, sizeof buffer, "R%2.0ld P%3.0ld T%3.0ld",
                  static_cast<long>(resource_capacity - resource_count),
                  static_cast<long>(project_capacity - project_count),
                  static_cast<long>(task_capacity - task_count));
    set_role_colours(role_bar_normal, false);
    set_cursor(25, counters_column);
    put_string(buffer);
}

void draw_conflict_word() {
    status_word(46, "Conflict", role_bar_alert, conflicts_present != 0, false);
}

void draw_calc_word() {
    status_word(57, "Calc", role_bar_alert, recalc_pending != 0, false);
}

void draw_key_states() {
    uint8_t state = keyboard_shift_state();
    shift_state_copy = state;
    insert_mode = (state & insert_bit) != 0 ? -1 : 0;
    status_word(64, "Num", role_bar_highlight, (state & num_lock_bit) != 0, true);
    status_word(70, "Caps", role_bar_highlight, (state & caps_lock_bit) != 0, true);
    status_word(77, "Ins", role_bar_highlight, (state & insert_bit) != 0, true);
}

void draw_pull_down(int count, int item_column, int item_width, const char* const* items,
                    bool full) {
    int c = item_column, w = item_width;
    set_role_colours(role_bar_normal, false);
    if (full) draw_framed_area(2, c - 1, count + 3, c + w + 1);
    for (int i = 0; i < count; ++i) {
        bool highlighted = i == menu_item;
        if (!full && !highlighted && i != previous_menu_item) continue;
        const char* item = items[i];
        int length = static_cast<int>(std::strlen(item));
        set_cursor(i + 3, c);
        set_role_colours(role_bar_normal, highlighted);
        put_char(' ');
        hot_colours(highlighted ? role_foreground(role_bar_normal)
                                : role_background(role_bar_normal));
        put_chars(item, length > 0 ? 1 : 0);
        set_role_colours(role_bar_normal, highlighted);
        if (length > 1) put_string(item + 1);
        if (w > length) repeat_char(w - length, ' ');
    }
}
