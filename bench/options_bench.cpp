// The command-line options as a script runs them: whole processes of
// quarn --calc, --check, --report and --export on a task file at full
// capacity (100 projects, 50 resources, 500 tasks), each beside a bare
// program that only starts and exits (bare_exit). Each is started with
// fork and exec, its output going to /dev/null, and timed to its exit.
// Prints the medians and the ratios to the bare process.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "data/fields.h"
#include "data/tables.h"
#include "data/task_file.h"

namespace fs = std::filesystem;

namespace {

// An odd count leaves one middle value: with 31 sorted times, index 31 / 2 = 15 has fifteen on
// either side. The table heading in main spells the 31 out, so change both together.
constexpr int runs = 31;

// A full working set with the fields a recalculation and the outputs use:
// start dates, rates, hours, priorities, commit dates and projects.
std::string full_task_file() {
    // The capacities are set before the tables are allocated and equal the counts below, so the
    // loops fill every record.
    task_capacity = 500;
    resource_capacity = 50;
    project_capacity = 100;
    if (allocate_tables() != nullptr) std::exit(1);
    project_count = 100;
    resource_count = 50;
    task_count = 500;
    set_text_field(file_identity.file_description, "Full capacity");
    std::memcpy(file_settings.working_days, "NYYYYYN", 7);
    std::memcpy(file_settings.hours_per_day, " 800", 4);
    for (int p = 0; p < 100; ++p) {
        set_text_field(project_table[p].label, ("P" + std::to_string(p)).c_str());
        set_text_field(project_table[p].description, "A project of the benchmark");
        set_text_field(project_table[p].commit_date, "063027");
    }
    for (int r = 0; r < 50; ++r) {
        set_text_field(resource_table[r].label, ("R" + std::to_string(r)).c_str());
        set_text_field(resource_table[r].name, "A resource of the benchmark");
        set_text_field(resource_table[r].start_date, "120726");
        set_text_field(resource_table[r].hourly_rate, " 4500");
        std::memcpy(resource_table[r].total_unsch_hours, "    0", 5);
        std::memcpy(resource_table[r].sch_task_eff, "10000", 5);
    }
    for (int t = 0; t < 500; ++t) {
        task_rec& task = task_table[t];
        set_text_field(task.label, ("T" + std::to_string(t)).c_str());
        set_text_field(task.description, "A task of the benchmark, with a comma");
        // Tasks refer to resources and projects by label text, so the spelling must match the
        // labels set above. Task 137 gets R37 and P37; each resource has ten tasks and each
        // project five.
        set_text_field(task.resource, ("R" + std::to_string(t % 50)).c_str());
        set_text_field(task.project, ("P" + std::to_string(t % 100)).c_str());
        char priority[4];
        // 37 shares no factor with 100, so each value from 00 to 99 comes up five times in 500
        // tasks; t = 3 gives 111 % 100 = 11. Two digits are copied, without the terminator.
        std::snprintf(priority, sizeof priority, "%02d", (t * 37) % 100);
        std::memcpy(task.priority, priority, 2);
        // Cycles through nine lengths, from 4.0 hours to 4.0 + 8 * 6.5 = 56.0.
        write_decimal_field(task.est_working_hours, 2, 4.0 + (t % 9) * 6.5);
        set_text_field(task.commit_date, t % 3 == 0 ? "011527" : "033127");
        set_text_field(task.date_entered, "120126");
        task.adjust_work_days[0] = 'Y';
        task.status[0] = t % 4 == 0 ? 'A' : 'I';
        set_flag_word(task.priority_conflict, 0);
        set_flag_word(task.commit_conflict, 0);
    }
    return task_file_image();
}

// One whole process, from fork to its exit, in milliseconds.
double run_once(const std::vector<std::string>& argv, int& status) {
    // The clock starts before fork, so creating the process and exec are part of the time.
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        // The pointers refer to the strings in argv, which stay alive in the child until execv
        // replaces it. The list must end in a null pointer.
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        // Reached only when execv fails. _exit skips the exit handlers and the stdio buffers
        // copied from the parent, which could otherwise be written twice.
        _exit(127);
    }
    int wait_status = 0;
    waitpid(pid, &wait_status, 0);
    // A child ended by a signal has no exit status; 128 stands in for it and main counts it as a
    // failure.
    status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// After the call, status holds the exit status of the last run.
double median_ms(const std::vector<std::string>& argv, int& status) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(run_once(argv, status));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main() {
    const fs::path dir = fs::temp_directory_path() / ("quarn_options_bench_" + std::to_string(getpid()));
    fs::create_directories(dir);
    for (const char* f : {"QUARN.CFG", "TEXT.DRV", "DOTMATRX.DRV"})
        fs::copy_file(fs::path(QUARN_SHARE_DIR) / f, dir / f);
    {
        const std::string image = full_task_file();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a child reads it.
        std::ofstream(dir / "FULL.TSK", std::ios::binary).write(image.data(),
                                                                static_cast<std::streamsize>(image.size()));
    }
    // Children inherit this directory, which is how the bare name FULL leads to the file just
    // written.
    fs::current_path(dir);

    int status = 0;
    const double bare = median_ms({BARE_EXIT_BINARY}, status);
    std::printf("%-32s %9s %9s\n", "whole process (median of 31)", "ms", "x bare");
    std::printf("%-32s %9.3f %9.2f\n", "bare_exit", bare, 1.0);
    const std::vector<std::vector<std::string>> cases = {
        {"--version"},
        {"--calc", "FULL"},
        {"--check", "FULL"},
        {"--report=outline", "FULL"},
        {"--report=resources", "FULL"},
        {"--report=projects", "FULL"},
        {"--export=csv", "FULL"},
        {"--export=json", "FULL"},
        {"--export=ical", "FULL"},
    };
    int failures = 0;
    for (const auto& args : cases) {
        std::vector<std::string> argv = {QUARN_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        const double ms = median_ms(argv, status);
        std::string name;
        for (const std::string& a : args)
            name += a + " ";
        std::printf("%-32s %9.3f %9.2f%s\n", name.c_str(), ms, ms / bare,
                    status <= 2 ? "" : "  (failed)");
        // Statuses 0 and 2 pass; 1 and anything above 2 count, including 127 from a failed exec.
        if (status > 2 || (status == 1)) ++failures;
    }
    // Steps out of the scratch directory before it is deleted.
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(dir);
    free_tables();
    return failures == 0 ? 0 : 1;
}
