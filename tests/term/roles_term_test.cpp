// What a person sees of the screen roles, under each terminal type of the
// matrix: the pointer line, the hot letters, the conflict flags and word and
// the error box each look different from what they are drawn beside, in
// colour and on a terminal without colour, where the shipped monochrome table
// is shown as a monochrome display shows it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "data/fields.h"
#include "harness/task_fixture.h"
#include "harness/term_driver.h"
#include "harness/test_dirs.h"
#include "term/shipped_config.h"

namespace fs = std::filesystem;

namespace {

// How a cell looks, its character aside.
std::string look_of(const screen_cell& c) {
    std::ostringstream out;
    out << "fg " << c.foreground << " bg " << c.background << (c.bold ? " bold" : "")
        << (c.underline ? " underline" : "") << (c.blink ? " blink" : "")
        << (c.reverse ? " reverse" : "");
    return out.str();
}

// The 1-based screen column where `needle` starts in a row of screen text
// (UTF-8: frame characters take several bytes), 0 when it is not there.
int column_of(const std::string& row_text, const std::string& needle) {
    size_t at = row_text.find(needle);
    if (at == std::string::npos) return 0;
    int column = 1;
    for (size_t i = 0; i < at; ++i)
        if ((static_cast<unsigned char>(row_text[i]) & 0xC0) != 0x80) ++column;
    return column;
}

bool has_colour(const screen_cell& c) {
    return c.foreground != -1 || c.background != -1;
}

// Whether the terminal type of the session has colours (tput answers -1 or
// nothing for a terminal without).
bool type_has_colours(const std::string& type) {
    process_result r = run_process({"tput", "-T", type, "colors"});
    return r.status == 0 && std::atoi(r.out.c_str()) > 0;
}

class role_looks : public ::testing::Test {
  protected:
    void SetUp() override {
        SKIP_WITHOUT_TMUX();
        colour_ = type_has_colours(default_term_type());
    }

    // The cell at (row, column), 1-based.
    static const screen_cell& at(const std::vector<std::vector<screen_cell>>& cells, int row,
                                 int column) {
        return cells[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)];
    }

    bool colour_ = true;
};

// Three tasks of one resource, the second with a priority conflict: the
// outline shows the resource on the pointer line, then the tasks, the second
// flagged P, and the status line says Conflict.
task_fixture flagged_plan() {
    task_fixture f;
    f.description = "Role looks";
    f.add_resource("ANN", "Person ANN", "122226");
    f.add_task("ANN", "ANN1", "Task one");
    task_rec& flagged = f.add_task("ANN", "ANN2", "Task two");
    set_flag_word(flagged.priority_conflict, -1);
    f.add_task("ANN", "ANN3", "Task three");
    return f;
}

