// Background printing of a 1 MB report to a FIFO whose reader takes bytes
// as fast as it can, through the main loop as QUARN runs it: each pass
// handles a key when one is waiting, else spools, and a full port makes the
// pass wait on the port's descriptor. Keys are typed every few milliseconds
// meanwhile.
//
// The reference in the same run is the floor: the same megabyte written
// straight into the same kind of FIFO in blocking 64 KB writes. Printed:
// the spooler's MB/s and its ratio to the floor, the longest spool pass
// (the most a typed key can wait before its pass begins) and the longest
// key pass, whose sum bounds the delay of a key typed while printing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "bench_fixture.h"
#include "core/program.h"
#include "data/records.h"
#include "data/tables.h"
#include "platform/keyboard.h"
#include "print/spool.h"
#include "screen/video.h"
#include "screen/windows.h"

namespace {

using steady = std::chrono::steady_clock;
constexpr size_t report_size = 1 << 20;

double seconds_since(steady::time_point start) {
    return std::chrono::duration<double>(steady::now() - start).count();
}

// Report-like text: 96-column lines ending in CR LF.
std::string report_text() {
    std::string text;
    text.reserve(report_size);
    for (int line = 0; text.size() < report_size; ++line) {
        std::string l = "     T" + std::to_string(line) + " A task line of the benchmark report";
        l.resize(94, ' ');
        text += l + "\r\n";
    }
    text.resize(report_size);
    return text;
}

// Reads the FIFO to its end as fast as it can; counts the bytes.
struct fifo_reader {
    std::atomic<size_t> got{0};
    std::thread thread;
    explicit fifo_reader(const std::string& path) {
        thread = std::thread([this, path] {
            int fd = ::open(path.c_str(), O_RDONLY);
            if (fd < 0) return;
            static char chunk[1 << 16];
            ssize_t n;
            while ((n = ::read(fd, chunk, sizeof chunk)) > 0)
                got += static_cast<size_t>(n);
            ::close(fd);
        });
    }
    ~fifo_reader() {
        if (thread.joinable()) thread.join();
    }
};

double floor_seconds = 0;

void BM_RawFifoWrite(benchmark::State& state) {
    scratch_directory scratch("quarn_spool_bench");
    const std::string text = report_text();
    ::mkfifo("raw.fifo", 0600);
    for (auto _ : state) {
        const auto start = steady::now();
        fifo_reader reader("raw.fifo");
        int fd = ::open("raw.fifo", O_WRONLY);
        for (size_t at = 0; at < text.size();) {
            const ssize_t n = ::write(fd, text.data() + at, std::min<size_t>(65536, text.size() - at));
            if (n <= 0) break;
            at += static_cast<size_t>(n);
        }
        ::close(fd);
        reader.thread.join();
        const double s = seconds_since(start);
        state.SetIterationTime(s);
        floor_seconds = floor_seconds == 0 ? s : std::min(floor_seconds, s);
        if (reader.got != text.size()) state.SkipWithError("bytes lost");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * report_size));
}

void start_quarn() {
    config_image c{};
    c.video_mode[0] = 'C';
    std::memset(c.task_fields_shown, 'N', sizeof c.task_fields_shown);
    std::ofstream("QUARN.CFG", std::ios::binary)
        .write(reinterpret_cast<const char*>(&c), sizeof c);
    use_scripted_keyboard(true);
    start_program(nullptr);
}

void BM_SpoolOneMegabyte(benchmark::State& state) {
    scratch_directory scratch("quarn_spool_bench");
    start_quarn();
    const std::string text = report_text();
    std::ofstream("printer.buf", std::ios::binary)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
    ::mkfifo("lpt1.fifo", 0600);
    ::setenv("QUARN_LPT1", (scratch.dir / "lpt1.fifo").c_str(), 1);
    double longest_spool_pass = 0, longest_key_pass = 0, best = 0;
    long keys_typed = 0;
    for (auto _ : state) {
        printer_device = 0;
        printer_port = 0;
        const auto start = steady::now();
        fifo_reader reader((scratch.dir / "lpt1.fifo").string());
        if (!start_print_job().ok()) state.SkipWithError("print buffer not opened");
        auto next_key = steady::now();
        while (spool_active == -1) {
            // A key (Down in the outline) every 2 ms, typed between passes.
            const bool typing = steady::now() >= next_key;
            if (typing) {
                const uint8_t down[] = {0, 0x50};
                push_key_bytes(down, 2);
                next_key = steady::now() + std::chrono::milliseconds(2);
                ++keys_typed;
            }
            // The scripted keyboard never waits, so the wait on a full port
            // that the real keyboard's poll makes is made here.
            const int wait = spool_wait_fd();
            if (!typing && wait >= 0) {
                pollfd p{wait, POLLOUT, 0};
                ::poll(&p, 1, 1);
            }
            const auto pass = steady::now();
            main_loop_pass(0);
            const double took = seconds_since(pass);
            double& longest = typing ? longest_key_pass : longest_spool_pass;
            longest = std::max(longest, took);
        }
        reader.thread.join();
        const double s = seconds_since(start);
        state.SetIterationTime(s);
        best = best == 0 ? s : std::min(best, s);
        if (reader.got != text.size()) state.SkipWithError("bytes lost");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * report_size));
    state.counters["MB_per_s"] = static_cast<double>(report_size) / 1e6 / best;
    state.counters["x_floor"] = floor_seconds > 0 ? best / floor_seconds : 0;
    state.counters["spool_pass_max_ms"] = longest_spool_pass * 1e3;
    state.counters["key_pass_max_ms"] = longest_key_pass * 1e3;
    state.counters["key_delay_bound_ms"] = (longest_spool_pass + longest_key_pass) * 1e3;
    state.counters["keys"] = static_cast<double>(keys_typed);
    ::unsetenv("QUARN_LPT1");
    pop_all_windows();
    free_tables();
}

} // namespace

BENCHMARK(BM_RawFifoWrite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SpoolOneMegabyte)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_MAIN();
