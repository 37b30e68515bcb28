/*
 * Loads report text, splits it into lines and draws them into video memory. load_report_view fills
 * view_text, view_lines and report_line_count, and draw_report_view shows 21 lines on rows 3 to 23
 * according to view_top_line and view_offset. These are globals, so the fixture frees and resets
 * them after each test.
 */
#include "screen/report_view.h"

#include <string>

#include "platform/memory.h"
#include "video_cells.h"

using namespace cells;

namespace {

class report_view_drawing : public screen_fixture {
  protected:
    void TearDown() override {
        free_report_view();
        view_top_line = 0;
        view_offset = 0;
        screen_fixture::TearDown();
    }
    static void load(const std::string& bytes) {
        // A failed ASSERT here only leaves this helper; the calling test goes on.
        ASSERT_TRUE(load_report_view(bytes.data(), bytes.size()));
    }
    static std::string numbered_lines(int count) {
        std::string report;
        for (int i = 0; i < count; ++i)
            report += "line " + std::to_string(i) + "\r\n";
        return report;
    }
};

TEST_F(report_view_drawing, loading_splits_at_carriage_return_line_feed) {
    // Only the pair of carriage return and line feed ends a line. The second line keeps its lone
    // CR and LF and runs from 5 to 20, and "last" has no ending but still counts.
    load("one\r\ntwo\rstill two\n\r\nlast");
    EXPECT_EQ(report_line_count, 3);
    EXPECT_EQ(view_lines[0], 0);
    EXPECT_EQ(view_lines[1], 5);
    EXPECT_EQ(view_lines[2], 21);
    load("");
    EXPECT_EQ(report_line_count, 0);
    load(numbered_lines(700));
    EXPECT_EQ(report_line_count, 700) << "no fixed limit on lines";
}

TEST_F(report_view_drawing, a_line_shows_76_characters_from_the_offset) {
    std::string line;
    // The characters run through 90 printable codes without a blank, so a text shifted by one
    // column cannot match.
    for (int i = 1; i <= 200; ++i)
        line += static_cast<char>('!' + i % 90);
    load(line + "\r\n");
    view_offset = 10;
    std::memset(video_memory, 0, video_bytes);
    draw_report_view();
    EXPECT_EQ(text(3, 3, 76), line.substr(10, 76)) << "characters 11 to 86";
    EXPECT_EQ(ch(3, 79), ' ');
    EXPECT_EQ(ch(3, 2), ' ');
    EXPECT_EQ(ch(3, 1), '\0') << "the frame column is not touched";
    EXPECT_EQ(attr(3, 40), 0x07);
}

TEST_F(report_view_drawing, the_view_draws_21_lines_from_the_top_line) {
    load(numbered_lines(30));
    // Colours set beforehand must not show in the view, which draws in 0x07.
    set_colours(1, 4);
    view_top_line = 5;
    draw_report_view();
    EXPECT_EQ(text(3, 3, 7), "line 5 ");
    EXPECT_EQ(text(23, 3, 7), "line 25");
    EXPECT_EQ(ch(24, 3), '\0');
    EXPECT_EQ(attr(10, 3), 0x07);
    EXPECT_EQ(attr(10, 50), 0x07);

    view_top_line = 25;
    draw_report_view();
    EXPECT_EQ(text(7, 3, 7), "line 29");
    EXPECT_EQ(text(8, 3, 7), "       ") << "rows past the end stay clear";
}

TEST_F(report_view_drawing, an_offset_past_the_line_leaves_the_row_blank) {
    load("short\r\n");
    view_offset = 40;
    draw_report_view();
    EXPECT_EQ(text(3, 2, 78), std::string(78, ' '));
}

TEST_F(report_view_drawing, a_failed_allocation_leaves_the_view_empty) {
    // Refuses the request for four items, the size of the text. EXPECT is used next so that the
    // hook is removed even when the check fails.
    set_allocation_failure_hook([](size_t count, size_t) { return count == 4; });
    EXPECT_FALSE(load_report_view("abcd", 4));
    set_allocation_failure_hook({});
    EXPECT_EQ(view_text, nullptr);
    EXPECT_EQ(report_line_count, 0);
    draw_report_line(3, 3, 0); // nothing to draw, and no fault
}

} // namespace
