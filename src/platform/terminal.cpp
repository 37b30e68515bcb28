/*
 * Takes the terminal into full-screen curses use and gives it back on normal closing, at process
 * exit, around a shell and on a fatal signal. Both ways of opening meet in start_screen, which
 * saves the input modes, installs the signal handlers, creates the curses screen and only then
 * marks `device` as open. Suspending and resuming switch program mode while keeping the screen
 * object and the handlers. A resize signal just sets a flag and writes a byte to a pipe; the
 * curses work waits until terminal_service_wake runs in ordinary code. The handlers read
 * file-level state, so the order in which it is set and cleared matters.
 */
#include "platform/terminal.h"

#include "platform/display.h"
#include "platform/term_strings.h"
#include "platform/terminal_device.h"

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <curses.h>

// The one instance behind the extern declaration. close_terminal assigns a fresh value to it, so
// every field falls back to its default between openings.
terminal_device device;

namespace {

SCREEN* curses_screen = nullptr;
FILE* output_file = nullptr;
FILE* input_file = nullptr;
bool own_files = false; // the FILEs were opened here (test seam) and are closed here

// The input modes as found before curses changed them. They mean something only while
// have_saved_termios is true; tcgetattr fails when the input is a pipe or file.
termios saved_termios{};
bool have_saved_termios = false;

// Written by the fatal-signal handler, so prepared in advance: leave the
// alternate screen, plain attributes, cursor shown, keypad mode off.
char restore_text[256];
// Bytes of restore_text in use. The text has no terminating NUL, so this length is what bounds it.
size_t restore_length = 0;

// Read end, then write end; -1 means closed, which the resize handler tests before it writes.
int wake_pipe[2] = {-1, -1};
// Set by the resize handler and by resume_terminal, cleared by terminal_service_wake once the
// terminal is in program mode.
volatile sig_atomic_t resize_pending = 0;
// Whether a fatal signal must restore the terminal: set while in program mode.
volatile sig_atomic_t restore_on_signal = 0;

// Every signal whose default action ends the process: the terminal is
// restored before it does, and the process still ends by that signal (its
// parent sees 128 + n). SIGPIPE is not among them: it is ignored, so that a
// write to a closed pipe or FIFO is an error return the caller reports.
constexpr int fatal_signals[] = {
    SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGSEGV,   SIGABRT, SIGBUS,  SIGFPE,  SIGILL,
    SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGXFSZ,   SIGVTALRM, SIGPROF, SIGTRAP, SIGSYS,
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};
// Slot i holds the earlier action of fatal_signals[i], so installing and removing must walk the
// list in the same order.
struct sigaction previous_fatal[sizeof fatal_signals / sizeof fatal_signals[0]];
struct sigaction previous_winch;
struct sigaction previous_pipe;
// Stops a second install from saving our own handlers as the previous ones, after which they could
// not be removed.
bool handlers_installed = false;
// Stays true across closing and reopening, so close_terminal is registered with atexit once per
// process.
bool atexit_registered = false;

// Carries on after a short write: if 20 of 50 bytes are taken, the loop sends the other 30. An
// interrupted write is retried; any other error ends it silently, since a signal handler has
// nobody to report to.
void write_all(int fd, const char* text, size_t length) {
    while (length > 0) {
        ssize_t n = write(fd, text, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text += n;
        length -= static_cast<size_t>(n);
    }
}

// Async-signal-safe: only write, tcsetattr, sigaction and raise.
void on_fatal_signal(int sig) {
    // Clear while the shell has the terminal and during closing, so that the handler does not
    // write over a screen that is no longer ours.
    if (restore_on_signal) {
        write_all(device.output_fd, restore_text, restore_length);
        if (have_saved_termios) tcsetattr(device.input_fd, TCSANOW, &saved_termios);
    }
    // Returning to the default action before raising the signal again is what ends the process by
    // that signal; with this handler still in place, raise would only enter it again.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    raise(sig);
}

void on_resize_signal(int) {
    // The write below may change errno, and the interrupted code may be about to read it.
    int saved = errno;
    resize_pending = 1;
    // A full pipe makes this write fail, which does no harm: the bytes already waiting keep the
    // read end readable, and the flag carries the news.
    if (wake_pipe[1] >= 0) {
        char b = 'w';
        ssize_t ignored = write(wake_pipe[1], &b, 1);
        (void)ignored;
    }
    errno = saved;
}

void install_handlers() {
    if (handlers_installed) return;
    struct sigaction sa {};
    sa.sa_handler = on_fatal_signal;
    sigemptyset(&sa.sa_mask);
    // The signal is not blocked inside its own handler, so the raise at the handler's end takes
    // effect at once.
    sa.sa_flags = SA_NODEFER;
    for (size_t i = 0; i < sizeof fatal_signals / sizeof fatal_signals[0]; ++i)
        sigaction(fatal_signals[i], &sa, &previous_fatal[i]);
    struct sigaction winch {};
    winch.sa_handler = on_resize_signal;
    sigemptyset(&winch.sa_mask);
    winch.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &winch, &previous_winch);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &previous_pipe);
    handlers_installed = true;
}

