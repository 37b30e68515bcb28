// Making each report on a working set at full capacity (100 projects, 50
// resources, 500 tasks), against loading that working set's task file in
// the same run: each report's counter x_load is its time over the load's.
// The reports cover everything ("All" for the assignments reports) and go
// to the printer, with page heads, footers and control codes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench_fixture.h"
#include "core/program.h"
#include "data/fields.h"
#include "data/tables.h"
#include "data/task_file.h"
#include "platform/clock.h"
#include "print/report.h"
#include "sched/outline_list.h"

namespace {

using steady = std::chrono::steady_clock;

// Both benchmarks call this in one process, so it first frees the tables an earlier call left. The
// capacities are set before the allocation, which takes no arguments, and the records are filled
// in once the tables exist.
void fill_full_working_set() {
    free_tables();
    task_capacity = 500;
    resource_capacity = 50;
    project_capacity = 100;
    allocate_program_tables();
    // A fixed clock keeps the date from varying between runs, so their output stays comparable.
    freeze_clock(0, calendar_date{1990, 1, 3});
    fill_full_capacity_records();
    set_text_field(file_identity.file_description, "Benchmark plan");
    // The outline shows labels, descriptions and a few figures.
    std::memset(config.task_fields_shown, 'N', sizeof config.task_fields_shown);
    std::memset(config.resource_fields_shown, 'N', sizeof config.resource_fields_shown);
    std::memset(config.project_fields_shown, 'N', sizeof config.project_fields_shown);
    for (int k = 0; k < 6; ++k)
        config.task_fields_shown[k] = 'Y';
    config.resource_fields_shown[0] = config.resource_fields_shown[1] = 'Y';
    config.project_fields_shown[0] = config.project_fields_shown[1] = 'Y';
    // The codes are hexadecimal digits held as text: 'D' is 13, carriage return, 'A' is 10, line
    // feed, and 'C' is 12, form feed.
    driver.code_cr[0] = 'D';
    driver.code_lf[0] = 'A';
    driver.code_ff[0] = 'C';
    std::memcpy(driver.code_initialize, "1B40", 4);
    build_outline_list();
}

// The fields are fixed-width text without a closing NUL, so each copy gives its exact length;
// "Printer" is padded with three blanks to fill ten. What is not set here stays zero.
print_options printer_options() {
    print_options o{};
    std::memcpy(o.out_device, "Printer   ", 10);
    std::memcpy(o.lines_per_page, "66", 2);
    std::memcpy(o.left_margin, " 5", 2);
    std::memcpy(o.top_margin, " 3", 2);
    std::memcpy(o.bottom_margin, " 3", 2);
    std::memcpy(o.page_numbering, "Center", 6);
    o.lines_per_inch[0] = '6';
    return o;
}

// Zero means that no load has been timed yet.
double load_seconds = 0; // the best load of the run, the reference

void BM_LoadFullTaskFile(benchmark::State& state) {
    scratch_directory scratch("quarn_report_bench");
    fill_full_working_set();
    (void)normalise_task_path_from("BENCH");
    // The loop needs this file on disk; after a failed save, the skip makes it run no iterations.
    if (!save_task_file().ok()) state.SkipWithError("save failed");
    for (auto _ : state) {
        const auto start = steady::now();
        if (!load_task_file().ok()) state.SkipWithError("load failed");
        const double s = std::chrono::duration<double>(steady::now() - start).count();
        state.SetIterationTime(s);
        if (load_seconds == 0 || s < load_seconds) load_seconds = s;
    }
}

void BM_Report(benchmark::State& state, report_type kind) {
    fill_full_working_set();
    report_request request;
    request.kind = kind;
    // One past the last index stands for all, so the counts must be read after the working set is
    // filled.
    request.resource = resource_count; // All
    request.project = project_count;
    request.device = report_device::printer;
    const print_options options = printer_options();
    double best = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        // A fresh string for each pass stops output piling up; its construction and destruction
        // fall outside the timed span, but its growth counts.
        std::string out;
        const auto start = steady::now();
        benchmark::DoNotOptimize(generate_report(request, options, out));
        const double s = std::chrono::duration<double>(steady::now() - start).count();
        state.SetIterationTime(s);
        if (best == 0 || s < best) best = s;
        bytes = out.size();
    }
    state.counters["report_bytes"] = static_cast<double>(bytes);
    // Best is set against best: a 300 microsecond report and a 200 microsecond load give 1.5.
    // Without a timed load the counter is 0.
    state.counters["x_load"] = load_seconds > 0 ? best / load_seconds : 0;
}

} // namespace

// Registered first so that it runs before the reports, which divide by its result. Manual time
// makes the library use the seconds passed to SetIterationTime.
BENCHMARK(BM_LoadFullTaskFile)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK_CAPTURE(BM_Report, outline, report_type::outline)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200);
BENCHMARK_CAPTURE(BM_Report, resource_assignments_all, report_type::resource_assignments)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200);
BENCHMARK_CAPTURE(BM_Report, project_assignments_all, report_type::project_assignments)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200);
BENCHMARK_MAIN();
