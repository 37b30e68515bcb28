// Drawing form values by display kind, and the joints of a form's
// dividers with its separators and bottom border.
#include "screen/form_draw.h"

#include <cstring>
#include <string>

#include "video_cells.h"

using namespace cells;

namespace {

class form_drawing : public screen_fixture {};

// Each case stores raw bytes in edit_buffer and reads the result back from row 5, column 10. The
// point of a decimal exists only on screen: the six bytes "  1250" with 2 decimals become the
// seven characters "  12.50". A decimal or date made of NUL bytes still shows its point or
// slashes, while an empty yes/no field goes blank.
TEST_F(form_drawing, each_display_kind_shows_its_stored_value) {
    struct display_case {
        const char* name;
        field_desc field;
        // A std::string because empty values consist of NUL bytes; its size, not a terminator,
        // says how much is copied.
        std::string stored;
        const char* shown;
    } cases[] = {
        {"decimal 6.2", {5, 10, 6, 0, field_kind::decimal, 2}, "  1250", "  12.50"},
        {"decimal 6.2 empty",
         {5, 10, 6, 0, field_kind::decimal, 2},
         std::string(6, '\0'),
         "    .  "},
        {"integer of 3", {5, 10, 3, 0, field_kind::decimal, 0}, "  5", "  5"},
        {"date", {5, 10, 6, 0, field_kind::date, 0}, "031527", "03/15/27"},
        {"empty date", {5, 10, 6, 0, field_kind::date, 0}, std::string(6, '\0'), "  /  /  "},
        {"yes", {5, 10, 1, 1, field_kind::yes_no, 0}, "Y", "YES"},
        {"no", {5, 10, 1, 1, field_kind::yes_no, 0}, "N", "NO "},
        {"yes/no empty", {5, 10, 1, 1, field_kind::yes_no, 0}, std::string(1, '\0'), "   "},
        {"active", {5, 10, 1, 1, field_kind::active, 0}, "A", "ACTIVE  "},
        {"inactive", {5, 10, 1, 1, field_kind::active, 0}, "I", "INACTIVE"},
        {"status empty", {5, 10, 1, 1, field_kind::active, 0}, "x", "        "},
        {"colour", {5, 10, 1, 1, field_kind::mode, 0}, "C", "COLOR     "},
        {"monochrome", {5, 10, 1, 1, field_kind::mode, 0}, "M", "MONOCHROME"},
        {"text with unprintable bytes",
         {5, 10, 6, 0, field_kind::text, 0},
         std::string("AB\0\x07"
                     "CD",
                     6),
         "AB  CD"},
    };
    for (const display_case& c : cases) {
        SetUp();
        std::memset(video_memory, '#', video_bytes);
        // The field under test sits at index 1, the number given to draw_field_values();
        // field_count leaves out entry 0. The array lives for one pass of the loop, so field_table
        // is set back to nullptr before the pass ends.
        const field_desc table[] = {{1, 0, 0, 0, field_kind::text, 0}, c.field};
        field_table = table;
        field_count = 1;
        std::memset(edit_buffer, 0, sizeof edit_buffer);
        std::memcpy(edit_buffer, c.stored.data(), c.stored.size());
        draw_field_values(1, 1);
        // Taken from the expected text, since more cells can be shown than bytes are stored: a
        // date of 6 bytes fills 8 cells, so the first untouched column is 18.
        const int width = static_cast<int>(std::strlen(c.shown));
        EXPECT_EQ(text(5, 10, width), c.shown) << c.name;
        EXPECT_EQ(ch(5, 10 + width), '#') << c.name << ": nothing past the field";
        EXPECT_EQ(attr(5, 10), role_attr(role_form_fields)) << c.name;
        field_table = nullptr;
        field_count = 0;
    }
}

TEST_F(form_drawing, a_divider_joins_the_separators_it_meets_and_the_bottom_border) {
    const field_desc fields[] = {{0, 0, 0, 0, field_kind::text, 0}};
    // Column, first row, last row. The divider at 20 starts on the separator at row 7, crosses the
    // one at row 10 and ends in the bottom border at row 15.
    const form_divider dividers[] = {{20, 7, 15}, {30, 8, 10}};
    const form_layout layout{5,     10, 15, 40, {7, 10}, 2,    dividers, "T",
                             false, {}, 0,  0,  6,       true, fields};
    draw_form_frame(layout);
    std::string column;
    for (int row = 5; row <= 15; ++row)
        column += ch(row, 20);
    // Top border, title row, then from the first separator to the bottom.
    EXPECT_EQ(column, std::string("\xC4 \xC2\xB3\xB3\xC5\xB3\xB3\xB3\xB3\xC1"));
    // A divider that starts between separators has no joint there; it ends
    // on the second separator.
    EXPECT_EQ(ch(7, 30), box::horizontal);
    EXPECT_EQ(ch(8, 30), box::vertical);
    EXPECT_EQ(ch(10, 30), box::tee_up);
    EXPECT_EQ(ch(11, 30), ' ');
}

} // namespace
