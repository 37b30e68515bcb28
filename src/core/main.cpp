// QUARN's entry point: the command line's options, each run without the
// screen, or the full screen: open the terminal, start up, run the main
// loop, and leave the terminal as it was.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "core/batch_commands.h"
#include "core/command_line.h"
#include "core/program.h"
#include "data/tables.h"
#include "data/task_file_watch.h"
#include "platform/display.h"
#include "platform/terminal.h"
#include "screen/report_view.h"
#include "screen/video.h"
#include "screen/windows.h"

namespace {

// Writes all of `bytes` to standard output; false when it could not (a
// closed pipe, a full disk).
bool write_out(const std::string& bytes) {
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size())
        return false;
    return std::fflush(stdout) == 0;
}

int run_screen(const command_line& line) {
    std::string message;
    if (!open_terminal(message)) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return 1;
    }
    start_program(line.has_file ? line.file.c_str() : nullptr);
    main_loop();
    pop_all_windows();
    reset_screen();
    present();
    close_terminal();
    unlock_task_file();
    // Everything held is given back, so that a leak check at exit finds
    // nothing left over.
    free_report_view();
    free_tables();
    return 0;
}

} // namespace

#ifdef QUARN_STATIC_RUNTIME
// What ends the program when an exception is never caught. The C++ runtime
// linked into the program would otherwise bring its own handler, which names
// the exception's type and with it the whole name demangler: code the
// program maps in at start-up and never runs. The abort restores the
// terminal on its way out, as any fatal signal does.
namespace {
[[noreturn]] void on_uncaught_exception() noexcept {
    std::fputs("quarn: an internal error ended the program\n", stderr);
    std::abort();
}
} // namespace

// The runtime's own slot for the handler, taken here so that the runtime's
// default is not linked.
namespace __cxxabiv1 {
std::terminate_handler __terminate_handler = on_uncaught_exception;
}
#endif

int main(int argc, char** argv) {
    command_line line;
    std::string error;
    if (!parse_command_line(argc, argv, line, error)) {
        std::fprintf(stderr, "quarn: %s\nTry 'quarn --help' for more information.\n",
                     error.c_str());
        return exit_failed;
    }
    switch (line.mode) {
    case run_mode::help: return write_out(usage_text()) ? exit_done : exit_failed;
    case run_mode::version: return write_out(version_text()) ? exit_done : exit_failed;
    case run_mode::screen: return run_screen(line);
    default: break;
    }
    std::string out, message;
    int status = run_batch(line, out, message);
    if (!write_out(out)) {
        std::perror("quarn: standard output");
        status = exit_failed;
    }
    if (!message.empty()) std::fputs(message.c_str(), stderr);
    free_tables();
    return status;
}
