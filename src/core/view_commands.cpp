// The keys of a report shown on the screen: paging, scrolling by one line
// and sideways, and closing the view.
#include "core/dispatch.h"
#include "core/program.h"
#include "screen/frame.h"
#include "screen/report_view.h"
#include "screen/windows.h"

void show_report_view() {
    pop_all_windows();
    view_top_line = 0;
    view_offset = 0;
    push_window(3, 2, 21, 78);
    draw_report_view();
    screen_id = screen_report;
}

void cmd_view_page_up() {
    if (view_top_line < 1) return;
    view_top_line -= view_rows;
    if (view_top_line < 0) view_top_line = 0;
    draw_report_view();
}

void cmd_view_page_down() {
    // Stops once the last line is on the screen. With 45 lines and 20 rows the top goes 0, 20, 40
    // and stays there, as only 5 lines remain, so the last page can be partly empty.
    if (report_line_count - view_top_line < view_rows + 1) return;
    view_top_line += view_rows;
    draw_report_view();
}

void cmd_view_left() {
    if (view_offset < 1) return;
    // The offset starts at 0 and both sideways keys move it by 5, so a positive one is at least 5
    // here.
    view_offset -= 5;
    draw_report_view();
}

void cmd_view_right() {
    view_offset += 5;
    draw_report_view();
}

void cmd_view_line_up() {
    if (view_top_line < 1) return;
    view_top_line -= 1;
    scroll_report_view(false);
}

void cmd_view_line_down() {
    // Stepping by one, this test ends at the top line cmd_view_bottom uses: 25 for 45 lines and 20
    // rows.
    if (report_line_count - view_top_line < view_rows + 1) return;
    view_top_line += 1;
    scroll_report_view(true);
}

void cmd_view_top() {
    view_top_line = 0;
    draw_report_view();
}

void cmd_view_bottom() {
    view_top_line = report_line_count - view_rows;
    if (view_top_line < 0) view_top_line = 0;
    draw_report_view();
}

void cmd_view_close() {
    free_report_view();
    close_windows_to_outline();
}