void remove_handlers() {
    if (!handlers_installed) return;
    for (size_t i = 0; i < sizeof fatal_signals / sizeof fatal_signals[0]; ++i)
        sigaction(fatal_signals[i], &previous_fatal[i], nullptr);
    sigaction(SIGWINCH, &previous_winch, nullptr);
    sigaction(SIGPIPE, &previous_pipe, nullptr);
    handlers_installed = false;
}

// Does nothing when the pipe is open. If pipe() fails both ends stay -1, and a resize then only
// sets the flag.
void open_wake_pipe() {
    if (wake_pipe[0] >= 0) return;
    if (pipe(wake_pipe) != 0) {
        wake_pipe[0] = wake_pipe[1] = -1;
        return;
    }
    for (int fd : wake_pipe) {
        // Without O_NONBLOCK a full pipe would block the signal handler, and the draining loop
        // would hang on its last read instead of ending.
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        // Keeps both ends out of programs started with exec, such as the user's shell.
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
}

void close_wake_pipe() {
    for (int& fd : wake_pipe) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
}

// tigetstr answers null for a capability the terminal lacks and (char*)-1 for a name that is not a
// string capability. `value` is left alone in both cases.
bool capability(const char* name, const char*& value) {
    char* s = tigetstr(name);
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return false;
    value = s;
    return true;
}

// Sends a capability to the terminal's own output (putp would use stdout).
void send_capability(const char* name) {
    const char* s = nullptr;
    if (capability(name, s)) send_terminal_string(s, output_file);
}

// Drops a string whole when it does not fit, so half an escape sequence is never sent. With 250
// bytes stored, 5 more are accepted and 6 are refused.
void append_restore(const char* text) {
    size_t n = std::strlen(text);
    if (restore_length + n >= sizeof restore_text) return;
    std::memcpy(restore_text + restore_length, text, n);
    restore_length += n;
}

// Looks everything up while opening, because tigetstr may not be called from a signal handler.
// Leaving the alternate screen comes last; a terminal without that string gets a new line instead,
// so later output does not start in the middle of a row.
void prepare_restore_text() {
    restore_length = 0;
    const char* s = nullptr;
    if (capability("sgr0", s)) append_restore(s);
    if (capability("cnorm", s)) append_restore(s);
    if (capability("rmkx", s)) append_restore(s);
    if (capability("rmcup", s)) {
        append_restore(s);
    } else {
        append_restore("\r\n");
    }
}

// Raw mode on the input side: no echo, no signals from Ctrl-C/Z/\, no flow
// control from Ctrl-S/Q, CR and LF delivered as typed, one byte at a time.
void enter_raw_mode() {
    if (!have_saved_termios) return;
    // Starts from the saved modes, not the current ones, so calling this again after a shell gives
    // the same result whatever the shell left behind.
    termios raw = saved_termios;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ECHONL | ISIG | IEXTEN));
    raw.c_iflag &= static_cast<tcflag_t>(~(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(device.input_fd, TCSANOW, &raw);
}

void leave_raw_mode() {
    if (have_saved_termios) tcsetattr(device.input_fd, TCSANOW, &saved_termios);
}

// The richest colour depth the terminal has pairs for. Every colour gets a
// pair of its own where one more pair is available and the terminal can be
// told to keep its default colours on pair 0; otherwise grey on black shares
// pair 0.
void choose_colours() {
    device.depth = colour_depth::none;
    if (!has_colors() || start_color() == ERR) return;
    const colour_depth depths[] = {colour_depth::sixteen, colour_depth::eight};
    bool chosen = false;
    for (colour_depth depth : depths) {
        // Sixteen colours are tried before eight. A terminal with 8 colours skips the first round
        // and is judged on its pairs in the second.
        if (COLORS < (depth == colour_depth::sixteen ? 16 : 8)) continue;
        if (COLOR_PAIRS >= colour_pairs_needed(depth, pair_numbering::own_pairs) &&
            use_default_colors() == OK) {
            device.depth = depth;
            device.numbering = pair_numbering::own_pairs;
            chosen = true;
        } else if (COLOR_PAIRS >= colour_pairs_needed(depth, pair_numbering::grey_on_pair0)) {
            device.depth = depth;
            device.numbering = pair_numbering::grey_on_pair0;
            chosen = true;
        }
        if (chosen) break;
    }
    if (!chosen) return;
    // Starts at 1 because init_pair cannot redefine pair 0, which curses reserves for the default
    // colours.
    for (int p = 1; p < colour_pairs_needed(device.depth, device.numbering); ++p) {
        short fg = 0, bg = 0;
        colours_of_pair(static_cast<short>(p), device.depth, device.numbering, fg, bg);
        init_pair(static_cast<short>(p), fg, bg);
    }
}

// A terminal type from the environment, made safe to quote in a message.
std::string printable_term(const char* term) {
    // Cuts the name at 40 characters and turns control and non-ASCII bytes into '?', so escape
    // sequences in TERM do not act on the terminal showing the message.
    std::string out;
    for (const char* p = term; *p && out.size() < 40; ++p)
        out += (*p >= 32 && *p < 127) ? *p : '?';
    return out;
}

bool start_screen(const char* term_type, int input_fd, int output_fd, std::string& message) {
    // Only the character type: numbers and dates must not follow the locale.
    if (!std::setlocale(LC_CTYPE, "")) std::setlocale(LC_CTYPE, "C");
    device.utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    device.input_fd = input_fd;
    device.output_fd = output_fd;
    // Must come before newterm, which already changes the terminal's modes.
    have_saved_termios = tcgetattr(input_fd, &saved_termios) == 0;

    if (output_fd == STDOUT_FILENO && input_fd == STDIN_FILENO) {
        output_file = stdout;
        input_file = stdin;
        own_files = false;
    } else {
        // Streams are made on duplicates, so closing them later leaves the caller's own
        // descriptors open.
        output_file = fdopen(dup(output_fd), "w");
        input_file = fdopen(dup(input_fd), "r");
        own_files = true;
    }
    // Comes before newterm because ncurses puts its own handlers only on signals still at their
    // default action.
    install_handlers();
    curses_screen =
        output_file && input_file ? newterm(term_type, output_file, input_file) : nullptr;
    if (!curses_screen) {
        remove_handlers();
        if (own_files) {
            if (output_file) fclose(output_file);
            if (input_file) fclose(input_file);
        }
        output_file = input_file = nullptr;
        message = term_type ? "QUARN does not know the terminal type \"" +
                                  printable_term(term_type) + "\""
                            : "QUARN cannot use this terminal";
        return false;
    }
    set_term(curses_screen);
    const char* cup = nullptr;
    if (!capability("cup", cup)) {
        endwin();
        delscreen(curses_screen);
        curses_screen = nullptr;
        remove_handlers();
        leave_raw_mode();
        message = "QUARN cannot use the terminal type \"" +
                  printable_term(term_type ? term_type : "") + "\" (no cursor addressing)";
        return false;
    }
    raw();
    noecho();
    nonl();
    typeahead(-1); // never cut an update short because a key is waiting
    intrflush(stdscr, FALSE);
    enter_raw_mode();
    // Records the modes just set as curses' program mode, which reset_prog_mode brings back after
    // a shell. It therefore has to follow all the mode changes above.
    def_prog_mode();
    choose_colours();
    prepare_restore_text();
    send_capability("smkx");
    device.screen_open = true;
    device.program_mode = true;
    // Set only now that restore_text is complete, since the handler may use it from here on.
    restore_on_signal = 1;
    device.full_repaint = true;
    open_wake_pipe();
    keyboard_attach(input_fd);
    if (!atexit_registered) {
        std::atexit(close_terminal);
        atexit_registered = true;
    }
    return true;
}

} // namespace

