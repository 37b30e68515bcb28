/*
 * Fills the global choice_list with made-up items, draws it and checks both the layout written
 * back to it (height, width, first visible item) and the cells on the screen. The item texts
 * belong to the fixture, since the list holds only pointers to them. Two global hooks stand in for
 * a form: one gives the text of the field, which can move the selection, the other is called to
 * place the cursor. Each draw opens a window, so a test that draws again pops the last one first.
 */
#include "screen/choice_list.h"

#include <cstdio>
#include <vector>

#include "video_cells.h"

using namespace cells;

namespace {

class choice_list_drawing : public screen_fixture {
  protected:
    std::vector<std::string> texts;
    std::vector<const char*> pointers;

    void SetUp() override {
        screen_fixture::SetUp();
        choice_field_contents = nullptr;
        choice_place_cursor = nullptr;
    }
    void TearDown() override {
        // The hooks are globals, so one left set would reach the tests that run after this one.
        choice_field_contents = nullptr;
        choice_place_cursor = nullptr;
        screen_fixture::TearDown();
    }
    // `count` items of `width` bytes: "Item nn" padded with blanks.
    void open(int count, int width, int row, int column, const char* title, int selected) {
        texts.clear();
        pointers.clear();
        for (int i = 0; i < count; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "Item %02d", i);
            std::string item(name);
            item.resize(static_cast<size_t>(width), ' ');
            texts.push_back(item);
        }
        // Pointers are taken only once texts has stopped growing: a push_back may move the
        // strings, and a short string keeps its characters inside the moved object.
        for (const auto& t : texts)
            pointers.push_back(t.c_str());
        choice_list = {};
        choice_list.row = static_cast<int16_t>(row);
        choice_list.column = static_cast<int16_t>(column);
        choice_list.selected = static_cast<int16_t>(selected);
        choice_list.item_count = static_cast<int16_t>(count);
        choice_list.items = pointers.data();
        choice_list.item_width = static_cast<int16_t>(width);
        choice_list.title = title;
    }
};

TEST_F(choice_list_drawing, a_long_list_is_cut_at_row_23_and_scrolled_to_the_selection) {
    // From row 5 to row 23 the box is 19 high, which leaves 17 items between the borders. To show
    // item 20 on the last line, the first one visible is 20 - 17 + 1 = 4.
    open(30, 10, 5, 58, "TITLE", 20);
    draw_choice_list(true);
    EXPECT_EQ(choice_list.height, 19);
    EXPECT_EQ(choice_list.width, 11); // "Item 29" is 7 long, plus 4
    EXPECT_EQ(choice_list.first_visible, 4);
    EXPECT_EQ(ch(5, 58), box::top_left);
    EXPECT_EQ(ch(23, 58), box::bottom_left);
    EXPECT_EQ(text(5, 60, 5), "TITLE");
    EXPECT_EQ(text(6, 59, 9), " Item 04 ");
    EXPECT_EQ(text(22, 59, 9), " Item 20 ") << "17 items shown, the selection last";
    EXPECT_EQ(attr(22, 60), role_attr(role_choice_pointer));
    EXPECT_EQ(attr(21, 60), role_attr(role_choice_normal));
    EXPECT_EQ(ch(6, 68), box::arrow_up);
    EXPECT_EQ(attr(6, 68), role_attr(role_choice_normal, true));
    EXPECT_EQ(ch(22, 68), box::arrow_down);
    EXPECT_EQ(ch(14, 68), box::vertical);
    EXPECT_FALSE(cursor.visible);
    EXPECT_EQ(window_depth(), 1);
}

TEST_F(choice_list_drawing, a_short_list_has_no_arrows) {
    open(3, 10, 4, 58, "RESOURCES", 0);
    draw_choice_list(true);
    EXPECT_EQ(choice_list.height, 5);
    // "RESOURCES" has 9 characters, more than the 7 of an item, and 9 + 4 = 13 puts the right
    // border in column 70.
    EXPECT_EQ(choice_list.width, 13) << "the title is the widest";
    EXPECT_EQ(choice_list.first_visible, 0);
    EXPECT_EQ(ch(5, 70), box::vertical);
    EXPECT_EQ(ch(7, 70), box::vertical);
    EXPECT_EQ(attr(5, 70), role_attr(role_choice_normal));
    EXPECT_EQ(text(5, 59, 11), " Item 00   ") << "the field shown, blank past its width";
    EXPECT_EQ(attr(5, 60), role_attr(role_choice_pointer));
}

TEST_F(choice_list_drawing, arrows_follow_the_first_visible_item) {
    open(30, 10, 5, 58, "T", 0);
    draw_choice_list(true);
    EXPECT_EQ(ch(6, 68), box::vertical);
    EXPECT_EQ(ch(22, 68), box::arrow_down);
    // Changed by hand without drawing the list again, so only the arrows are tested: 13 + 17 - 1 =
    // 29 is the last item, and nothing is left below.
    choice_list.first_visible = 13; // items 13-29: the last one shown
    draw_choice_arrows();
    EXPECT_EQ(ch(6, 68), box::arrow_up);
    EXPECT_EQ(ch(22, 68), box::vertical);
}

// Padded to 10 bytes like the items it is compared with. The hook takes no arguments, so the test
// changes its answer through this pointer.
const char* field_value = "Item 07   ";
const char* field() {
    return field_value;
}
int cursor_calls = 0;
void place() {
    ++cursor_calls;
}

TEST_F(choice_list_drawing, the_selection_follows_the_form_field_unless_kept) {
    open(10, 10, 5, 20, "T", 2);
    choice_field_contents = field;
    choice_place_cursor = place;
    cursor_calls = 0;
    draw_choice_list(true);
    // With true the list keeps selection 2 although the field reads "Item 07"; with false the
    // field's text is looked up and item 7 is selected.
    EXPECT_EQ(choice_list.selected, 2);
    pop_window();
    draw_choice_list(false);
    EXPECT_EQ(choice_list.selected, 7);
    // The cursor hook ran once for each of the two draws, whether the selection was kept or not.
    EXPECT_EQ(cursor_calls, 2);
    pop_window();
    field_value = "nothing   ";
    choice_list.selected = 3;
    draw_choice_list(false);
    EXPECT_EQ(choice_list.selected, 3) << "no match keeps the caller's choice";
    // Put back for any later run of this test in the same process, whose second draw expects item
    // 7.
    field_value = "Item 07   ";
}

TEST_F(choice_list_drawing, the_cursor_shows_only_inside_a_form) {
    open(3, 10, 5, 20, "T", 0);
    // The same list is drawn twice and only screen_id differs, so the state at the time of drawing
    // decides whether the cursor shows.
    screen_id = screen_choice;
    draw_choice_list(true);
    EXPECT_TRUE(cursor.visible);
    pop_window();
    screen_id = screen_popup;
    draw_choice_list(true);
    EXPECT_FALSE(cursor.visible);
}

} // namespace
