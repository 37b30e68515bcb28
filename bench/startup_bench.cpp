// Start-up time and resident size of the quarn program beside a bare ncurses
// program in C (bare_screen) drawing the same first screen, both run in a
// pseudo-terminal of 80 x 25 under TERM=xterm-256color. Start-up is the time
// from fork to the last byte of the first screen; resident size is the
// child's peak (getrusage). Two cases: the demo file and a task file at full
// capacity (100 projects, 50 resources, 500 tasks). Prints medians and the
// ratios.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "bench_fixture.h"
#include "core/program.h"
#include "data/fields.h"
#include "data/tables.h"
#include "data/task_file.h"
#include "platform/cp437.h"
#include "platform/display.h"
#include "screen/video.h"

namespace fs = std::filesystem;

namespace {

constexpr int runs = 41;

void fill_full_working_set() {
    task_capacity = 500;
    resource_capacity = 50;
    project_capacity = 100;
    if (allocate_tables() != nullptr) _exit(1);
    fill_full_capacity_records();
}

// Runs `work` in a child process (the program's globals stay untouched here)
// and reports whether it exited with 0.
template <typename F> bool in_child(F work) {
    pid_t pid = fork();
    if (pid == 0) {
        work();
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// QUARN's first screen for a file, written as bare_screen reads it.
bool write_first_screen(const char* file_argument, const std::string& out_path) {
    return in_child([&] {
        start_program(file_argument);
        std::ofstream out(out_path, std::ios::binary);
        for (size_t i = 0; i < video_bytes; i += 2) {
            char32_t u = cp437_to_unicode(video_memory[i]);
            char cell[5] = {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
                            static_cast<char>((u >> 16) & 0xFF),
                            static_cast<char>((u >> 24) & 0xFF),
                            static_cast<char>(video_memory[i + 1])};
            out.write(cell, 5);
        }
        if (!out) _exit(1);
    });
}

struct run_result {
    double ms = 0;     // fork to the target byte count
    long rss_kb = 0;   // peak resident size
    size_t bytes = 0;  // bytes received
};

// Runs a program in a pseudo-terminal. With target 0 it reads until the
// output has been quiet for 400 ms (to learn the size of the first screen);
// otherwise it stops the clock when `target` bytes have arrived.
run_result run_in_pty(const std::vector<std::string>& argv, size_t target) {
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    int master = -1;
    auto start = std::chrono::steady_clock::now();
    pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
    if (pid == 0) {
        setenv("TERM", "xterm-256color", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    run_result result;
    char buffer[65536];
    for (;;) {
        pollfd p{master, POLLIN, 0};
        int ready = poll(&p, 1, target == 0 ? 400 : 5000);
        if (ready <= 0) break;
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) break;
        result.bytes += static_cast<size_t>(n);
        if (target != 0 && result.bytes >= target) break;
    }
    result.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
    kill(pid, SIGTERM);
    // Drain what the program writes on its way out, so it is not blocked.
    for (;;) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 200) <= 0) break;
        if (read(master, buffer, sizeof buffer) <= 0) break;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    close(master);
    result.rss_kb = usage.ru_maxrss;
    return result;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct figures {
    double ms;
    double rss_kb;
    size_t bytes;
};

// The two programs' figures, their runs taken in turn so that both see the
// same state of the machine.
void measure(const std::vector<std::string>& a, const std::vector<std::string>& b, figures& fa,
             figures& fb) {
    // The first screen's size varies from run to run (the clock's digits
    // change how the cursor is moved), so the clock stops a little before
    // the smallest seen: a run that came out shorter would otherwise be
    // timed to the clock's next redraw, a second later.
    size_t target_a = SIZE_MAX, target_b = SIZE_MAX;
    for (int i = 0; i < 5; ++i) {
        target_a = std::min(target_a, run_in_pty(a, 0).bytes);
        target_b = std::min(target_b, run_in_pty(b, 0).bytes);
    }
    target_a -= std::min<size_t>(target_a - 1, 128);
    target_b -= std::min<size_t>(target_b - 1, 128);
    std::vector<double> times_a, sizes_a, times_b, sizes_b;
    for (int i = 0; i < runs; ++i) {
        run_result ra = run_in_pty(a, target_a);
        run_result rb = run_in_pty(b, target_b);
        times_a.push_back(ra.ms);
        sizes_a.push_back(static_cast<double>(ra.rss_kb));
        times_b.push_back(rb.ms);
        sizes_b.push_back(static_cast<double>(rb.rss_kb));
    }
    fa = {median(times_a), median(sizes_a), target_a};
    fb = {median(times_b), median(sizes_b), target_b};
}

} // namespace

// With --files DIR, only writes the two task files and what they need into
// DIR (for tools/start-path) and stops.
int main(int argc, char** argv) {
    const bool files_only = argc == 3 && std::strcmp(argv[1], "--files") == 0;
    fs::path dir = files_only ? fs::absolute(argv[2])
                              : fs::temp_directory_path() /
                                    ("quarn_startup_bench." + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::path previous = fs::current_path();
    fs::current_path(dir);
    for (const char* f : {"QUARN.CFG", "DEMO.TSK", "TEXT.DRV"})
        fs::copy_file(fs::path(QUARN_SHARE_DIR) / f, dir / f);
    bool ok = in_child([] {
        fill_full_working_set();
        if (!normalise_task_path_from("FULL").ok() || !save_task_file().ok()) _exit(1);
    });
    if (files_only) return ok ? 0 : 1;
    ok = ok && write_first_screen("DEMO", (dir / "demo.screen").string()) &&
         write_first_screen("FULL", (dir / "full.screen").string());
    if (!ok) {
        std::fprintf(stderr, "could not prepare the files in %s\n", dir.c_str());
        return 1;
    }
    std::printf("%-6s %10s %10s %6s %10s %10s %6s %8s %8s\n", "file", "quarn ms", "ncurses ms",
                "ratio", "quarn KB", "ncurses KB", "ratio", "q bytes", "n bytes");
    for (const char* name : {"DEMO", "FULL"}) {
        std::string screen = (dir / (std::string(name) == "DEMO" ? "demo.screen" : "full.screen"));
        figures quarn{}, bare{};
        measure({QUARN_BINARY, name}, {BARE_SCREEN_BINARY, screen}, quarn, bare);
        std::printf("%-6s %10.2f %10.2f %6.2f %10.0f %10.0f %6.2f %8zu %8zu\n", name, quarn.ms,
                    bare.ms, quarn.ms / bare.ms, quarn.rss_kb, bare.rss_kb,
                    quarn.rss_kb / bare.rss_kb, quarn.bytes, bare.bytes);
    }
    fs::current_path(previous);
    fs::remove_all(dir);
    return 0;
}