// The checks before start_screen leave the terminal untouched, so a refusal prints normally.
bool open_terminal(std::string& message) {
    if (device.screen_open) return true;
    if (!isatty(STDIN_FILENO)) {
        message = "QUARN needs a terminal: standard input is not a terminal";
        return false;
    }
    if (!isatty(STDOUT_FILENO)) {
        message = "QUARN needs a terminal: standard output is not a terminal";
        return false;
    }
    const char* term = std::getenv("TERM");
    if (!term || !*term) {
        message = "QUARN needs a terminal: TERM is not set";
        return false;
    }
    // A size reported as 0 counts as unknown and passes; the second check then uses the size
    // curses worked out.
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0 &&
        (ws.ws_col < screen_columns || ws.ws_row < screen_rows)) {
        message = "QUARN needs a terminal of at least 80 columns and 25 rows (this one is " +
                  std::to_string(ws.ws_col) + " x " + std::to_string(ws.ws_row) + ")";
        return false;
    }
    if (!start_screen(term, STDIN_FILENO, STDOUT_FILENO, message)) return false;
    if (COLS < screen_columns || LINES < screen_rows) {
        // Copied before closing, which deletes the screen they describe. Closing first also puts
        // the normal screen back before the caller shows the message.
        int cols = COLS, rows = LINES;
        close_terminal();
        message = "QUARN needs a terminal of at least 80 columns and 25 rows (this one is " +
                  std::to_string(cols) + " x " + std::to_string(rows) + ")";
        return false;
    }
    return true;
}

