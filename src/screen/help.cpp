/*
 * Shows the help pages over the whole screen and puts the earlier screen back afterwards. Opening
 * stacks the screen id, the cursor and a full-screen window; closing takes them off again, so the
 * two calls must come in pairs. Turning a page only changes the shared page number and redraws
 * inside the window already pushed. Page contents are constant tables of positioned texts, which
 * one drawing routine lays over a common frame.
 */
#include "screen/help.h"

#include "screen/screen_state.h"
#include "platform/display.h"
#include "screen/video.h"
#include "screen/windows.h"

namespace {

// Whether the cursor was showing when help opened; help hides it.
bool& cursor_was_visible = screen_layer.help_hid_cursor;

// Row and column are absolute screen positions counted from 1, not offsets inside the frame.
struct help_text {
    int row, column;
    const char* text;
    bool inverse; // headings
};

// These 60 characters start at column 11, after the joint at column 10, and end at column 70. The
// closing joint lands on 71, which leaves nine border columns on each side.
const char bottom_hint[] = " PgDn: Next Page   PgUp: Prev Page   Esc: Return to program ";

// Nothing clips or wraps a text, so each must fit its half: the left half has columns 3 to 33
// before the divider at 35, and the right half starts at 37. Entries at column 52 continue the
// line above them. Row 18 stays free for the separator.
const help_text page1[] = {
    {2, 3, " MAIN SCREEN KEYS ", true},
    {4, 3, " MOVEMENT IN OUTLINE ", true},
    {6, 3, "Up Arrow    - Up one line", false},
    {7, 3, "Down Arrow  - Down one line", false},
    {8, 3, "Left Arrow  - Scroll left", false},
    {9, 3, "Right Arrow - Scroll right", false},
    {10, 3, "Page Up     - Up 21 lines", false},
    {11, 3, "Page Down   - Down 21 lines", false},
    {12, 3, "Ctl-Home    - Go to line 1", false},
    {13, 3, "Ctl-End     - Go to last line", false},
    {14, 3, "Enter       - Edit current line", false},
    {4, 37, " USING MENUS ", true},
    {6, 37, "Select menus - press highlighted letter", false},
    {7, 52, "alone or in combination", false},
    {8, 52, "with Alt key", false},
    {9, 37, "Select menu item - press highlighted", false},
    {10, 52, "letter or press Enter to", false},
    {11, 52, "select current item", false},
    {12, 37, "Left Arrow   - Show menu to left", false},
    {13, 37, "Right Arrow  - Show menu to right", false},
    {14, 37, "Up Arrow     - Move up one menu item", false},
    {15, 37, "Down Arrow   - Move down one menu item", false},
    {16, 37, "Enter        - Select current item", false},
    {17, 37, "Esc          - Return to outline mode", false},
    {19, 3, " OTHER ", true},
    {21, 3, "Esc - Quit from program", false},
    {22, 3, "F1  - Help", false},
};

// Row 15 must stay free of text because this page's separator runs there, with the groups of rows
// 2-13 above it and 16-20 below.
const help_text page2[] = {
    {2, 3, " DATA ENTRY KEYS ", true},
    {4, 3, " FIELD-TO-FIELD MOVEMENT ", true},
    {6, 3, "Up Arrow    - Previous field", false},
    {7, 3, "Down Arrow  - Next field", false},
    {8, 3, "Tab         - Next field", false},
    {9, 3, "Backtab     - Previous field", false},
    {10, 3, "Page Up     - First field", false},
    {11, 3, "Page Down   - Last field", false},
    {12, 3, "Enter       - Next field", false},
    {4, 37, " FIELD EDITING ", true},
    {6, 37, "Left Arrow  - Previous character", false},
    {7, 37, "Right Arrow - Next character", false},
    {8, 37, "Del         - Delete current character", false},
    {9, 37, "Ins         - Toggle insert/typeover modes", false},
    {10, 37, "Backspace   - Delete previous character", false},
    {11, 37, "Home        - Beginning of field", false},
    {12, 37, "End         - End of field", false},
    {13, 37, "+ or -      - Add/subtract working days", false},
    {16, 3, " CHOICE TABLE MOVEMENT ", true},
    {18, 3, "Up Arrow   - Next choice", false},
    {19, 3, "Down Arrow - Previous choice", false},
    {20, 3, "Enter      - Select choice", false},
    {16, 37, " OTHER ", true},
    {18, 37, "F1  - Help", false},
    {19, 37, "F2  - End editing, process changes", false},
    {20, 37, "Esc - Quit editing, discard changes", false},
};

// This page has no divider, so a text may run across column 35.
const help_text page3[] = {
    {2, 3, " QUICK ACCESS KEYS ", true},
    {5, 10, "F1  - Help", false},
    {6, 10, "F2  - End editing and proceed (during data-entry only)", false},
    {7, 10, "F3  - Load new task outline file (same as File-Load)", false},
    {8, 10, "F4  - Save outline file to disk (same as File-Save)", false},
    {9, 10, "F5  - Perform recalc on outline (same as File-Calc)", false},
    {10, 10, "F6  - Update all resources to current date (same as Edit-Update)", false},
    {11, 10, "F7  - Move current task (same as Rearrange-Move)", false},
    {12, 10, "F8  - Print outline report (same as Print-Outline)", false},
    {13, 10, "F9  - Add a new task (same as Add-Task)", false},
    {14, 10, "F10 - Delete current task (same as Delete-Task)", false},
};

// QUARN's own notice.
const help_text page4[] = {
    {2, 3, " ABOUT QUARN ", true},
    {5, 3, "QUARN keeps track of work. A task file holds a short description, the", false},
    {6, 3, "file's working calendar, the projects, the resources (people) and the", false},
    {7, 3, "tasks. Every task is assigned to one resource and may be linked to one", false},
    {8, 3, "project.", false},
    {10, 3, "Each resource works through its tasks one after another on the working", false},
    {11, 3, "calendar. This gives every task its hours remaining, estimated start and", false},
    {12, 3, "end, age and costs, and every project its dates and cost totals.", false},
    {14, 3, "Flags in front of a task line:", false},
    {15, 3, "  P  - priority conflict", false},
    {16, 3, "  C  - commit date conflict", false},
    {17, 3, "  A  - inactive task at or past the age warning level", false},
    {19, 3, "\"Calc\" on the bottom line: the schedule is out of date; F5 recalculates.", false},
    {20, 3, "Changes stay in memory until the file is saved with F4.", false},
    {22, 3, "QUARN is provided as is, without warranty of any kind.", false},
};

// The zero values work as switches: draw_help_page skips that line entirely.
struct help_page_layout {
    const help_text* texts;
    int count;
    int separator_row;  // 0 for none
    int divider_bottom; // last row of the column-35 divider, 0 for none
};

// Takes the text count from the array type, so adding a line to a page table needs no count
// changed by hand.
template <size_t N> constexpr help_page_layout page(const help_text (&t)[N], int sep, int div) {
    return {t, static_cast<int>(N), sep, div};
}

// Page p is element p - 1, so the order here is the order of turning. On page 1 the divider ends
// on the separator at row 18; on page 2 it crosses the one at row 15.
const help_page_layout pages[help_page_count] = {
    page(page1, 18, 18),
    page(page2, 15, 24),
    page(page3, 0, 0),
    page(page4, 0, 0),
};

// Lies between the left texts, which end by column 33, and the right texts, which start at 37.
constexpr int divider_column = 35;

// The column-35 divider from the row-3 separator down to `bottom`, crossing
// the page's own separator.
void divider(int separator_row, int bottom) {
    // Runs after the separators are drawn, because its joint characters have to replace the plain
    // line characters at the crossings.
    for (int row = 3; row <= bottom; ++row) {
        char c = box::vertical;
        // The test for the last row comes before the one for the separator. On page 1 both are row
        // 18, and the divider must end there in a tee, not a cross.
        if (row == 3)
            c = box::tee_down;
        else if (row == bottom)
            c = box::tee_up;
        else if (row == separator_row)
            c = box::cross;
        set_cursor(row, divider_column);
        put_char(c);
    }
}

} // namespace

