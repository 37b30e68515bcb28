// Bytes sent to the terminal per change of the screen, QUARN's present()
// beside a plain ncurses program drawing the same screens: one changed cell,
// the outline pointer moving, a return to grey on black, a one-line scroll
// a Page Down, the task edit form opening over the outline and closing
// again, and Tab and Shift-Tab in that form moving between its first two
// fields. Counters: "bytes" (QUARN, per change), "ncurses" (the
// plain program, per change) and "ratio". The time is QUARN's per present.
// Each case runs on xterm-256color, on tmux-256color (no background colour
// erase), on screen (8 colours and 64 pairs, tmux's default), on linux (the
// console: 8 colours) and on vt100 (no colour: QUARN sends the monochrome
// looks, the plain program only bold), writing into an in-memory file.
//
// The plain program is what an ordinary ncurses program does: one colour
// pair per colour combination it meets (pair 0 left alone), every cell of
// the screen written into stdscr with add_wch-style calls, then refresh(),
// which sends what differs.
#include "platform/cp437.h"
#include "platform/display.h"
#include "platform/terminal.h"
#include "platform/terminal_device.h"
#include "data/records.h"
#include "data/tables.h"
#include "core/field_commands.h"
#include "screen/form_draw.h"
#include "screen/windows.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#define NCURSES_WIDECHAR 1
#include <curses.h>

// From screen/video.h, which cannot be included beside curses.h: both
// name `box`.
void select_palette();

namespace {

void put_text(int row, int column, const char* text, uint8_t attribute) {
    for (int i = 0; text[i] && column + i <= screen_columns; ++i) {
        video_memory[video_offset(row, column + i)] = static_cast<uint8_t>(text[i]);
        video_memory[video_offset(row, column + i) + 1] = attribute;
    }
}

// The outline's line for task n, framed; neighbouring lines differ as a
// real outline's do.
void put_task_row(int row, int n, uint8_t attribute) {
    static const char* const verbs[] = {"Write", "Review", "Test", "Ship", "Plan", "Draw", "Order"};
    static const char* const things[] = {"the chapter on resources", "supplier contracts",
                                         "the budget", "site survey", "wiring plans",
                                         "the first prototype", "customer letters",
                                         "the test rig", "spare parts", "release notes", "a"};
    static const char* const states[] = {"ACTIVE", "HOLD", "DONE", "LATE"};
    char line[160];
    std::snprintf(line, sizeof line, "\xB3 %-8s %-6s %-28s %03d.%02d %02d/%02d/%02d %-6s",
                  ("T" + std::to_string(n % 10000)).c_str(), verbs[n % 7], things[n % 11],
                  n * 7 % 400, n * 13 % 100, n % 12 + 1, n % 28 + 1, 24 + n % 3, states[n % 4]);
    std::snprintf(line + std::strlen(line), sizeof line - std::strlen(line), "%*s", 80, "");
    line[79] = '\xB3';
    line[80] = '\0';
    put_text(row, 1, line, 0x17);
    if (attribute != 0x17) put_text(row, 2, std::string(line + 1, 78).c_str(), attribute);
}

// A screen like the outline: menu bar, frame, lines of tasks, status line.
void draw_sample_screen() {
    for (int r = 1; r <= screen_rows; ++r)
        for (int c = 1; c <= screen_columns; ++c)
            put_text(r, c, " ", 0x17);
    for (int c = 1; c <= screen_columns; ++c)
        put_text(1, c, " ", 0x70);
    put_text(1, 2, "File  Edit  Add  Delete  Rearrange  Configure  Print        F1 Help", 0x70);
    put_text(2, 1, "\xDA", 0x17);
    put_text(24, 1, "\xC0", 0x17);
    put_text(2, 80, "\xBF", 0x17);
    put_text(24, 80, "\xD9", 0x17);
    for (int c = 2; c <= 79; ++c) {
        put_text(2, c, "\xC4", 0x17);
        put_text(24, c, "\xC4", 0x17);
    }
    for (int r = 3; r <= 23; ++r)
        put_task_row(r, r, 0x17);
    for (int c = 1; c <= screen_columns; ++c)
        put_text(25, c, " ", 0x70);
    put_text(25, 2, "Num Caps Ins \xB3 Tue Jan 02 10:00:00 2024 \xB3 Tasks 480 Res 49", 0x70);
}

struct byte_sink {
    int fd = memfd_create("present_bench", 0);
    off_t used = 0;
    ~byte_sink() { close(fd); }
    off_t size() const {
        struct stat st {};
        fstat(fd, &st);
        return st.st_size;
    }
};

// The plain ncurses program: its own screen on its own output.
class plain_program {
  public:
    explicit plain_program(const char* term) {
        out_ = fdopen(dup(sink_.fd), "w");
        in_ = std::fopen("/dev/null", "r");
        screen_ = newterm(term, out_, in_);
        set_term(screen_);
        resizeterm(screen_rows, screen_columns);
        raw();
        noecho();
        nonl();
        start_color();
    }
    ~plain_program() {
        endwin();
        delscreen(screen_);
        std::fclose(out_);
        std::fclose(in_);
    }
    // Draws every cell of video_memory and refreshes; returns the bytes sent.
    off_t draw() {
        off_t before = sink_.size();
        for (int r = 0; r < screen_rows; ++r) {
            cchar_t cells[screen_columns];
            for (int c = 0; c < screen_columns; ++c) {
                uint8_t ch = video_memory[video_offset(r + 1, c + 1)];
                uint8_t at = video_memory[video_offset(r + 1, c + 1) + 1];
                wchar_t text[2] = {static_cast<wchar_t>(cp437_to_unicode(ch)), L'\0'};
                attr_t attrs = (at & 0x08) ? A_BOLD : A_NORMAL;
                setcchar(&cells[c], text, attrs, pair_for(at), nullptr);
            }
            mvadd_wchnstr(r, 0, cells, screen_columns);
        }
        move(cursor.row - 1, cursor.column - 1);
        refresh();
        std::fflush(out_);
        return sink_.size() - before;
    }