bool open_terminal_on(const char* term_type, int input_fd, int output_fd, int rows, int columns,
                      std::string& message) {
    if (device.screen_open) close_terminal();
    if (!start_screen(term_type, input_fd, output_fd, message)) return false;
    // A pipe or file has no window size to ask for, so the given one is imposed on curses.
    resizeterm(rows, columns);
    return true;
}

void close_terminal() {
    if (!device.screen_open) return;
    // Cleared first, so a fatal signal during the steps below does not send the restore text as
    // well.
    restore_on_signal = 0;
    keyboard_detach();
    // A suspended terminal has had both steps from suspend_terminal already.
    if (device.program_mode) {
        send_capability("rmkx");
        endwin();
    }
    delscreen(curses_screen);
    curses_screen = nullptr;
    leave_raw_mode();
    if (own_files) {
        fclose(output_file);
        fclose(input_file);
    } else {
        fflush(stdout);
    }
    output_file = input_file = nullptr;
    // Handlers go before the pipe, so a late resize signal cannot write to a closed descriptor.
    // `device` is reset last, because leave_raw_mode still needs its input_fd.
    remove_handlers();
    close_wake_pipe();
    device = terminal_device{};
}

bool terminal_is_open() {
    return device.screen_open && device.program_mode;
}

void suspend_terminal() {
    if (!terminal_is_open()) return;
    send_capability("rmkx");
    endwin();
    leave_raw_mode();
    device.program_mode = false;
    restore_on_signal = 0;
}

void resume_terminal() {
    if (!device.screen_open || device.program_mode) return;
    reset_prog_mode();
    enter_raw_mode();
    send_capability("smkx");
    device.program_mode = true;
    restore_on_signal = 1;
    // Set even if no signal came, which also makes the call below repaint. program_mode must be
    // true by then, or that call would return early.
    resize_pending = 1; // the size may have changed meanwhile
    terminal_service_wake();
}

int terminal_wake_fd() {
    return wake_pipe[0];
}

void terminal_service_wake() {
    char drain[64];
    // Drained before the flag is looked at: a signal arriving later leaves a new byte, so the next
    // poll wakes again. While suspended the bytes go but the flag stays.
    while (wake_pipe[0] >= 0 && read(wake_pipe[0], drain, sizeof drain) > 0) {}
    if (!resize_pending || !terminal_is_open()) return;
    resize_pending = 0;
    // Input is asked when output gives no size. If neither does, curses keeps its size and the
    // screen is still repainted.
    winsize ws{};
    if ((ioctl(device.output_fd, TIOCGWINSZ, &ws) == 0 ||
         ioctl(device.input_fd, TIOCGWINSZ, &ws) == 0) &&
        ws.ws_col > 0 && ws.ws_row > 0)
        resizeterm(ws.ws_row, ws.ws_col);
    invalidate_display();
    present();
}