// A page number outside 1-4 draws page 1, but help_page itself is not corrected.
void draw_help_page(int p) {
    if (p < 1 || p > help_page_count) p = 1;
    const help_page_layout& layout = pages[p - 1];

    set_window(1, 1, 25, 80);
    set_role_colours(role_help, false);
    clear_window();
    // The arguments here are column before row, the reverse of set_window above.
    draw_box(1, 1, 80, 25);
    draw_separator(3, 1, 80);

    // Overwrites part of the bottom border, so it has to follow draw_box.
    set_cursor(25, 10);
    put_char(box::tee_right);
    put_string(bottom_hint);
    put_char(box::tee_left);

    if (layout.separator_row) draw_separator(layout.separator_row, 1, 80);
    if (layout.divider_bottom) divider(layout.separator_row, layout.divider_bottom);

    // Index 5 is the digit after "Page ". One character is replaced, so this works up to page 9,
    // and the total 4 is fixed text that must be changed together with help_page_count.
    char number[] = "Page 0 of 4";
    number[5] = static_cast<char>('0' + p);
    set_cursor(2, 68);
    put_string(number);

    // The texts come last and set their colours one by one, since headings and plain lines
    // alternate within a table.
    for (int i = 0; i < layout.count; ++i) {
        const help_text& t = layout.texts[i];
        set_role_colours(role_help, t.inverse);
        set_cursor(t.row, t.column);
        put_string(t.text);
    }
    // A page could end on a heading, so the plain help colours are set again for whatever is
    // written next.
    set_role_colours(role_help, false);
}

// The old screen id and cursor visibility must be stored before they are overwritten below. There
// is one slot for the visibility: a second call before close_help would record the cursor as
// already hidden.
void open_help() {
    push_return_state(screen_id);
    save_cursor();
    cursor_was_visible = cursor.visible;
    set_cursor_visible(0);
    screen_id = screen_help;
    // The window is pushed before the page is drawn, so that close_help can bring back what lay
    // underneath.
    push_window(1, 1, 25, 80);
    draw_help_page(help_page);
}

// Wraps from page 4 to page 1; any larger value also goes to 1.
void help_next_page() {
    help_page = static_cast<int16_t>(help_page >= help_page_count ? 1 : help_page + 1);
    draw_help_page(help_page);
}

// Wraps from page 1 to page 4, and a value of 0 or less also goes to 4.
void help_previous_page() {
    help_page = static_cast<int16_t>(help_page <= 1 ? help_page_count : help_page - 1);
    draw_help_page(help_page);
}

// Needs a preceding open_help, whose stacked state and window it takes off. The cursor is put back
// only after the window is gone, and is shown only if it was showing before.
void close_help() {
    screen_id = pop_return_state();
    pop_window();
    restore_cursor();
    set_cursor_visible(cursor_was_visible ? 1 : 0);
}
