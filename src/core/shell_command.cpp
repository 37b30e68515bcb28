// File, DOS shell: QUARN's screen is saved, the user's shell runs on the
// terminal in its normal mode, and the screen comes back as it was.
#include "core/dispatch.h"
#include "platform/display.h"
#include "platform/shell.h"
#include "screen/boxes.h"
#include "screen/frame.h"
#include "screen/video.h"
#include "screen/windows.h"

void cmd_dos_shell() {
    close_windows_to_outline();
    push_window(1, 1, 25, 80); // the whole screen, given back afterwards
    set_window(1, 1, 25, 80);
    set_colours(7, 0);
    clear_window();
    set_cursor(1, 1);
    set_cursor_visible(1);
    present();
    const bool started = run_user_shell("TYPE 'EXIT' TO RETURN TO QUARN\n");
    set_cursor_visible(0);
    if (!started) {
        pop_window();
        error_box("DOS Shell failed");
        return;
    }
    close_windows_to_outline();
}
