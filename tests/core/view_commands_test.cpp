// The keys of a report shown on the screen.
#include <gtest/gtest.h>

#include <string>

#include "core/dispatch.h"
#include "core/program.h"
#include "harness/screen_test.h"
#include "platform/keyboard.h"
#include "screen/report_view.h"
#include "screen/windows.h"

namespace {

class ReportView : public screen_test {
  protected:
    void show_report_of(int lines, int width = 10) {
        std::string report;
        for (int i = 0; i < lines; ++i) {
            std::string line = "Line " + std::to_string(i + 1);
            while (static_cast<int>(line.size()) < width)
                line += static_cast<char>('a' + line.size() % 26);
            report += line + "\r\n";
        }
        ASSERT_TRUE(load_report_view(report.data(), report.size()));
        show_report_view();
    }
    // Trailing blanks are cut off. On a blank row find_last_not_of returns npos, and adding 1
    // wraps it to 0, which gives an empty string.
    std::string line_on_row(int r) {
        std::string t = text(r, 3, 76);
        return t.substr(0, t.find_last_not_of(' ') + 1);
    }
};

// The view has 21 rows, 3 to 23, so 15 lines fit and the top line must stay at 0 for every key.
TEST_F(ReportView, AShortReportDoesNotPageOrScrollDown) {
    start();
    show_report_of(15);
    EXPECT_EQ(screen_id, 14);
    EXPECT_EQ(line_on_row(3).substr(0, 6), "Line 1");
    for (uint8_t k : {scan::pgdn, scan::down}) {
        keys({key::ext(k)});
        EXPECT_EQ(view_top_line, 0);
    }
    keys({key::ext(scan::end)});
    EXPECT_EQ(view_top_line, 0) << "Bottom shows the report from its first line";
    EXPECT_EQ(line_on_row(3).substr(0, 6), "Line 1");
    EXPECT_EQ(attr(3, 3), 0x07);
}

TEST_F(ReportView, AHundredLinesPageAndScroll) {
    start();
    show_report_of(100);
    keys({key::ext(scan::pgdn)});
    EXPECT_EQ(view_top_line, 21);
    EXPECT_EQ(line_on_row(3).substr(0, 7), "Line 22") << dump();
    keys({key::ext(scan::down)});
    EXPECT_EQ(view_top_line, 22);
    EXPECT_EQ(line_on_row(3).substr(0, 7), "Line 23");
    EXPECT_EQ(line_on_row(23).substr(0, 7), "Line 43") << dump();
    keys({key::ext(scan::up)});
    EXPECT_EQ(view_top_line, 21);
    EXPECT_EQ(line_on_row(3).substr(0, 7), "Line 22");
    keys({key::ext(scan::end)});
    EXPECT_EQ(view_top_line, 79);
    EXPECT_EQ(line_on_row(23).substr(0, 8), "Line 100");
    keys({key::ext(scan::down), key::ext(scan::pgdn)});
    EXPECT_EQ(view_top_line, 79) << "nothing below the last page";
    keys({key::ext(scan::pgup)});
    EXPECT_EQ(view_top_line, 58);
    keys({key::ext(scan::home)});
    EXPECT_EQ(view_top_line, 0);
    keys({key::ext(scan::up), key::ext(scan::pgup)});
    EXPECT_EQ(view_top_line, 0);
}

// Two steps of five put column 10 at the left edge, whose padding letter is 'a' + 10, or 'k'.
TEST_F(ReportView, SidewaysByFiveColumns) {
    start();
    show_report_of(3, 200);
    keys({key::ext(scan::left)});
    EXPECT_EQ(view_offset, 0);
    keys({key::ext(scan::right), key::ext(scan::right)});
    EXPECT_EQ(view_offset, 10);
    EXPECT_EQ(text(3, 3, 4), "klmn") << dump(); // characters 11-14 of the line
}

TEST_F(ReportView, EscClosesTheViewAndRestoresTheOutline) {
    start();
    // The row is kept before the view covers it, for comparison after Esc.
    std::string before = row(10);
    show_report_of(30);
    keys({key(static_cast<char>(27))});
    EXPECT_EQ(screen_id, 0);
    EXPECT_EQ(window_depth(), 0);
    EXPECT_EQ(row(10), before);
    EXPECT_EQ(view_text, nullptr);
}

} // namespace
