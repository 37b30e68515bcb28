// Drawing the choice list window.
#include "screen/choice_list.h"

#include <cstring>
#include <vector>

#include "screen/screen_state.h"
#include "screen/video.h"
#include "screen/windows.h"

// Sizes, scrolls and paints the list described by choice_list, whose items, title and position
// must be set beforehand. draw_choice_list settles the selection, derives the width, height and
// first visible item from it, and pushes the window. The item and arrow routines take those
// derived values as they stand, so they come after it; they can then repaint a moved selection or
// a scroll without pushing another window.
choice_list_state choice_list;
const char* (*choice_field_contents)() = nullptr;
void (*choice_place_cursor)() = nullptr;

namespace {

// Length of an item within its field, without trailing blanks and NULs.
int trimmed_length(const char* item, int field_width) {
    int length = 0;
    while (length < field_width && item[length] != '\0')
        ++length;
    while (length > 0 && (item[length - 1] == ' ' || item[length - 1] == '\0'))
        --length;
    return length;
}

// The item's field, blank-filled to `shown` bytes: an item is never read
// past its own width even when the title makes the box wider.
void put_item(const char* item, int field_width, int shown) {
    std::vector<char> cells(static_cast<size_t>(shown > 0 ? shown : 0), ' ');
    for (int i = 0; i < shown && i < field_width; ++i)
        cells[static_cast<size_t>(i)] = item[i];
    put_chars(cells.data(), shown);
}

} // namespace

void draw_choice_list(bool keep_selection) {
    choice_list_state& l = choice_list;
    const char* field = nullptr;
    if (!keep_selection && choice_field_contents != nullptr) field = choice_field_contents();
    // When no item matches, the previous selection stays.
    if (field != nullptr)
        for (int k = 0; k < l.item_count; ++k)
            if (std::memcmp(l.items[k], field, static_cast<size_t>(l.item_width)) == 0)
                l.selected = static_cast<int16_t>(k);

    int longest = static_cast<int>(std::strlen(l.title));
    for (int k = 0; k < l.item_count; ++k) {
        int length = trimmed_length(l.items[k], l.item_width);
        if (length > longest) longest = length;
    }
    // The four extra columns are the two borders and the blank on either side of the text.
    l.width = static_cast<int16_t>(longest + 4);
    int height = l.item_count + 2;
    // Limits the bottom border to row 23: at row 5, 30 items want 32 rows and get 19, which leaves
    // 17 for items.
    if (l.row + height > 24) height = 24 - l.row;
    l.height = static_cast<int16_t>(height);
    l.first_visible = 0;
    // Puts a selection that would fall below the box on its last line: with height 19 and item 20
    // selected, the first visible is 4 and the lines show 4 to 20.
    if (l.selected >= l.height - 2)
        l.first_visible = static_cast<int16_t>(l.selected - l.height + 3);

    int right = l.column + l.width - 1;
    int bottom = l.row + l.height - 1;
    set_cursor_visible(0);
    set_role_colours(role_choice_normal, false);
    push_framed_window(l.row, l.column, bottom, right);
    set_cursor(l.row, l.column + 2);
    put_string(l.title);

    draw_choice_items();
    draw_choice_arrows();

    if (screen_id == screen_choice) set_cursor_visible(1);
    if (choice_place_cursor != nullptr) choice_place_cursor();
}

void draw_choice_item(int k) {
    const choice_list_state& l = choice_list;
    const int line = k - l.first_visible;
    // Item lines count from 0 to height - 3, as the borders take two rows; an item scrolled out of
    // view is skipped, so it cannot overwrite the frame.
    if (k < 0 || k >= l.item_count || line < 0 || line > l.height - 3) return;
    set_role_colours(k == l.selected ? role_choice_pointer : role_choice_normal, false);
    set_cursor(l.row + 1 + line, l.column + 1);
    put_char(' ');
    put_item(l.items[k], l.item_width, l.width - 4);
    put_char(' ');
}

void draw_choice_items() {
    const choice_list_state& l = choice_list;
    for (int j = 0; j <= l.height - 3; ++j)
        draw_choice_item(l.first_visible + j);
}

void draw_choice_arrows() {
    const choice_list_state& l = choice_list;
    int border = l.column + l.width - 1;
    bool above = l.first_visible > 0;
    // The left side is the index of the last item shown.
    bool below = l.first_visible + l.height - 3 < l.item_count - 1;
    set_role_colours(role_choice_normal, above);
    set_cursor(l.row + 1, border);
    put_char(above ? box::arrow_up : box::vertical);
    set_role_colours(role_choice_normal, below);
    set_cursor(l.row + l.height - 2, border);
    put_char(below ? box::arrow_down : box::vertical);
}