TEST_F(role_looks, pointer_line_hot_letters_and_conflict_flags_stand_apart) {
    std::string dir = work_dir_with_config("role_looks");
    std::string bytes = flagged_plan().bytes();
    std::ofstream(fs::path(dir) / "ROLES.TSK", std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    term_options options;
    options.command = std::string(QUARN_BINARY) + " ROLES";
    options.working_dir = dir;
    term_session term(options);
    ASSERT_TRUE(term.started()) << term.error();
    ASSERT_TRUE(term.wait_for_text("Task three")) << term.screen_dump();

    // Rows 3 (the resource, under the pointer), 4-6 the tasks; the P flag
    // column is the first of the four before the task text.
    int task_row = 0, flag_column = 0;
    for (int r = 3; r <= 23 && task_row == 0; ++r)
        if (term.row(r).find("Task two") != std::string::npos) task_row = r;
    ASSERT_NE(task_row, 0) << term.screen_dump();
    flag_column = column_of(term.row(task_row), "P");
    ASSERT_GT(flag_column, 1) << "the P flag\n" << term.screen_dump();
    int text_column = column_of(term.row(task_row), "Task two");
    ASSERT_GT(text_column, flag_column) << term.screen_dump();

    auto cells = term.screen_cells();
    const screen_cell& pointer = at(cells, 3, text_column);
    const screen_cell& plain = at(cells, task_row + 1, text_column);
    const screen_cell& flag = at(cells, task_row, flag_column);
    const screen_cell& hot = at(cells, 1, 3);  // "F" of File
    const screen_cell& bar = at(cells, 1, 4);  // "i" of File
    const screen_cell& alert = at(cells, 25, 46); // "Conflict"
    const screen_cell& status = at(cells, 25, 2); // the counters
    ASSERT_EQ(hot.text, "F") << term.screen_dump();
    ASSERT_EQ(alert.text, "C") << term.screen_dump();

    EXPECT_NE(look_of(pointer), look_of(plain)) << "pointer line / outline line";
    EXPECT_NE(look_of(flag), look_of(plain)) << "conflict flag / outline line";
    EXPECT_NE(look_of(hot), look_of(bar)) << "hot letter / menu bar";
    EXPECT_NE(look_of(alert), look_of(status)) << "Conflict / status line";

    if (!colour_) {
        // Nothing but the monochrome looks reaches a terminal without colour.
        for (const auto& row : cells)
            for (const auto& c : row)
                ASSERT_FALSE(has_colour(c)) << look_of(c) << term.screen_dump();
        EXPECT_TRUE(pointer.reverse) << look_of(pointer);
        EXPECT_FALSE(plain.reverse || plain.bold || plain.underline) << look_of(plain);
        EXPECT_TRUE(flag.bold && !flag.reverse) << look_of(flag);
        EXPECT_TRUE(bar.reverse) << look_of(bar);
        EXPECT_TRUE(hot.underline) << look_of(hot);
        EXPECT_TRUE(alert.bold && !alert.reverse) << look_of(alert);
    }

    // The hot letter inside the highlighted item of an open menu.
    term.send_keys({"F"});
    ASSERT_TRUE(term.wait_for_text("Load  (F3)")) << term.screen_dump();
    cells = term.screen_cells();
    int load_column = column_of(term.row(3), "Load");
    ASSERT_GT(load_column, 0) << term.screen_dump();
    EXPECT_NE(look_of(at(cells, 3, load_column)), look_of(at(cells, 3, load_column + 1)))
        << "hot letter / highlighted item\n"
        << term.screen_dump();
    EXPECT_NE(look_of(at(cells, 3, load_column + 1)), look_of(at(cells, 4, load_column + 1)))
        << "highlighted item / menu\n"
        << term.screen_dump();

    term.send_keys({"Escape"});
    term.send_keys({"Escape"});
    int exit_status = -1;
    ASSERT_TRUE(term.wait_for_exit(exit_status)) << term.screen_dump();
    EXPECT_EQ(exit_status, 0);
}

TEST_F(role_looks, an_error_box_stands_apart_from_the_screen_under_it) {
    std::string dir = work_dir_with_config("error_look");
    term_options options;
    options.command = std::string(QUARN_BINARY) + " NOSUCH";
    options.working_dir = dir;
    term_session term(options);
    ASSERT_TRUE(term.started()) << term.error();
    ASSERT_TRUE(term.wait_for_text("Can't open file")) << term.screen_dump();
    int box_row = 0;
    for (int r = 3; r <= 23 && box_row == 0; ++r)
        if (term.row(r).find("Can't open file") != std::string::npos) box_row = r;
    ASSERT_NE(box_row, 0);
    int letter = column_of(term.row(box_row), "Can't");

    auto cells = term.screen_cells();
    const screen_cell& box = at(cells, box_row, letter);
    for (auto [what, row, column] : {std::tuple{"outline frame", 2, 1}, std::tuple{"menu bar", 1, 4},
                                     std::tuple{"status line", 25, 2},
                                     std::tuple{"hot letter", 1, 3}})
        EXPECT_NE(look_of(box), look_of(at(cells, row, column)))
            << "error box / " << what << term.screen_dump();
    if (!colour_) {
        EXPECT_TRUE(box.reverse && box.bold) << look_of(box);
    }

    term.send_keys({"x"});
    ASSERT_TRUE(term.wait_for([](term_session& t) {
        return t.screen_dump().find("Can't open file") == std::string::npos;
    })) << term.screen_dump();
    term.send_keys({"Escape"});
    int exit_status = -1;
    ASSERT_TRUE(term.wait_for_exit(exit_status)) << term.screen_dump();
    EXPECT_EQ(exit_status, 0);
}

} // namespace
