// The files made at build time from share/: they must load with QUARN's own
// functions and show what they are shipped for.
#include "data/config_file.h"
#include "data/driver_file.h"
#include "data/fields.h"
#include "data/task_file.h"
#include "file_fixture.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

class ShippedFiles : public file_fixture {
  protected:
    void SetUp() override {
        file_fixture::SetUp();
        // The build writes them beside the test scratch directory.
        const char* tmp = std::getenv("QUARN_TEST_TMP");
        share = tmp ? fs::path(tmp).parent_path() / "share" : fs::path();
        if (share.empty() || !fs::exists(share / "QUARN.CFG"))
            GTEST_SKIP() << "shipped files not built";
        for (const char* name : {"QUARN.CFG", "TEXT.DRV", "DEMO.TSK"})
            fs::copy_file(share / name, fs::path(dir) / name);
    }
    fs::path share;
};

TEST_F(ShippedFiles, ConfigurationHasAWorkingWeekAndLoadsTheDriver) {
    std::memset(&config, 0, sizeof config);
    load_configuration();
    EXPECT_EQ(std::string(config.default_settings.working_days, 7), "NYYYYYN");
    EXPECT_DOUBLE_EQ(read_decimal_field(config.default_settings.hours_per_day, 2), 8.0);
    EXPECT_EQ(config.manual_recalc[0], 'N');
    EXPECT_EQ(config.auto_update[0], 'N');
    EXPECT_EQ(config.video_mode[0], 'C');
    EXPECT_FALSE(field_is_empty(config.classifications[0]));
    // Every role has a foreground that differs from its background.
    for (int r = 0; r < 13; ++r) {
        EXPECT_NE(config.colour_palette[2 * r], config.colour_palette[2 * r + 1]) << r;
        EXPECT_NE(config.mono_palette[2 * r], config.mono_palette[2 * r + 1]) << r;
    }
    EXPECT_EQ(text_field(driver.driver_name), "TEXT");
    EXPECT_EQ(driver.code_cr[0], 'D');
    EXPECT_EQ(driver.code_lf[0], 'A');
    EXPECT_EQ(driver.code_ff[0], 'C');
    EXPECT_EQ(read_integer_field(driver.lines_per_page), 66);
}

TEST_F(ShippedFiles, DemoLoadsWithAScheduleAndConflicts) {
    ASSERT_EQ(normalise_task_path_from("DEMO"), 0);
    ASSERT_EQ(load_task_file(), 0);
    EXPECT_GE(project_count, 3);
    EXPECT_GE(resource_count, 3);
    EXPECT_GE(task_count, 20);
    EXPECT_EQ(conflicts_present, -1);
    int commit_conflicts = 0, priority_conflicts = 0;
    for (int t = 0; t < task_count; ++t) {
        EXPECT_FALSE(field_is_empty(task_table[t].est_end)) << "task " << t << " is scheduled";
        commit_conflicts += get_flag_word(task_table[t].commit_conflict) == -1;
        priority_conflicts += get_flag_word(task_table[t].priority_conflict) == -1;
    }
    EXPECT_GE(commit_conflicts, 2);
    EXPECT_GE(priority_conflicts, 2);
}

} // namespace
