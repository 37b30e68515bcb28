// Real-terminal test driver: runs a command in a pseudo-terminal under a
// private tmux server, types keys into it and reads the screen back.
//
// Typical use:
//
//     TEST(startup, shows_the_frame) {
//         SKIP_WITHOUT_TMUX();
//         term_options options;
//         options.command = QUARN_BINARY;
//         options.working_dir = make_test_dir("startup");
//         term_session term(options);
//         ASSERT_TRUE(term.started()) << term.error();
//         ASSERT_TRUE(term.wait_for_text("F1 Help")) << term.screen_dump();
//         term.send_keys({"M-f"});
//         ASSERT_TRUE(term.wait_for([](term_session& t) { return t.row(3).find("Load") !=
//         std::string::npos; })); term.send_keys({"Escape"}); int status = -1;
//         ASSERT_TRUE(term.wait_for_exit(status)) << term.screen_dump();
//         EXPECT_EQ(status, 0);
//     }
//
// Each session has its own tmux server (tmux -S <socket> -f /dev/null) with
// one window of the given size; the command runs through `sh -c` in the
// given directory with TERM set as asked, and its exit status is written to
// a file when it ends (the pane then stays, showing what the command left on
// the screen). Every wait has a deadline and polls; none is a fixed sleep.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// True when the tmux program can be run.
bool tmux_available();

// The terminal type a session gets unless it asks for one: $QUARN_TEST_TERM
// (each terminal of the test matrix), else xterm-256color.
std::string default_term_type();

// Whether the terminal description of a type is installed; the matrix skips
// a type only when it is not.
bool terminal_type_known(const std::string& type);

// Skips a real-terminal test without tmux, or when the terminal type of the
// matrix has no description installed.
#define SKIP_WITHOUT_TMUX()                                                                        \
    do {                                                                                           \
        if (!tmux_available()) GTEST_SKIP() << "tmux is not installed";                            \
        if (!terminal_type_known(default_term_type()))                                             \
            GTEST_SKIP() << "no terminal description for " << default_term_type()                  \
                         << " (install ncurses-base or ncurses-term)";                             \
    } while (0)

struct term_options {
    std::string command;                 // a shell command line (run by sh -c)
    std::string working_dir;             // empty: the test's current directory
    std::string term = default_term_type(); // TERM inside the pane ("screen" is tmux's own)
    int columns = 80;
    int rows = 25;
    // Extra environment for the command. LC_ALL=C.UTF-8 is set unless given.
    std::vector<std::pair<std::string, std::string>> environment;
};

// One cell of the captured screen. Colours are terminal colour numbers
// (0-7 normal, 8-15 bright, 16-255 the extended palette), -1 for the
// terminal's default.
struct screen_cell {
    std::string text = " "; // the character, UTF-8
    int foreground = -1;
    int background = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool underline = false;
};

// The PC colour (0-15) of a terminal colour number 0-15, as QUARN chooses
// them (the inverse of its colour mapping); -1 for others.
int pc_colour_of_terminal_colour(int colour);

// The text-mode attribute (background x 16 + foreground) a cell shows on a
// 16-colour terminal: bright foregrounds from colours 8-15 (or bold), a
// blinking cell has background + 8. Default colours read as 07h's.
int pc_attribute_of(const screen_cell& cell);

class term_session {
  public:
    explicit term_session(const term_options& options);
    ~term_session(); // ends the tmux server and everything in it
    term_session(const term_session&) = delete;
    term_session& operator=(const term_session&) = delete;

    bool started() const { return started_; }
    const std::string& error() const { return error_; }

    // Keys by tmux name: "F1", "Up", "C-Home", "M-f", "BTab", "Escape",
    // "Enter", "BSpace", "IC", "DC", "PPage", "NPage", or literal letters.
    void send_keys(std::initializer_list<std::string> keys);
    void send_keys(const std::vector<std::string>& keys);
    // Literal text, typed as it is.
    void send_text(const std::string& text);
    // Raw bytes, sent exactly (tmux send-keys -H).
    void send_bytes(const std::string& bytes);

    // The screen as rows of text (UTF-8), each padded to the width.
    std::vector<std::string> screen_text();
    std::string row(int row_1_based); // one row of screen_text()
    // The screen with colours and attributes, rows x columns.
    std::vector<std::vector<screen_cell>> screen_cells();
    // The cursor: 1-based row and column, and whether it is shown.
    void cursor(int& row, int& column, bool& visible);

    // The screen in a readable form with an edge marker, for failure messages.
    std::string screen_dump();

    // Polls `condition` until it holds or `timeout_ms` has passed.
    bool wait_for(const std::function<bool(term_session&)>& condition, int timeout_ms = 5000);
    // Waits for `needle` anywhere on the screen.
    bool wait_for_text(const std::string& needle, int timeout_ms = 5000);
    // Waits for the command to end; `status` is its exit status (128 + n when
    // ended by signal n).
    bool wait_for_exit(int& status, int timeout_ms = 5000);
    // True once the command has ended; `status` then holds its exit status.
    bool exited(int& status);

    // Changes the window size (the command sees SIGWINCH).
    void resize(int columns, int rows);

  private:
    std::string tmux(const std::vector<std::string>& arguments, int* status = nullptr);

    std::string server_;
    std::string dir_;
    std::string status_file_;
    int columns_ = 80;
    int rows_ = 25;
    bool started_ = false;
    std::string error_;
};

// Runs a program directly (no terminal): argv[0] is looked up on PATH, stdin
// is `input` (empty: /dev/null contents), in `working_dir` if given.
struct process_result {
    int status = -1; // exit status, or 128 + signal
    std::string out;
    std::string err;
};
process_result
run_process(const std::vector<std::string>& argv, const std::string& input = "",
            const std::string& working_dir = "",
            const std::vector<std::pair<std::string, std::string>>& environment = {});
