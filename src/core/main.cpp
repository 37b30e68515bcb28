// QUARN's entry point: open the terminal, start up, run the main loop, and
// leave the terminal as it was.
#include <cstdio>
#include <string>

#include "core/program.h"
#include "platform/display.h"
#include "platform/terminal.h"
#include "screen/report_view.h"
#include "screen/video.h"
#include "screen/windows.h"

int main(int argc, char** argv) {
    std::string message;
    if (!open_terminal(message)) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return 1;
    }
    start_program(argc > 1 ? argv[1] : nullptr);
    main_loop();
    pop_all_windows();
    reset_screen();
    present();
    close_terminal();
    // Everything held is given back, so that a leak check at exit finds
    // nothing left over.
    free_report_view();
    free_tables();
    return 0;
}
