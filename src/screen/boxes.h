// Message boxes: the error box that waits for any key, the one-line status
// box its caller removes, and the program-information window.
#pragma once

// Shows the message in the error box and sets screen_id 12; the next key
// closes it (command 53) and restores the state from before the box.
void error_box(const char* message);

// A one-line box at (row, column) in the given colours; the caller pops it
// (pop_window) when its work is done.
void status_box(int row, int column, int foreground, int background, const char* message);

// status_box in the colours of a role (the callers' usual form).
void status_box_role(int row, int column, int role, const char* message);

void show_program_info();
