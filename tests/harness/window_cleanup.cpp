/*
 * Empties the windows, then the return states, and selects the outline last.
 */
#include "harness/window_cleanup.h"

#include "core/program.h"
#include "screen/windows.h"

void close_all_windows() {
    pop_all_windows();
    while (return_state_depth() > 0)
        pop_return_state();
    screen_id = screen_outline;
}
