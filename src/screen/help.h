// The help screens: four full-screen pages over whatever is showing, turned
// with PgDn and PgUp; Esc returns to exactly the screen, state and cursor
// the user left.
#pragma once

#include <cstdint>

constexpr int help_page_count = 4;

// The page shown, 1-4; kept when help closes, so F1 reopens it.
extern int16_t& help_page;

void open_help();
void close_help();
void help_next_page();
void help_previous_page();
void draw_help_page(int page);
