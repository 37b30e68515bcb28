// The data-entry forms in a real terminal: the task add form opened from
// F9 over the outline and left with Esc.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "harness/task_fixture.h"
#include "harness/term_driver.h"
#include "harness/test_dirs.h"
#include "term/shipped_config.h"

namespace fs = std::filesystem;

namespace {

// Rows 1-24: the status line's clock changes by itself.
std::vector<std::string> rows_above_status(term_session& t) {
    std::vector<std::string> rows = t.screen_text();
    rows.resize(24);
    return rows;
}

TEST(forms_terminal, task_add_form_opens_from_f9_and_esc_gives_the_outline_back) {
    SKIP_WITHOUT_TMUX();
    std::string dir = work_dir_with_config("task_add_form");
    task_fixture f;
    f.add_resource("ANN", "Person ANN", "122226");
    f.add_task("ANN", "ANN1", "Task ANN1");
    std::ofstream(fs::path(dir) / "PLAN.TSK", std::ios::binary) << f.bytes();

    term_options options;
    options.command = std::string(QUARN_BINARY) + " PLAN";
    options.working_dir = dir;
    term_session term(options);
    ASSERT_TRUE(term.started()) << term.error();
    ASSERT_TRUE(term.wait_for_text("Person ANN")) << term.screen_dump();
    const std::vector<std::string> outline = rows_above_status(term);

    term.send_keys({"F9"});
    ASSERT_TRUE(term.wait_for_text("TASK DETAILS (ADD)")) << term.screen_dump();
    // The frame with its divider, the hint box over its top border, and
    // the resource the task is added under.
    EXPECT_NE(term.row(5).find("\u250C\u2500EDITING\u2500"), std::string::npos)
        << term.screen_dump();
    EXPECT_NE(term.row(6).find("F2 to keep, Esc to cancel"), std::string::npos);
    EXPECT_NE(term.row(13).find("\u251C"), std::string::npos);
    EXPECT_NE(term.row(13).find("\u252C"), std::string::npos) << "the divider starts";
    EXPECT_NE(term.row(17).find("\u2534"), std::string::npos) << "and ends on the border";
    EXPECT_NE(term.row(10).find("Resource    ANN"), std::string::npos) << term.screen_dump();
    EXPECT_NE(term.row(16).find("Adjust Working Hrs?       YES"), std::string::npos);
    int row = 0, column = 0;
    bool visible = false;
    ASSERT_TRUE(term.wait_for([&](term_session& t) {
        t.cursor(row, column, visible);
        return row == 9 && column == 27;
    })) << "the cursor waits in Description: "
        << row << "," << column;
    EXPECT_TRUE(visible);

    term.send_keys({"Escape"});
    ASSERT_TRUE(term.wait_for([&](term_session& t) { return rows_above_status(t) == outline; }))
        << term.screen_dump();
    term.send_keys({"Escape"});
    int status = -1;
    ASSERT_TRUE(term.wait_for_exit(status)) << term.screen_dump();
    EXPECT_EQ(status, 0);
}

} // namespace
