// Cost of a full Calc (calendar, every task, every project, conflict check)
// on a working set at full capacity: 500 tasks, 50 resources, 100 projects,
// each resource's ten tasks spanning about three years of a Monday-to-Friday
// calendar with holidays. Also the parts on their own, and the outline list.
//
// First of all, the same working set is loaded from its file, calculated
// and saved side by side in one run, and the times of Calc and Save are
// printed as ratios of the time of the load.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench_fixture.h"
#include "core/program.h"
#include "data/fields.h"
#include "data/tables.h"
#include "data/task_file.h"
#include "platform/clock.h"
#include "sched/calendar.h"
#include "sched/dates.h"
#include "sched/outline_list.h"
#include "sched/projects.h"
#include "sched/schedule.h"

namespace {

void label(std::span<char> field, const char* prefix, int n) {
    set_text_field(field, (prefix + std::to_string(n)).c_str());
}

void make_working_set() {
    free_tables();
    task_capacity = 500;
    resource_capacity = 50;
    project_capacity = 100;
    allocate_program_tables();
    reset_working_set();
    freeze_clock(0, calendar_date{1990, 1, 3});
    read_today();

    std::memcpy(file_settings.working_days, "NYYYYYN", 7);
    std::memcpy(file_settings.hours_per_day, " 800", 4);
    const char* holidays[] = {"010190", "052890", "070490", "122590", "010191",
                              "052791", "070491", "122591", "010192", "122592"};
    for (int k = 0; k < 10; ++k)
        std::memcpy(file_settings.holiday[k].date, holidays[k], 6);

    for (int p = 0; p < 100; ++p) {
        project_rec& pr = project_table[project_count++];
        label(pr.label, "P", p);
        if (p % 3 == 0) std::memcpy(pr.commit_date, "063091", 6);
    }
    for (int r = 0; r < 50; ++r) {
        resource_rec& rr = resource_table[resource_count++];
        label(rr.label, "R", r);
        std::memcpy(rr.start_date, r % 2 ? "010890" : "011590", 6);
        std::memcpy(rr.hourly_rate, " 4500", 5);
        std::memcpy(rr.sch_task_eff, r % 4 ? " 8500" : "10000", 5);
    }
    // Task i belongs to resource i % 50, so each resource's tasks are spread
    // over the whole table and the search for the previous one is long.
    for (int t = 0; t < 500; ++t) {
        task_rec& tr = task_table[task_count++];
        label(tr.label, "T", t);
        label(tr.resource, "R", t % 50);
        if (t % 5 != 4) label(tr.project, "P", (t * 7) % 100);
        write_integer_field(tr.est_working_hours, 50000 + (t % 7) * 2500); // 500-650 hours
        if (t % 3 == 0) {
            std::memcpy(tr.act_working_hours, "  4000", 6);
            std::memcpy(tr.percent_complete, " 20", 3);
        }
        write_integer_field(tr.priority, 10 + (t * 37) % 90);
        tr.adjust_work_days[0] = t % 2 ? 'Y' : 'N';
        tr.status[0] = 'A';
        std::memcpy(tr.date_entered, "120189", 6);
        if (t % 4 == 0) std::memcpy(tr.commit_date, "123191", 6);
    }
    build_working_calendar();
    build_outline_list();
}

bool calculate_everything() {
    return ::full_calc();
}

void full_calculation(benchmark::State& state) {
    make_working_set();
    for (auto _ : state) {
        if (!calculate_everything()) state.SkipWithError("schedule left the calendar");
        benchmark::DoNotOptimize(task_table[499].est_end);
    }
}
BENCHMARK(full_calculation);

void calendar_only(benchmark::State& state) {
    make_working_set();
    for (auto _ : state) {
        build_working_calendar();
        benchmark::DoNotOptimize(working_calendar[100]);
    }
}
BENCHMARK(calendar_only);

void all_tasks(benchmark::State& state) {
    make_working_set();
    for (auto _ : state) {
        if (!recalc_all_tasks()) state.SkipWithError("schedule left the calendar");
        benchmark::DoNotOptimize(task_table[499].est_end);
    }
}
BENCHMARK(all_tasks);

void all_projects(benchmark::State& state) {
    make_working_set();
    if (!recalc_all_tasks()) state.SkipWithError("schedule left the calendar");
    for (auto _ : state) {
        recalc_all_projects();
        benchmark::DoNotOptimize(project_table[99].est_final_cost);
    }
}
BENCHMARK(all_projects);

void conflicts(benchmark::State& state) {
    make_working_set();
    if (!recalc_all_tasks()) state.SkipWithError("schedule left the calendar");
    for (auto _ : state) {
        check_conflicts();
        benchmark::DoNotOptimize(conflicts_present);
    }
}
BENCHMARK(conflicts);

void outline_project_mode(benchmark::State& state) {
    make_working_set();
    project_outline_mode = 1;
    for (auto _ : state) {
        build_outline_list();
        benchmark::DoNotOptimize(outline_count);
    }
    project_outline_mode = 0;
}
BENCHMARK(outline_project_mode);

// The median of a step's rounds.
double median_us(std::vector<double> times) {
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

// One round of 200 calls of `step`: the time of a call, in microseconds,
// added to `times`; false when a call fails.
bool time_round(const std::function<bool()>& step, std::vector<double>& times) {
    constexpr int calls = 200;
    const auto start = std::chrono::steady_clock::now();
    for (int c = 0; c < calls; ++c)
        if (!step()) return false;
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    times.push_back(took.count() / calls);
    return true;
}

// Load, full Calc and save of the same file in one run, the load first so
// that Calc works on the records as they come from the file. The rounds of
// load and Calc alternate, so that a slower spell of the machine weighs on
// both alike; the saves (each one waits for the disk) come after.
void load_calc_save_side_by_side() {
    scratch_directory scratch("quarn_calc_bench");
    make_working_set();
    if (!calculate_everything() || !normalise_task_path_from("CALC").ok() ||
        !save_task_file().ok()) {
        std::printf("side by side: the working set could not be prepared\n");
        return;
    }
    constexpr int rounds = 21;
    const std::function<bool()> load_step = [] { return load_task_file().ok(); };
    const std::function<bool()> save_step = [] { return save_task_file().ok(); };
    std::vector<double> loads, calcs, saves;
    bool ok = true;
    for (int r = 0; r < rounds && ok; ++r)
        ok = time_round(load_step, loads) && time_round(calculate_everything, calcs);
    for (int r = 0; r < rounds && ok; ++r)
        ok = time_round(save_step, saves);
    if (!ok) {
        std::printf("side by side: a step failed\n");
        return;
    }
    const double load = median_us(loads);
    const double calc = median_us(calcs);
    const double save = median_us(saves);
    std::printf("Full capacity (500 tasks, 50 resources, 100 projects), median of 21 x 200\n"
                "(the rounds of load and Calc alternating):\n");
    std::printf("  load       %8.1f us\n", load);
    std::printf("  full Calc  %8.1f us   %5.2fx the load\n", calc, calc / load);
    std::printf("  save       %8.1f us   %5.2fx the load\n\n", save, save / load);
}

} // namespace

int main(int argc, char** argv) {
    // --skip-side-by-side: only the benchmarks, for comparing two builds of
    // one part quickly, run after run.
    bool side_by_side = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--skip-side-by-side") == 0) {
            side_by_side = false;
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            break;
        }
    }
    if (side_by_side) load_calc_save_side_by_side();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
