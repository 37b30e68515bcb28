// F2 on the configuration forms, driven by the Configure menu's keys: what
// reaches QUARN.CFG and the driver files byte for byte, the colours the
// video form stores and shows, the driver loaded after the general
// defaults, and a file that cannot be written reported in a box while the
// change stays in memory.
#include "core/config_commits.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/fields.h"
#include "data/tables.h"
#include "harness/screen_test.h"
#include "harness/task_fixture.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "sched/outline_list.h"
#include "screen/choice_list.h"
#include "screen/form_model.h"
#include "screen/screen_state.h"
#include "screen/video.h"
#include "screen/windows.h"

namespace {

const key up = key::ext(scan::up);
const key down = key::ext(scan::down);
const key f2 = key::ext(scan::f2);
const key enter = '\r';
const key tab = '\t';

std::string bytes_of(const config_image& image) {
    return std::string(reinterpret_cast<const char*>(&image), sizeof image);
}
std::string bytes_of(const driver_rec& record) {
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

// A driver the printer form accepts as it stands: a page and its margins.
driver_rec plain_driver() {
    driver_rec d{};
    std::memcpy(d.driver_name, "TEXT", 4);
    std::memcpy(d.out_name, "REPORT", 6);
    std::memcpy(d.lines_per_page, "66", 2);
    std::memcpy(d.left_margin, " 5", 2);
    std::memcpy(d.top_margin, " 3", 2);
    std::memcpy(d.bottom_margin, " 3", 2);
    d.lines_per_inch[0] = '6';
    return d;
}

class ConfigCommits : public screen_test {
  protected:
    void TearDown() override {
        clear_file_faults();
        screen_test::TearDown();
    }

    void start_with_plan(const config_image& c = test_config()) {
        reset_program_for_test();
        write_config(c);
        write_file("PLAN.TSK", resources_a_b_c().bytes());
        start("PLAN");
        ASSERT_EQ(outline_count, 6) << dump();
    }

    void tab_to_field(int n) {
        for (int guard = 0; current_field != n && guard < 60; ++guard)
            keys({tab});
        ASSERT_EQ(current_field, n);
    }

    // Moves the open choice table's selection to `item`.
    void choose(int item) {
        ASSERT_EQ(screen_id, screen_choice) << dump();
        while (choice_list.selected < item)
            keys({down});
        while (choice_list.selected > item)
            keys({up});
        keys({enter});
    }

    std::string cfg_on_disk() const { return read_file("QUARN.CFG"); }
};

// Each form's bytes land in their place of the configuration and QUARN.CFG
// holds the configuration as it now is; nothing outside the form's part
// changes.
TEST_F(ConfigCommits, EachFormStoresItsPartOfTheConfiguration) {
    struct form_case {
        const char* name;
        std::vector<key> opener;
        int16_t form;
        std::size_t offset, size;
        const char* typed; // on the first field
    };
    const form_case cases[] = {
        {"general defaults", {'C', 'G'}, form_general_defaults,
         offsetof(config_image, manual_recalc), 13, "Y"},
        {"default calendar", {'C', 'D'}, form_default_calendar,
         offsetof(config_image, default_settings), 531, "Y"},
        {"classifications", {'C', 'C'}, form_classifications,
         offsetof(config_image, classifications), 300, "URGENT"},
        {"task fields", {'C', 'T'}, form_task_fields, offsetof(config_image, task_fields_shown),
         24, "Y"},
        {"resource fields", {'C', 'R'}, form_resource_fields,
         offsetof(config_image, resource_fields_shown), 9, "Y"},
        {"project fields", {'C', 'P'}, form_project_fields,
         offsetof(config_image, project_fields_shown), 10, "Y"},
    };
    for (const form_case& c : cases) {
        SCOPED_TRACE(c.name);
        config_image before = test_config();
        // The switch typed is the opposite of what the configuration holds.
        char* first = reinterpret_cast<char*>(&before) + c.offset;
        if (c.typed[0] == 'Y' && c.typed[1] == '\0') first[0] = 'N';
        start_with_plan(before);
        const settings_rec open_calendar = file_settings;
        for (const key& k : c.opener)
            keys({k});
        ASSERT_EQ(form_id, c.form) << dump();
        type(c.typed);
        keys({f2});
        EXPECT_EQ(screen_id, screen_outline) << dump();
        EXPECT_EQ(window_depth(), 0);

        const std::string now = bytes_of(config);
        EXPECT_EQ(cfg_on_disk(), now);
        const std::string was = bytes_of(before);
        EXPECT_EQ(now.substr(0, c.offset), was.substr(0, c.offset));
        EXPECT_EQ(now.substr(c.offset + c.size), was.substr(c.offset + c.size));
        EXPECT_EQ(now.substr(c.offset, std::strlen(c.typed)), c.typed);
        EXPECT_EQ(std::memcmp(&file_settings, &open_calendar, sizeof file_settings), 0)
            << "the open file keeps its calendar";
    }
}

// A field turned on in the outline's field forms shows at once.
TEST_F(ConfigCommits, ShownFieldsChangeTheOutlineAtOnce) {
    config_image c = test_config();
    std::memset(c.resource_fields_shown, 'N', sizeof c.resource_fields_shown);
    start_with_plan(c);
    const std::string resource_row = row(3);
    keys({'C', 'R'});
    ASSERT_EQ(form_id, form_resource_fields) << dump();
    type("Y");
    keys({f2});
    EXPECT_NE(row(3), resource_row) << dump();

    // Committed unchanged, QUARN.CFG is still written.
    keys({'C', 'R'});
    ASSERT_EQ(form_id, form_resource_fields) << dump();
    keys({f2});
    EXPECT_EQ(cfg_on_disk(), bytes_of(config));
}

TEST_F(ConfigCommits, VideoStoresTheColoursOfItsModeOnly) {
    struct video_case {
        const char* name;
        char mode_typed; // 0: the mode is left as it is
        int foreground, background;
        char bright, blink;
        int stored_foreground, stored_background;
    };
    const video_case cases[] = {
        {"brown bright on white", 0, 6, 7, 'Y', 'N', 14, 7},
        {"cyan bright on blue, switched to monochrome", 'm', 3, 1, 'Y', 'N', 11, 1},
        {"black on red blinking", 0, 0, 4, 'N', 'Y', 0, 12},
    };
    for (const video_case& c : cases) {
        SCOPED_TRACE(c.name);
        start_with_plan();
        const config_image before = config;
        keys({'C', 'V'});
        ASSERT_EQ(form_id, form_video) << dump();
        type(std::string(1, c.mode_typed ? c.mode_typed : 'c'));
        choose(c.foreground);
        choose(c.background);
        type(std::string{c.bright, c.blink});
        keys({f2});
        ASSERT_EQ(screen_id, screen_outline) << dump();

        const bool mono = c.mode_typed == 'm';
        EXPECT_EQ(config.video_mode[0], mono ? 'M' : 'C');
        const char* changed = mono ? config.mono_palette : config.colour_palette;
        const char* kept = mono ? config.colour_palette : config.mono_palette;
        const char* kept_before = mono ? before.colour_palette : before.mono_palette;
        const char* changed_before = mono ? before.mono_palette : before.colour_palette;
        EXPECT_EQ(changed[0], c.stored_foreground);
        EXPECT_EQ(changed[1], c.stored_background);
        EXPECT_EQ(std::memcmp(changed + 2, changed_before + 2, 24), 0) << "other roles kept";
        EXPECT_EQ(std::memcmp(kept, kept_before, 26), 0) << "the other mode's palette";
        EXPECT_EQ(cfg_on_disk(), bytes_of(config));
        // The menu bar is drawn in role 0's new colours.
        EXPECT_EQ(attr(1, 1), static_cast<uint8_t>(c.stored_background << 4 | c.stored_foreground))
            << dump();
    }
}

// A colour name that matches none of the eight (as a QUARN.CFG can leave in
// the form) is stored as 8, or 16 with its flag.
TEST_F(ConfigCommits, VideoStoresAnUnknownColourAsEight) {
    start_with_plan();
    keys({'C', 'V'});
    ASSERT_EQ(form_id, form_video) << dump();
    std::memcpy(edit_buffer + 1, "Purple\0", 7);
    std::memcpy(edit_buffer + 8, "blue\0\0\0", 7); // case counts
    edit_buffer[15] = 'Y';
    edit_buffer[16] = 'N';
    keys({f2});
    EXPECT_EQ(config.colour_palette[0], 16);
    EXPECT_EQ(config.colour_palette[1], 8);
}

TEST_F(ConfigCommits, APrinterDriverIsWrittenAndBecomesTheDefault) {
    start_with_plan();
    driver = plain_driver();
    write_file("TEXT.DRV", std::string(410, 'x'));
    keys({'C', 'S'});
    ASSERT_EQ(form_id, form_printer_driver) << dump();
    type("LASER");
    keys({f2});
    ASSERT_EQ(screen_id, screen_outline) << dump();
    EXPECT_EQ(text_field(driver.driver_name), "LASER");
    EXPECT_EQ(read_file("LASER.DRV"), bytes_of(driver));
    EXPECT_EQ(text_field(config.printer_driver), "LASER");
    EXPECT_EQ(cfg_on_disk(), bytes_of(config));
    EXPECT_EQ(read_file("TEXT.DRV"), std::string(410, 'x')) << "another driver's file stays";
}

TEST_F(ConfigCommits, GeneralDefaultsLoadTheChosenDriverOnlyWhenChanged) {
    driver_rec laser{};
    std::memcpy(laser.driver_name, "LASER", 5);
    std::memcpy(laser.code_cr, "D", 1);
    write_file("LASER.DRV", bytes_of(laser));
    start_with_plan();
    ASSERT_TRUE(field_is_empty(config.printer_driver));

    keys({'C', 'G'});
    ASSERT_EQ(form_id, form_general_defaults) << dump();
    tab_to_field(4);
    ASSERT_EQ(choice_list.item_count, 1) << dump();
    choose(0);
    keys({f2});
    ASSERT_EQ(screen_id, screen_outline) << dump();
    EXPECT_EQ(text_field(config.printer_driver), "LASER");
    EXPECT_EQ(bytes_of(driver), bytes_of(laser)) << "loaded at once";
    EXPECT_EQ(cfg_on_disk(), bytes_of(config));

    // Committed with nothing typed or chosen, the driver is not read again.
    std::memset(&driver, 0, sizeof driver);
    keys({'C', 'G'});
    ASSERT_EQ(form_id, form_general_defaults) << dump();
    keys({f2});
    EXPECT_TRUE(field_is_empty(driver.driver_name));
}

// A QUARN.CFG or driver file that cannot be written: the form closes, the
// box says so over the outline, the file on disk is as it was and the
// change is kept for this run.
TEST_F(ConfigCommits, AFileThatCannotBeWrittenIsReportedAndTheChangeKept) {
    struct fault_case {
        const char* name;
        std::vector<key> opener;
        const char* typed;
        int error_number;
        const char* message; // null: the hard-error box
        bool driver_form;
    };
    const fault_case cases[] = {
        {"QUARN.CFG, disk full", {'C', 'T'}, "N", ENOSPC,
         "Error writing configuration file QUARN.CFG", false},
        {"QUARN.CFG, write-protected", {'C', 'T'}, "N", EROFS, nullptr, false},
        {"driver file", {'C', 'S'}, "LASER", EACCES, "Error writing printer driver file", true},
    };
    for (const fault_case& c : cases) {
        SCOPED_TRACE(c.name);
        config_image start_config = test_config();
        start_config.task_fields_shown[0] = 'Y';
        start_with_plan(start_config);
        driver = plain_driver();
        const std::string on_disk = cfg_on_disk();
        for (const key& k : c.opener)
            keys({k});
        type(c.typed);
        clear_file_faults();
        inject_file_fault(file_call::create, c.error_number);
        keys({f2});
        ASSERT_EQ(screen_id, screen_message) << dump();
        EXPECT_EQ(window_depth(), 1) << "only the box: the form is closed";
        if (c.message != nullptr) {
            EXPECT_TRUE(screen_contains(c.message)) << dump();
        }
        EXPECT_EQ(cfg_on_disk(), on_disk);
        if (!c.driver_form) {
            EXPECT_EQ(config.task_fields_shown[0], 'N') << "kept in memory";
        } else {
            EXPECT_EQ(text_field(driver.driver_name), "LASER") << "the driver is loaded";
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir()) / "LASER.DRV"));
        }
        keys({'x'});
        EXPECT_EQ(screen_id, screen_outline) << dump();
        EXPECT_EQ(window_depth(), 0);
        clear_file_faults();
    }
}

} // namespace