  private:
    short pair_for(uint8_t attribute) {
        static constexpr short curses_of_pc[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,
                                                  COLOR_CYAN,  COLOR_RED,     COLOR_MAGENTA,
                                                  COLOR_YELLOW, COLOR_WHITE};
        int colours = attribute & 0x77;
        if (pairs_[colours] == 0) {
            pairs_[colours] = ++pairs_used_;
            init_pair(pairs_used_, curses_of_pc[colours & 7], curses_of_pc[(colours >> 4) & 7]);
        }
        return pairs_[colours];
    }
    byte_sink sink_;
    FILE* out_ = nullptr;
    FILE* in_ = nullptr;
    SCREEN* screen_ = nullptr;
    short pairs_[128] = {};
    short pairs_used_ = 0;
};

// A change to the screen; called with 0, 1, 2, ... in turn.
using change = std::function<void(int step)>;

constexpr int reference_steps = 64;

// The plain program's bytes per change over the first steps of a change.
// What is on the screen before the changes are counted: the sample screen,
// and whatever a change starts from (may be empty).
using setup = void (*)();

double plain_bytes_per_change(const char* term, const change& f, setup before) {
    draw_sample_screen();
    if (before != nullptr) before();
    plain_program plain(term);
    plain.draw();
    off_t total = 0;
    for (int step = 0; step < reference_steps; ++step) {
        f(step);
        total += plain.draw();
    }
    return static_cast<double>(total) / reference_steps;
}

void measure(benchmark::State& state, const char* term, const change& f, setup prepare) {
    setenv("LC_ALL", "C.UTF-8", 1);
    double reference = plain_bytes_per_change(term, f, prepare);
    pop_all_windows();

    draw_sample_screen();
    if (prepare != nullptr) prepare();
    byte_sink sink;
    int in_fd = open("/dev/null", O_RDONLY);
    std::string message;
    if (sink.fd < 0 ||
        !open_terminal_on(term, in_fd, sink.fd, screen_rows, screen_columns, message)) {
        state.SkipWithError(("cannot open the terminal: " + message).c_str());
        close(in_fd);
        return;
    }
    cursor.row = 10;
    cursor.column = 5;
    present();
    off_t before = sink.size();
    int step = 0;
    for (auto _ : state) {
        f(step);
        present();
        step = (step + 1) % reference_steps;
    }
    double bytes =
        static_cast<double>(sink.size() - before) / static_cast<double>(state.iterations());
    state.counters["bytes"] = bytes;
    state.counters["ncurses"] = reference;
    state.counters["ratio"] = reference > 0 ? bytes / reference : 0;
    close_terminal();
    close(in_fd);
    pop_all_windows(); // a form the last step left open
}

void one_cell(int step) {
    put_text(12, 40, step % 2 ? "X" : "Y", 0x17);
}

// Moving the outline pointer down and back: the highlight leaves one row
// and lands on the next.
void outline_pointer(int step) {
    int from = 10 + step % 2;
    int to = 10 + (step + 1) % 2;
    put_task_row(from, from, 0x17);
    put_task_row(to, to, 0x30);
}

// A message line in grey on black inside the blue window, shown and taken
// away again: the colour goes back to plain grey on black and out of it.
void grey_on_black_line(int step) {
    if (step % 2 == 0) {
        put_text(12, 20, " Grey on black text ", 0x07);
        put_text(12, 40, " then blue again ", 0x17);
        put_text(12, 57, " and grey ", 0x07);
    } else {
        put_task_row(12, 12, 0x17);
    }
}

// Down at the bottom of the outline: every line moves up one and a new line
// comes in at the bottom.
void scroll_one_line(int step) {
    for (int r = 3; r <= 23; ++r)
        put_task_row(r, r + step + 1, 0x17);
}

// Page Down: the window moves on by 20 lines, the last line shown becoming
// the first.
void page_down(int step) {
    for (int r = 3; r <= 23; ++r)
        put_task_row(r, r + (step + 1) * 20, 0x17);
}

// The task edit form drawn over the outline (frame, labels, hint box,
// values, computed panel).
void open_task_form() {
    static const char palette[26] = {0,  7, 15, 7, 4,  7, 7, 1, 15, 1,  0,  3, 15,
                                     1, 14, 1, 11, 1, 0, 7, 15, 0, 15, 4, 0,  3};
    std::memcpy(config.colour_palette, palette, sizeof palette);
    config.video_mode[0] = 'C';
    select_palette();
    task_rec task{};
    std::memcpy(task.description, "Write the chapter on resources", 30);
    std::memcpy(task.label, "CHAPTER", 7);
    std::memcpy(task.est_working_hours, "  1200", 6);
    std::memcpy(task.date_entered, "120126", 6);
    open_form(form_edit_task, &task, sizeof task);
}

// The form opened, then closed, which gives the outline back.
void task_form_open_close(int step) {
    if (step % 2 == 0) {
        open_task_form();
    } else {
        pop_all_windows();
    }
}

// Tab from Description to Label and Shift-Tab back: only the cursor moves.
void task_form_tab(int step) {
    if (step % 2 == 0) {
        cmd_next_field();
    } else {
        cmd_previous_field();
    }
}

void register_cases() {
    struct named_change {
        const char* name;
        change f;
        setup before = nullptr;
    };
    const named_change changes[] = {
        {"one_cell", one_cell},
        {"outline_pointer", outline_pointer},
        {"grey_on_black", grey_on_black_line},
        {"scroll_one_line", scroll_one_line},
        {"page_down", page_down},
        {"task_form_open_close", task_form_open_close},
        {"task_form_tab", task_form_tab, open_task_form},
    };
    for (const char* term : {"xterm-256color", "tmux-256color", "screen", "linux", "vt100"}) {
        for (const named_change& c : changes) {
            std::string name = std::string("present/") + c.name + "/" + term;
            change f = c.f;
            setup before = c.before;
            benchmark::RegisterBenchmark(name.c_str(), [term, f, before](benchmark::State& state) {
                measure(state, term, f, before);
            });
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    register_cases();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
