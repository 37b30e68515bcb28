/*
 * Checks that pushing a window saves the screen cells under a rectangle and that popping it puts
 * them back, by comparing whole copies of video memory. The fixture fills video memory with a
 * known pattern, and each test then pushes, draws over the rectangle and pops, so a cell not
 * restored shows up as a difference. The last test covers a separate stack of return states.
 */
#include "screen/windows.h"

#include <vector>

#include "platform/memory.h"
#include "video_cells.h"

using namespace cells;

namespace {

class window_stack : public screen_fixture {
  protected:
    void SetUp() override {
        screen_fixture::SetUp();
        // Bytes side by side differ by 7, and a byte one row (160 bytes) down differs by 97 modulo
        // 256, so cells restored to a neighbouring place do not match.
        for (size_t i = 0; i < video_bytes; ++i)
            video_memory[i] = static_cast<uint8_t>(i * 7 + i / 160);
    }
    static std::vector<uint8_t> snapshot() { return {video_memory, video_memory + video_bytes}; }
    static void scribble(int row, int column, int height, int width, char c) {
        set_colours(1, 6);
        set_window(row, column, row + height - 1, column + width - 1);
        clear_window();
        // Back to the full screen, so that row and column below are screen positions.
        set_window(1, 1, 25, 80);
        set_cursor(row, column);
        repeat_char(width, c);
    }
};

TEST_F(window_stack, block_holds_the_header_and_the_cells_as_in_video_memory) {
    push_window(4, 10, 2, 3);
    const uint8_t* block = top_window_block();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[0], 4);
    EXPECT_EQ(block[1], 10);
    EXPECT_EQ(block[2], 2);
    EXPECT_EQ(block[3], 3);
    // Saved rows are packed without gaps: 3 cells of 2 bytes make 6, so row 0 starts at byte 4 and
    // row 1 at byte 10.
    for (int i = 0; i < 2; ++i)
        for (int b = 0; b < 6; ++b)
            EXPECT_EQ(block[4 + i * 6 + b], video_memory[video_offset(4 + i, 10) + b]) << i << b;
    EXPECT_EQ(window_depth(), 1);
}

TEST_F(window_stack, nested_windows_restore_exactly_what_they_covered) {
    auto before = snapshot();
    push_window(1, 1, 25, 80);
    scribble(1, 1, 25, 80, 'a');
    auto after_first = snapshot();
    push_window(5, 20, 6, 30);
    scribble(5, 20, 6, 30, 'b');
    push_window(8, 70, 10, 11);
    scribble(8, 70, 10, 11, 'c');
    EXPECT_EQ(window_depth(), 3);
    pop_window();
    pop_window();
    EXPECT_EQ(snapshot(), after_first);
    pop_window();
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(window_depth(), 0);
}

TEST_F(window_stack, pop_on_an_empty_stack_does_nothing) {
    auto before = snapshot();
    pop_window();
    pop_all_windows();
    EXPECT_EQ(window_depth(), 0);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(window_stack, repush_saves_the_last_popped_rectangle_with_present_content) {
    push_window(3, 2, 21, 78);
    scribble(3, 2, 21, 78, 'r');
    pop_window();
    // Changes cells after the pop, so a repush that kept the old saved cells would fail the last
    // comparison.
    scribble(3, 2, 2, 5, 'n');
    auto present = snapshot();
    repush_window();
    const uint8_t* block = top_window_block();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[0], 3);
    EXPECT_EQ(block[1], 2);
    EXPECT_EQ(block[2], 21);
    EXPECT_EQ(block[3], 78);
    scribble(3, 2, 21, 78, 'x');
    pop_window();
    EXPECT_EQ(snapshot(), present);
}

TEST_F(window_stack, the_stack_grows_past_nine_windows) {
    std::vector<std::vector<uint8_t>> states;
    for (int i = 0; i < 14; ++i) {
        states.push_back(snapshot());
        // Each window overlaps the one before, so only popping in reverse order matches; the last
        // covers rows 14-23, columns 27-66.
        push_window(1 + i, 1 + 2 * i, 10, 40);
        scribble(1 + i, 1 + 2 * i, 10, 40, static_cast<char>('A' + i));
    }
    EXPECT_EQ(window_depth(), 14);
    for (int i = 13; i >= 0; --i) {
        pop_window();
        ASSERT_EQ(snapshot(), states[static_cast<size_t>(i)]) << "window " << i + 1;
    }
}

TEST_F(window_stack, a_rectangle_past_the_screen_edge_is_saved_where_it_is_on_screen) {
    auto before = snapshot();
    push_window(20, 60, 10, 30); // rows 20-29, columns 60-89
    // Draws only on the visible part, rows 20-25 and columns 60-80.
    scribble(20, 60, 6, 21, 'e');
    pop_window();
    EXPECT_EQ(snapshot(), before);
}

TEST_F(window_stack, failed_allocation_ends_the_program_with_a_failure_status) {
    // The statement runs in a child process, so neither the exit nor the hook reaches the other
    // tests.
    EXPECT_EXIT(
        {
            set_allocation_failure_hook([](size_t, size_t) { return true; });
            push_window(1, 1, 3, 3);
        },
        ::testing::ExitedWithCode(1), "");
}

TEST_F(window_stack, return_states_come_back_in_reverse_order) {
    push_return_state(9);
    push_return_state(12);
    EXPECT_EQ(return_state_depth(), 2);
    EXPECT_EQ(pop_return_state(), 12);
    EXPECT_EQ(pop_return_state(), 9);
    EXPECT_EQ(pop_return_state(), 0) << "empty: back to the outline";
}

} // namespace
