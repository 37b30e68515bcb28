#include "platform/display.h"

#include "platform/cp437.h"
#include "platform/terminal.h"
#include "platform/terminal_device.h"

#include <climits>
#include <cstring>
#include <cwchar>

#include <curses.h>

uint8_t video_memory[video_bytes];
cursor_state cursor;

namespace {

// What was last sent to the terminal, cell for cell.
uint8_t shadow[video_bytes];
int shown_visibility = -1;

struct glyph {
    wchar_t wc;
    bool line_drawing; // wc is a curses line-drawing letter (A_ALTCHARSET)
};

// Characters for the current locale: Unicode on UTF-8 terminals; elsewhere
// the terminal's line-drawing set for frames and arrows, the locale's own
// character where it has one, and '?' for the rest.
glyph glyph_of(uint8_t byte) {
    char32_t u = cp437_to_unicode(byte);
    if (device.utf8 || u < 0x80) return {static_cast<wchar_t>(u), false};
    if (char letter = cp437_line_drawing_letter(byte)) return {static_cast<wchar_t>(letter), true};
    char buffer[MB_LEN_MAX];
    std::mbstate_t state{};
    if (std::wcrtomb(buffer, static_cast<wchar_t>(u), &state) != static_cast<size_t>(-1))
        return {static_cast<wchar_t>(u), false};
    return {L'?', false};
}

void make_cell(uint8_t character, uint8_t attribute, cchar_t& cell) {
    cell_look look = look_of_attribute(attribute, device.depth, device.numbering);
    // A character the display does not show is sent as a plain blank rather
    // than as the terminal's "invisible" mode, which few terminals have.
    glyph g = glyph_of(look.invisible ? static_cast<uint8_t>(' ') : character);
    attr_t attrs = A_NORMAL;
    if (look.bold) attrs |= A_BOLD;
    if (look.blink) attrs |= A_BLINK;
    if (look.reverse) attrs |= A_REVERSE;
    if (look.underline) attrs |= A_UNDERLINE;
    if (g.line_drawing) attrs |= A_ALTCHARSET;
    wchar_t text[2] = {g.wc, L'\0'};
    setcchar(&cell, text, attrs, look.pair, nullptr);
}

// Sends columns [first, last] of a row (0-based) from video_memory.
void send_run(int row, int first, int last) {
    cchar_t cells[screen_columns];
    const uint8_t* p = video_memory + static_cast<size_t>(row) * row_bytes;
    for (int c = first; c <= last; ++c)
        make_cell(p[c * 2], p[c * 2 + 1], cells[c - first]);
    mvadd_wchnstr(row, first, cells, last - first + 1);
}

void place_cursor() {
    int visibility = cursor.visible ? cursor_visibility_for(cursor.start_line, cursor.end_line) : 0;
    if (visibility != shown_visibility) {
        curs_set(visibility);
        shown_visibility = visibility;
    }
    int row = cursor.row < 1 ? 1 : (cursor.row > screen_rows ? screen_rows : cursor.row);
    int column =
        cursor.column < 1 ? 1 : (cursor.column > screen_columns ? screen_columns : cursor.column);
    move(row - 1, column - 1);
}

} // namespace

int cursor_visibility_for(int start_line, int end_line) {
    if (start_line & 0x20) return 0;
    // The monochrome adapter's shape (12-13), or a shape taller than the
    // two-line underline, is shown as the terminal's block cursor.
    if (start_line >= 8 || end_line - start_line >= 2) return 2;
    return 1;
}

bool display_is_monochrome() {
    return device.screen_open && device.depth == colour_depth::none;
}

void invalidate_display() {
    device.full_repaint = true;
}

void present() {
    if (!device.screen_open || !device.program_mode) return;
    if (device.full_repaint) {
        erase();
        clearok(curscr, TRUE);
        shown_visibility = -1;
    }
    for (int row = 0; row < screen_rows; ++row) {
        const uint8_t* now = video_memory + static_cast<size_t>(row) * row_bytes;
        uint8_t* was = shadow + static_cast<size_t>(row) * row_bytes;
        int first = 0;
        int last = screen_columns - 1;
        if (!device.full_repaint) {
            if (std::memcmp(now, was, row_bytes) == 0) continue;
            while (now[first * 2] == was[first * 2] && now[first * 2 + 1] == was[first * 2 + 1])
                ++first;
            while (now[last * 2] == was[last * 2] && now[last * 2 + 1] == was[last * 2 + 1])
                --last;
        }
        send_run(row, first, last);
        std::memcpy(was + first * 2, now + first * 2, static_cast<size_t>(last - first + 1) * 2);
    }
    device.full_repaint = false;
    place_cursor();
    wnoutrefresh(stdscr);
    doupdate();
}
