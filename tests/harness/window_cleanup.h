// Closing whatever a test left open on the screen.
#pragma once

// Pops every window and message box and every saved return state, and
// returns to the outline screen.
void close_all_windows();
