// The built program on a task file in a real terminal: loading from the
// command line, moving through the outline, Calc and Save, and help.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "harness/task_fixture.h"
#include "harness/term_driver.h"
#include "harness/test_dirs.h"
#include "term/shipped_config.h"

namespace fs = std::filesystem;

namespace {

// The temporary stream is flushed and closed at the end of this statement, so the bytes are on
// disk before a test starts the program. Binary mode keeps them exactly as given.
void write_bytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Reads the whole file in one go, bytes unchanged. A file that cannot be opened gives an empty
// string, not an error.
std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Three resources with four tasks each: 15 lines in the resource outline.
task_fixture plan_fixture() {
    task_fixture f;
    f.description = "Terminal test plan";
    const char* people[] = {"ANN", "BOB", "CAT"};
    for (const char* who : people) {
        f.add_resource(who, (std::string("Person ") + who).c_str(), "122226");
        // Labels run from ANN1 to ANN4, then BOB1 and so on, and each description repeats its
        // label, so a text found on the screen points to a single record.
        for (int t = 1; t <= 4; ++t) {
            std::string label = std::string(who) + std::to_string(t);
            // The hours are right-aligned in six characters with two implied decimals: "  1200" is
            // 12.00 hours.
            f.add_task(who, label.c_str(), ("Task " + label).c_str(), "  1200");
        }
    }
    return f;
}

term_options quarn_in(const std::string& dir, const std::string& argument) {
    term_options options;
    // An empty argument leaves the bare program path, with no trailing blank. The argument is
    // joined on unquoted, so it should hold nothing the shell would split or expand.
    options.command = std::string(QUARN_BINARY) + (argument.empty() ? "" : " " + argument);
    options.working_dir = dir;
    return options;
}

TEST(task_file_terminal, loads_the_file_named_on_the_command_line) {
    SKIP_WITHOUT_TMUX();
    std::string dir = work_dir_with_config("load_plan");
    // The file is stored in lower case while the command line says PLAN and the title shows
    // PLAN.TSK, so the test also covers finding a name in another case and adding the extension.
    write_bytes(fs::path(dir) / "plan.tsk", plan_fixture().bytes());
    term_session term(quarn_in(dir, "PLAN"));
    ASSERT_TRUE(term.started()) << term.error();
    // The program draws in its own time, so the test waits for text from the file before it reads
    // single rows.
    ASSERT_TRUE(term.wait_for_text("Person ANN")) << term.screen_dump();
    EXPECT_NE(term.row(2).find(" " + dir + "/PLAN.TSK "), std::string::npos) << term.screen_dump();
    // Without a file the screen shows R50 P100 T500. Three resources and twelve tasks bring that
    // to 47 and 488, and P stays at 100 because the fixture has no projects.
    EXPECT_NE(term.screen_dump().find("R47 P100 T488"), std::string::npos) << term.screen_dump();
    term.send_keys({"Escape"});
    int status = -1;
    ASSERT_TRUE(term.wait_for_exit(status)) << term.screen_dump();
    EXPECT_EQ(status, 0);
}

TEST(task_file_terminal, a_missing_file_shows_its_message_until_a_key) {
    SKIP_WITHOUT_TMUX();
    std::string dir = work_dir_with_config("missing_plan");
    term_session term(quarn_in(dir, "NOSUCH"));
    ASSERT_TRUE(term.started()) << term.error();
    ASSERT_TRUE(term.wait_for_text("Can't open file")) << term.screen_dump();
    EXPECT_NE(term.screen_dump().find("press any key"), std::string::npos);
    term.send_keys({"x"});
    // Escape must not be sent while the message is still up, since any key dismisses it and the
    // Escape would be used up there instead of ending the program.
    ASSERT_TRUE(term.wait_for([](term_session& t) {
        return t.screen_dump().find("Can't open file") == std::string::npos;
    })) << term.screen_dump();
    term.send_keys({"Escape"});
    int status = -1;
    ASSERT_TRUE(term.wait_for_exit(status)) << term.screen_dump();
    EXPECT_EQ(status, 0);
}

// The screen row (1-based) of the pointer line: the one outline row whose
// text cells (column 20) have an attribute no other row has.
int pointer_row(term_session& t) {
    // One snapshot serves both loops below, so the counts and the search see the same screen.
    auto cells = t.screen_cells();
    std::map<int, int> rows_with;
    for (int r = 3; r <= 23; ++r)
        rows_with[pc_attribute_of(cells[static_cast<size_t>(r - 1)][19])]++;
    // With the pointer on row 4, its attribute is counted once and the other rows share theirs, so
    // 4 is returned. If no attribute is unique, as before the outline is drawn, the result is 0,
    // which no caller waits for, so polling goes on.
    for (int r = 3; r <= 23; ++r)
        if (rows_with[pc_attribute_of(cells[static_cast<size_t>(r - 1)][19])] == 1) return r;
    return 0;
}

TEST(task_file_terminal, move_calc_save_and_help) {
    SKIP_WITHOUT_TMUX();
    std::string dir = work_dir_with_config("work_plan");
    fs::path file = fs::path(dir) / "PLAN.TSK";
    write_bytes(file, plan_fixture().bytes());
    term_session term(quarn_in(dir, "PLAN"));
    ASSERT_TRUE(term.started()) << term.error();
    ASSERT_TRUE(term.wait_for_text("Person CAT")) << term.screen_dump();
    ASSERT_TRUE(term.wait_for([](term_session& t) { return pointer_row(t) == 3; }))
        << term.screen_dump();

    term.send_keys({"Down"});
    ASSERT_TRUE(term.wait_for([](term_session& t) { return pointer_row(t) == 4; }))
        << term.screen_dump();
    term.send_keys({"C-End"});
    // The 15 outline lines start at row 3, so the last one is on row 3 + 14 = 17.
    ASSERT_TRUE(term.wait_for([](term_session& t) { return pointer_row(t) == 17; }))
        << term.screen_dump();

    // Menus: File, then Right to Edit, then closed.
    term.send_keys({"F"});
    // Each menu is awaited before the next key, so that a key is not sent to a screen that has yet
    // to change.
    ASSERT_TRUE(term.wait_for_text("Load  (F3)")) << term.screen_dump();
    term.send_keys({"Right"});
    ASSERT_TRUE(term.wait_for_text("Task Data")) << term.screen_dump();
    term.send_keys({"Escape"});
    // The menu has to be gone before F5 and F4 are sent, so that they reach the outline.
    ASSERT_TRUE(term.wait_for([](term_session& t) {
        return t.screen_dump().find("Task Data") == std::string::npos;
    })) << term.screen_dump();

    // F5 then F4: the saved file holds the schedule.
    std::string before = read_bytes(file);
    term.send_keys({"F5"});
    term.send_keys({"F4"});
    // The fixture's file has not been through Calc, so the save is noticed by its bytes changing.
    // Saving an unchanged file would run into the timeout here.
    ASSERT_TRUE(term.wait_for([&](term_session&) { return read_bytes(file) != before; }))
        << term.screen_dump();
    std::string saved = read_bytes(file);
    // Saving fills fields inside existing records and adds none, so the length must stay the same;
    // the fixed offsets below depend on that.
    ASSERT_EQ(saved.size(), before.size());
    // The first task of ANN (record 0): 12.00 hours from Tuesday 22 Dec.
    const size_t task0 = 580 + 3 * 524;
    // task0 is 580 + 1572 = 2152, so this reads the six bytes from 2300. Adding a person to
    // plan_fixture means checking the factor 3 again.
    EXPECT_EQ(saved.substr(task0 + 148, 6), "  1200") << "hours remaining";
    EXPECT_EQ(saved.substr(task0 + 157, 6), "122226") << "estimated start";
    EXPECT_EQ(saved.substr(task0 + 163, 6), "122326") << "estimated end";

    // F1, PgDn, Esc: back to the same screen.
    std::vector<std::string> screen = term.screen_text();
    term.send_keys({"F1"});
    ASSERT_TRUE(term.wait_for([&](term_session& t) { return t.screen_text() != screen; }))
        << term.screen_dump();
    std::vector<std::string> page1 = term.screen_text();
    // NPage is tmux's name for the Page Down key.
    term.send_keys({"NPage"});
    ASSERT_TRUE(term.wait_for([&](term_session& t) { return t.screen_text() != page1; }))
        << term.screen_dump();
    term.send_keys({"Escape"});
    ASSERT_TRUE(term.wait_for([&](term_session& t) {
        auto now = t.screen_text();
        // The clock row changes by itself; compare everything above it.
        return std::equal(now.begin(), now.begin() + 24, screen.begin());
    })) << term.screen_dump();

    // The Escape before this one closed the help; this one, sent from the outline, ends the
    // program.
    term.send_keys({"Escape"});
    int status = -1;
    ASSERT_TRUE(term.wait_for_exit(status)) << term.screen_dump();
    EXPECT_EQ(status, 0);
}

} // namespace
