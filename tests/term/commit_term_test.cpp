// The built program in a real terminal on the demo file, the whole editing
// road: a resource and a task added, the task's hours edited, Calc, Save,
// Exit; the file saved holds what the engine computes from it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/config_file.h"
#include "data/fields.h"
#include "data/tables.h"
#include "data/task_file.h"
#include "harness/term_driver.h"
#include "harness/test_dirs.h"
#include "sched/calendar.h"
#include "sched/dates.h"
#include "sched/outline_list.h"
#include "sched/projects.h"
#include "sched/schedule.h"
#include "term/shipped_config.h"

namespace fs = std::filesystem;

namespace {

std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool form_open(term_session& t) {
    return t.screen_dump().find("F2 to keep") != std::string::npos;
}

// Loads the task file in this process, runs Calc on it as the program does
// and reports every record that the recalculation would change.
std::vector<std::string> records_calc_would_change(const fs::path& dir, const fs::path& file) {
    std::vector<std::string> changed;
    const fs::path previous = fs::current_path();
    fs::current_path(dir);
    EXPECT_TRUE(load_configuration().ok());
    EXPECT_EQ(allocate_tables(), nullptr);
    EXPECT_TRUE(normalise_task_path_from(file.string().c_str()).ok());
    EXPECT_TRUE(load_task_file().ok()) << file;
    const std::vector<task_rec> tasks(task_table, task_table + task_count);
    const std::vector<resource_rec> resources(resource_table, resource_table + resource_count);
    const std::vector<project_rec> projects(project_table, project_table + project_count);

    read_today();
    build_working_calendar();
    build_outline_list();
    EXPECT_TRUE(recalc_all_tasks());
    recalc_all_projects();
    check_conflicts();
    for (int t = 0; t < task_count; ++t)
        if (std::memcmp(&task_table[t], &tasks[static_cast<size_t>(t)], sizeof(task_rec)) != 0)
            changed.push_back("task " + text_field(task_table[t].label));
    for (int r = 0; r < resource_count; ++r)
        if (std::memcmp(&resource_table[r], &resources[static_cast<size_t>(r)],
                        sizeof(resource_rec)) != 0)
            changed.push_back("resource " + text_field(resource_table[r].label));
    for (int p = 0; p < project_count; ++p)
        if (std::memcmp(&project_table[p], &projects[static_cast<size_t>(p)],
                        sizeof(project_rec)) != 0)
            changed.push_back("project " + text_field(project_table[p].label));
    free_tables();
    fs::current_path(previous);
    return changed;
}

TEST(commit_terminal, add_edit_calc_save_and_exit_on_the_demo_file) {
    SKIP_WITHOUT_TMUX();
    const std::string dir = work_dir_with_config("commit_road");
    const fs::path file = fs::path(dir) / "DEMO.TSK";
    fs::copy_file(fs::path(QUARN_SHARE_DIR) / "DEMO.TSK", file);
    const std::string demo = read_bytes(file);

    term_options options;
    options.command = std::string(QUARN_BINARY) + " DEMO";
    options.working_dir = dir;
    term_session term(options);
    ASSERT_TRUE(term.started()) << term.error();
    ASSERT_TRUE(term.wait_for_text("DEMO.TSK")) << term.screen_dump();

    // Add, Resource: a name and a label, F2.
    term.send_keys({"A"});
    ASSERT_TRUE(term.wait_for_text("Resource")) << term.screen_dump();
    term.send_keys({"R"});
    ASSERT_TRUE(term.wait_for(form_open)) << term.screen_dump();
    term.send_text("Term person");
    term.send_keys({"Tab"});
    term.send_text("TRM");
    term.send_keys({"F2"});
    ASSERT_TRUE(term.wait_for([](term_session& t) { return !form_open(t); })) << term.screen_dump();
    ASSERT_TRUE(term.wait_for_text("TRM")) << term.screen_dump();

    // F9 on the new resource: a task of 16 hours for it.
    term.send_keys({"F9"});
    ASSERT_TRUE(term.wait_for(form_open)) << term.screen_dump();
    term.send_text("Term task");
    term.send_keys({"Tab"});
    term.send_text("TT1");
    term.send_keys({"BTab", "BTab"}); // back past the first field to the last
    term.send_text("16");
    term.send_keys({"F2"});
    ASSERT_TRUE(term.wait_for([](term_session& t) { return !form_open(t); })) << term.screen_dump();
    ASSERT_TRUE(term.wait_for_text("Term task")) << term.screen_dump();

    // Enter on the task: 4 hours worked, 25 percent done.
    term.send_keys({"Enter"});
    ASSERT_TRUE(term.wait_for(form_open)) << term.screen_dump();
    for (int n = 1; n < 9; ++n)
        term.send_keys({"Tab"});
    term.send_text("4");
    term.send_keys({"Tab", "Tab"});
    term.send_text("25");
    term.send_keys({"F2"});
    ASSERT_TRUE(term.wait_for([](term_session& t) { return !form_open(t); })) << term.screen_dump();

    term.send_keys({"F5"});
    term.send_keys({"F4"});
    ASSERT_TRUE(term.wait_for([&](term_session&) { return read_bytes(file) != demo; }))
        << term.screen_dump();
    term.send_keys({"Escape"});
    int status = -1;
    ASSERT_TRUE(term.wait_for_exit(status)) << term.screen_dump();
    EXPECT_EQ(status, 0);

    const std::string saved = read_bytes(file);
    EXPECT_NE(saved.find("Term person"), std::string::npos);
    const size_t task_at = saved.find("Term task");
    ASSERT_NE(task_at, std::string::npos);
    // The task record: its hours worked and its status after progress.
    EXPECT_EQ(saved.substr(task_at + 107, 6), "   400");
    EXPECT_EQ(saved[task_at + 129], 'A');
    EXPECT_EQ(saved.substr(task_at + 75, 3), "TRM");
    EXPECT_EQ(records_calc_would_change(dir, file), std::vector<std::string>{});
}

} // namespace
