// The files made at build time from share/: they must load with QUARN's own
// functions and show what they are shipped for.
#include "data/config_file.h"
#include "data/driver_file.h"
#include "data/fields.h"
#include "data/task_file.h"
#include "file_fixture.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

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
        for (const char* name : {"QUARN.CFG", "TEXT.DRV", "DOTMATRX.DRV", "DEMO.TSK"})
            fs::copy_file(share / name, fs::path(dir) / name);
    }
    fs::path share;
};

TEST_F(ShippedFiles, ConfigurationHasAWorkingWeekAndLoadsTheDriver) {
    std::memset(&config, 0, sizeof config);
    ASSERT_TRUE(load_configuration().ok());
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

// Each shipped driver as the report generator will read it: the line-end
// codes, the page length, and the control codes of its command set (none at
// all for the plain text printer, whose output must be bare text).
TEST_F(ShippedFiles, DriversHoldTheirPrintersCodes) {
    struct shipped_driver {
        const char* name;
        const char* out_device;
        std::vector<std::pair<const char*, std::string>> codes; // field, hex text
    };
    const shipped_driver cases[] = {
        {"TEXT", "Screen", {}},
        {"DOTMATRX",
         "Printer",
         {{"initialize", "1B40"},
          {"6 lpi", "1B32"},
          {"8 lpi", "1B30"},
          {"expanded on", "1B5701"},
          {"expanded off", "1B5700"},
          {"10 pitch on", "1B50"},
          {"10 pitch off", "1B50"},
          {"12 pitch on", "1B4D"},
          {"12 pitch off", "1B50"},
          {"condensed on", "0F"},
          {"condensed off", "12"}}},
    };
    for (const shipped_driver& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(&driver, 0, sizeof driver);
        std::memset(config.printer_driver, 0, sizeof config.printer_driver);
        std::memcpy(config.printer_driver, c.name, std::strlen(c.name));
        ASSERT_TRUE(read_driver().ok());
        EXPECT_EQ(fs::file_size(fs::path(dir) / (std::string(c.name) + ".DRV")), 410u);
        EXPECT_EQ(text_field(driver.driver_name), c.name);
        EXPECT_EQ(text_field(driver.out_device), c.out_device);
        EXPECT_EQ(std::string(driver.code_cr, 2), std::string("D\0", 2));
        EXPECT_EQ(std::string(driver.code_lf, 2), std::string("A\0", 2));
        EXPECT_EQ(std::string(driver.code_ff, 2), std::string("C\0", 2));
        EXPECT_EQ(read_integer_field(driver.lines_per_page), 66);
        const std::pair<const char*, const char*> fields[] = {
            {"initialize", driver.code_initialize}, {"6 lpi", driver.code_6_lpi},
            {"8 lpi", driver.code_8_lpi},           {"expanded on", driver.expanded_on},
            {"expanded off", driver.expanded_off},  {"10 pitch on", driver.pitch10_on},
            {"10 pitch off", driver.pitch10_off},   {"12 pitch on", driver.pitch12_on},
            {"12 pitch off", driver.pitch12_off},   {"condensed on", driver.condensed_on},
            {"condensed off", driver.condensed_off},
        };
        for (const auto& [field, bytes] : fields) {
            std::string expected;
            for (const auto& [code_field, hex] : c.codes)
                if (std::string(code_field) == field) expected = hex;
            EXPECT_EQ(text_field(std::span<const char>(bytes, 20)), expected) << field;
        }
        for (const auto& slot : driver.user_pitch)
            EXPECT_TRUE(field_is_empty(slot.name));
    }
}

TEST_F(ShippedFiles, DemoLoadsWithAScheduleAndConflicts) {
    ASSERT_TRUE(normalise_task_path_from("DEMO").ok());
    ASSERT_TRUE(load_task_file().ok());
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
