/*
 * Draws error, status and information boxes and reads the result back from the screen cells, the
 * saved window block and the stack of return states. The expected columns come from the message
 * length, so the tests tie the frame, the text and the saved window to one another. Boxes that
 * wait for a key also change screen_id, and the tests check that the former state can be popped
 * again.
 */
#include "screen/boxes.h"

#include <cstring>

#include "video_cells.h"

using namespace cells;

namespace {

class message_boxes : public screen_fixture {};

// Columns of the box's frame on row `row`: the first and last corner.
std::pair<int, int> frame_columns(int row) {
    // Columns count from 1, so a 0 in the result means that no such corner was found. The last
    // match wins, so the row should hold one box only.
    int first = 0, last = 0;
    for (int column = 1; column <= 80; ++column) {
        char c = ch(row, column);
        if (c == box::top_left || c == box::bottom_left) first = column;
        if (c == box::top_right || c == box::bottom_right) last = column;
    }
    return {first, last};
}

TEST_F(message_boxes, error_box_geometry_follows_the_message_length) {
    // A box is the message plus 5 columns, but at least 21: the 39 characters of the second
    // message give 44, columns 18 to 61, while 6 characters or none give columns 30 to 50.
    struct {
        const char* message;
        int left, right;
    } cases[] = {
        {"No sel", 30, 50},
        {"Total hours must be less than work week", 18, 61},
        {"", 30, 50},
    };
    for (const auto& c : cases) {
        // Each case needs an empty screen and window stack, or the corners of the box before would
        // be found too. GoogleTest calls SetUp and TearDown around the whole test as well, so both
        // run twice in a row here.
        SetUp();
        error_box(c.message);
        EXPECT_EQ(frame_columns(8), std::make_pair(c.left, c.right)) << c.message;
        EXPECT_EQ(frame_columns(12), std::make_pair(c.left, c.right)) << c.message;
        EXPECT_EQ(text(8, c.left + 2, 7), " ERROR ");
        EXPECT_EQ(text(10, c.left + 2, static_cast<int>(std::strlen(c.message))), c.message);
        EXPECT_EQ(text(12, c.right - 16, 15), " press any key ");
        EXPECT_EQ(attr(10, c.left + 1), role_attr(role_error));
        EXPECT_EQ(attr(12, c.right), role_attr(role_error));
        // The block starts with the top row, left column, height and width; rows 8 to 12 make the
        // height 5.
        const uint8_t* block = top_window_block();
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block[0], 8);
        EXPECT_EQ(block[1], c.left);
        EXPECT_EQ(block[2], 5);
        EXPECT_EQ(block[3], c.right - c.left + 1)
            << "the window saves the whole box, both side borders";
        EXPECT_FALSE(cursor.visible);
        TearDown();
    }
}

TEST_F(message_boxes, stacked_error_boxes_return_through_each_state) {
    screen_id = screen_form;
    error_box("first");
    EXPECT_EQ(screen_id, screen_message);
    error_box("second");
    EXPECT_EQ(screen_id, screen_message);
    EXPECT_EQ(window_depth(), 2);
    // Taking a window off does not bring its state back: the caller also pops the return state and
    // stores it in screen_id. The second box was opened from screen_message, so that state comes
    // back first.
    pop_window();
    screen_id = pop_return_state();
    EXPECT_EQ(screen_id, screen_message) << "the lower box is still waiting";
    pop_window();
    screen_id = pop_return_state();
    EXPECT_EQ(screen_id, screen_form);
}

TEST_F(message_boxes, an_over_long_message_keeps_the_box_on_the_screen) {
    std::string message(90, 'm');
    error_box(message.c_str());
    auto [left, right] = frame_columns(8);
    EXPECT_GE(left, 1);
    EXPECT_LE(right, 79);
    EXPECT_EQ(ch(10, right), box::vertical) << "the message stays inside the frame";
}

TEST_F(message_boxes, status_box_is_at_least_twenty_wide) {
    // Both widths are the message length plus 5: 16 gives 21 and 36 gives 41.
    struct {
        const char* message;
        int width; // columns of the saved window, border column included
    } cases[] = {
        {"Saving file.....", 21},
        {"WARNING: Task is linked to a project", 41},
    };
    for (const auto& c : cases) {
        SetUp();
        status_box_role(5, 8, role_choice_normal, c.message);
        const uint8_t* block = top_window_block();
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block[3], c.width) << c.message;
        EXPECT_EQ(frame_columns(5), std::make_pair(8, 8 + c.width - 1));
        EXPECT_EQ(text(6, 10, static_cast<int>(std::strlen(c.message))), c.message);
        EXPECT_EQ(attr(6, 9), role_attr(role_choice_normal));
        EXPECT_EQ(screen_id, screen_outline) << "the state is the caller's";
        TearDown();
    }
}

TEST_F(message_boxes, status_box_takes_plain_colours) {
    status_box(7, 8, 14, 1, "Recalculating...");
    // The attribute holds the background in the high four bits and the foreground in the low four:
    // 1 and 14 make 0x1E.
    EXPECT_EQ(attr(8, 10), 0x1E);
    EXPECT_EQ(text(8, 10, 16), "Recalculating...");
}

TEST_F(message_boxes, program_information_window) {
    screen_id = screen_menu_file;
    show_program_info();
    EXPECT_EQ(frame_columns(8), std::make_pair(20, 60));
    EXPECT_EQ(frame_columns(17), std::make_pair(20, 60));
    EXPECT_EQ(text(10, 20, 3), "\xC3\xC4\xC4");
    EXPECT_EQ(ch(10, 60), box::tee_right);
    EXPECT_EQ(text(9, 22, 25), "QUARN PROGRAM INFORMATION");
    EXPECT_EQ(text(12, 34, 12), "Version 1.11");
    // The twentieth cell is blank, which shows that the line of dashes stops at column 48.
    EXPECT_EQ(text(15, 30, 20), std::string(19, '-') + ' ');
    EXPECT_EQ(attr(11, 28), role_attr(role_form_labels));
    EXPECT_EQ(screen_id, screen_message);
    EXPECT_EQ(pop_return_state(), screen_menu_file);
}

} // namespace
