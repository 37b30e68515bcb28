// Cost of presenting the screen: a one-cell change, one changed outline row
// and a full repaint, each as time per present and bytes sent to the
// terminal (counter "bytes"). The terminal is xterm-256color writing into an
// in-memory file.
#include "platform/display.h"
#include "platform/terminal.h"
#include "platform/terminal_device.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int out_fd = -1;
int in_fd = -1;

void put_text(int row, int column, const char* text, uint8_t attribute) {
    for (int i = 0; text[i] && column + i <= screen_columns; ++i) {
        video_memory[video_offset(row, column + i)] = static_cast<uint8_t>(text[i]);
        video_memory[video_offset(row, column + i) + 1] = attribute;
    }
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
    for (int r = 3; r <= 23; ++r) {
        put_text(r, 1, "\xB3", 0x17);
        put_text(r, 80, "\xB3", 0x17);
        char line[80];
        std::snprintf(line, sizeof line,
                      "  Task %02d  Write the chapter on resources   040.00  01/%02d/24  ACTIVE", r,
                      r);
        put_text(r, 2, line, 0x17);
    }
    for (int c = 1; c <= screen_columns; ++c)
        put_text(25, c, " ", 0x70);
    put_text(25, 2, "Num Caps Ins \xB3 Tue Jan 02 10:00:00 2024 \xB3 Tasks 480 Res 49", 0x70);
}

off_t sent_so_far() {
    struct stat st {};
    fstat(out_fd, &st);
    return st.st_size;
}

void start_terminal() {
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    out_fd = memfd_create("present_bench", 0);
    in_fd = open("/dev/null", O_RDONLY);
    std::string message;
    if (out_fd < 0 ||
        !open_terminal_on("xterm-256color", in_fd, out_fd, screen_rows, screen_columns, message)) {
        std::fprintf(stderr, "cannot open the terminal: %s\n", message.c_str());
        std::exit(1);
    }
    draw_sample_screen();
    cursor.row = 10;
    cursor.column = 5;
    present();
}

void stop_terminal() {
    close_terminal();
    close(out_fd);
    close(in_fd);
}

// Runs `change` then present() per iteration, counting the bytes sent.
template <typename F> void measure(benchmark::State& state, F change) {
    start_terminal();
    off_t before = sent_so_far();
    for (auto _ : state) {
        change();
        present();
    }
    state.counters["bytes"] = benchmark::Counter(static_cast<double>(sent_so_far() - before),
                                                 benchmark::Counter::kAvgIterations);
    stop_terminal();
}

void BM_present_one_cell(benchmark::State& state) {
    bool flip = false;
    measure(state, [&] {
        flip = !flip;
        put_text(12, 40, flip ? "X" : "Y", 0x17);
    });
}
BENCHMARK(BM_present_one_cell);

// Moving the outline pointer: 78 cells of row 10 change text and colour.
void BM_present_outline_row(benchmark::State& state) {
    bool flip = false;
    measure(state, [&] {
        flip = !flip;
        char line[79];
        std::snprintf(line, sizeof line, "%-78s",
                      flip
                          ? "  Task 10  Write the chapter on resources   040.00  01/10/24  ACTIVE"
                          : "  Task 10  Review the schedule with the team  012.50  02/11/24  HOLD");
        put_text(10, 2, line, flip ? 0x30 : 0x17);
    });
}
BENCHMARK(BM_present_outline_row);

void BM_present_full_repaint(benchmark::State& state) {
    measure(state, [] { invalidate_display(); });
}
BENCHMARK(BM_present_full_repaint);

} // namespace

BENCHMARK_MAIN();
