// Loading and saving a task file at full capacity: 100 projects, 50
// resources and 500 tasks (135,280 bytes), through the same calls as File,
// Load and File, Save, in a scratch directory. And archiving a task into
// archives of several sizes, against the floor of a bare append (open for
// appending, one write, flush, close), which cannot take the block back
// when the process is killed part way.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "bench_fixture.h"
#include "core/program.h"
#include "data/archive_file.h"
#include "data/fields.h"
#include "data/tables.h"
#include "data/task_file.h"
#include "screen/video.h"
#include "screen/windows.h"

namespace {

void fill_full_working_set() {
    free_tables();
    task_capacity = 500;
    resource_capacity = 50;
    project_capacity = 100;
    allocate_program_tables();
    fill_full_capacity_records();
    config.video_mode[0] = 'C';
    select_palette();
}

void BM_SaveFullTaskFile(benchmark::State& state) {
    scratch_directory scratch("quarn_file_bench");
    fill_full_working_set();
    (void)normalise_task_path_from("BENCH");
    for (auto _ : state) {
        if (!save_task_file().ok()) state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(state.iterations() * 135280);
}

// The same file with a second name: saved in place, its old contents
// copied aside first.
void BM_SaveFullTaskFileWithAHardLink(benchmark::State& state) {
    scratch_directory scratch("quarn_file_bench");
    fill_full_working_set();
    (void)normalise_task_path_from("BENCH");
    if (!save_task_file().ok()) state.SkipWithError("save failed");
    std::filesystem::create_hard_link("BENCH.TSK", "OTHER.TSK");
    for (auto _ : state) {
        if (!save_task_file().ok()) state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(state.iterations() * 135280);
}

void BM_LoadFullTaskFile(benchmark::State& state) {
    scratch_directory scratch("quarn_file_bench");
    fill_full_working_set();
    (void)normalise_task_path_from("BENCH");
    if (!save_task_file().ok()) state.SkipWithError("save failed");
    for (auto _ : state) {
        if (!load_task_file().ok()) state.SkipWithError("load failed");
    }
    state.SetBytesProcessed(state.iterations() * 135280);
}

// An archive of `records` task records beside BENCH.TSK.
void make_archive(int records) {
    (void)normalise_task_path_from("BENCH");
    current_task = 0;
    current_resource = 0;
    current_project = 0;
    const std::string record = task_archive_record(0);
    std::string bytes;
    for (int r = 0; r < records; ++r)
        bytes += record;
    std::FILE* out = std::fopen("BENCH.RCV", "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
}

void BM_ArchiveTask(benchmark::State& state) {
    scratch_directory scratch("quarn_file_bench");
    fill_full_working_set();
    make_archive(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (!archive_task(0).ok()) state.SkipWithError("archive failed");
    }
}

void BM_BareAppendFloor(benchmark::State& state) {
    scratch_directory scratch("quarn_file_bench");
    fill_full_working_set();
    make_archive(static_cast<int>(state.range(0)));
    const std::string record = task_archive_record(0);
    for (auto _ : state) {
        int fd = ::open("BENCH.RCV", O_WRONLY | O_APPEND | O_CREAT, 0666);
        bool ok =
            fd >= 0 &&
            ::write(fd, record.data(), record.size()) == static_cast<ssize_t>(record.size()) &&
            ::fsync(fd) == 0;
        if (fd >= 0) ::close(fd);
        if (!ok) state.SkipWithError("append failed");
    }
}

} // namespace

BENCHMARK(BM_ArchiveTask)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(50) // the archive grows by one record each time
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly();
BENCHMARK(BM_BareAppendFloor)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(50) // the archive grows by one record each time
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly();
BENCHMARK(BM_SaveFullTaskFile)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_SaveFullTaskFileWithAHardLink)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_LoadFullTaskFile)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK_MAIN();
