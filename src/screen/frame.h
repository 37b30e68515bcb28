// The main screen frame: menu bar (row 1), outline frame with the file's path
// in its top border (rows 2-24), status line (row 25), and its status words.
#pragma once

void redraw_screen();
void draw_menu_bar();
void close_windows_to_outline();
void draw_title_line();
void draw_status_line();
void draw_counters();
void draw_clock(); // the time now, remembered as the time shown
void draw_conflict_word();
void draw_calc_word();
void draw_key_states();

// Menu titles and the pull-down of the open menu.
void draw_pull_down(int count, int item_column, int item_width, const char* const* items,
                    bool full);
