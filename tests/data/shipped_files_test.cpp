// The files made at build time from share/: they must load with QUARN's own
// functions and show what they are shipped for.
#include "data/config_file.h"
#include "data/driver_file.h"
#include "data/fields.h"
#include "data/task_file.h"
#include "file_fixture.h"
#include "platform/colours.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Puts copies of the four shipped files into the test directory, which the base fixture has
// already made current, so that the program's own loading functions find them there by name. Each
// test then starts from zeroed global records, loads what it needs and inspects config, driver or
// the task tables. The originals are never opened for writing, and a test can't disturb the files
// another one sees.
class ShippedFiles : public file_fixture {
  protected:
    // The base SetUp must run first: it creates dir, the target of the copies. GTEST_SKIP returns
    // from SetUp, so nothing is copied when the share directory is absent and the test body
    // doesn't run.
    void SetUp() override {
        file_fixture::SetUp();
        // The build writes them beside the test scratch directory.
        const char* tmp = std::getenv("QUARN_TEST_TMP");
        // The share directory is a sibling of the scratch directory: a variable of build/tmp gives
        // build/share. An unset variable gives an empty path, which the next check turns into a
        // skip.
        share = tmp ? fs::path(tmp).parent_path() / "share" : fs::path();
        if (share.empty() || !fs::exists(share / "QUARN.CFG"))
            GTEST_SKIP() << "shipped files not built";
        // copy_file throws if a source is missing or a target already exists, so a shipped file
        // that wasn't built fails the test here.
        for (const char* name : {"QUARN.CFG", "TEXT.DRV", "DOTMATRX.DRV", "DEMO.TSK"})
            fs::copy_file(share / name, fs::path(dir) / name);
    }
    fs::path share;
};

TEST_F(ShippedFiles, ConfigurationHasAWorkingWeekAndLoadsTheDriver) {
    // The fixture has set video_mode to 'C', which is also the value expected below. Zeroing
    // config makes sure that it comes from the file.
    std::memset(&config, 0, sizeof config);
    ASSERT_TRUE(load_configuration().ok());
    // The length of 7 is given because the field is read as seven plain characters, with no
    // reliance on a NUL after them.
    EXPECT_EQ(std::string(config.default_settings.working_days, 7), "NYYYYYN");
    EXPECT_DOUBLE_EQ(read_decimal_field(config.default_settings.hours_per_day, 2), 8.0);
    EXPECT_EQ(config.manual_recalc[0], 'N');
    EXPECT_EQ(config.auto_update[0], 'N');
    EXPECT_EQ(config.video_mode[0], 'C');
    EXPECT_FALSE(field_is_empty(config.classifications[0]));
    // Every role has a foreground that differs from its background.
    for (int r = 0; r < 13; ++r) {
        // The palettes hold pairs: the foreground of role r is at 2r and its background at 2r + 1,
        // so role 12 uses entries 24 and 25.
        EXPECT_NE(config.colour_palette[2 * r], config.colour_palette[2 * r + 1]) << r;
        EXPECT_NE(config.mono_palette[2 * r], config.mono_palette[2 * r + 1]) << r;
    }
    // Nothing here calls read_driver, and the fixture zeroed driver, so this name shows that
    // load_configuration read the driver file as well.
    EXPECT_EQ(text_field(driver.driver_name), "TEXT");
    // The codes are hexadecimal text, not raw bytes: "D" is 13, carriage return; "A" is 10, line
    // feed; "C" is 12, form feed.
    EXPECT_EQ(driver.code_cr[0], 'D');
    EXPECT_EQ(driver.code_lf[0], 'A');
    EXPECT_EQ(driver.code_ff[0], 'C');
    EXPECT_EQ(read_integer_field(driver.lines_per_page), 66);
}

// The shipped monochrome table on a display without colour: each role drawn
// next to or over another must look different from it, and nothing drawn
// may be invisible. Looks are compared as the display shows them.
TEST_F(ShippedFiles, MonochromeTableKeepsEveryRoleApart) {
    std::memset(&config, 0, sizeof config);
    ASSERT_TRUE(load_configuration().ok());
    // The lambdas read config when called, so they may only be used after the load. The mask keeps
    // a colour within 0 to 15.
    auto fg = [](int role) { return config.mono_palette[2 * role] & 0x0F; };
    auto bg = [](int role) { return config.mono_palette[2 * role + 1] & 0x0F; };
    // The background goes in the high four bits: background 7 with foreground 0 gives 7 * 16 + 0 =
    // 112, or 0x70. With both at most 15 the result is at most 255 and fits the byte.
    auto attribute = [](int foreground, int background) {
        return static_cast<uint8_t>(background * 16 + foreground);
    };
    // Names the visible result of an attribute, so that two different bytes that look alike on a
    // monochrome display compare equal. Invisible overrides the other properties, since none of
    // them could then be seen.
    auto look_name = [](uint8_t a) {
        cell_look l = monochrome_look(a);
        if (l.invisible) return std::string("invisible");
        std::string name = l.reverse ? "reverse" : "normal";
        if (l.bold) name += "+bold";
        if (l.underline) name += "+underline";
        if (l.blink) name += "+blink";
        return name;
    };
    // The order is that of the pairs in the palette, because each value is used as a role index.
    // Help is 12, the last of the 13 roles.
    enum { bar = 0, hot, alert, outline, flags, pointer, labels, fields, protected_values,
           choice, choice_pointer, error, help };
    const uint8_t bar_look = attribute(fg(bar), bg(bar));
    // A highlighted item has the bar's two colours exchanged.
    const uint8_t highlighted_item = attribute(bg(bar), fg(bar));
    // A hot letter takes its background from what it sits on: the bar's background here, the bar's
    // foreground in a highlighted item. The background stored for the hot role itself isn't used.
    const uint8_t hot_letter = attribute(fg(hot), bg(bar));
    const uint8_t hot_in_highlighted_item = attribute(fg(hot), fg(bar));
    const uint8_t error_box = attribute(fg(error), bg(error));
    struct {
        const char* what;
        uint8_t drawn, beside;
    } pairs[] = {
        {"pointer line / outline line", attribute(fg(pointer), bg(pointer)),
         attribute(fg(outline), bg(outline))},
        {"conflict flags / outline line", attribute(fg(flags), bg(flags)),
         attribute(fg(outline), bg(outline))},
        {"conflict flags / pointer line", attribute(fg(flags), bg(flags)),
         attribute(fg(pointer), bg(pointer))},
        {"hot letter / menu bar", hot_letter, bar_look},
        {"hot letter / highlighted item", hot_in_highlighted_item, highlighted_item},
        {"highlighted item / menu", highlighted_item, bar_look},
        {"Conflict, Calc / status line", attribute(fg(alert), bg(alert)), bar_look},
        {"entry field / label", attribute(fg(fields), bg(fields)),
         attribute(fg(labels), bg(labels))},
        {"computed value / label", attribute(fg(protected_values), bg(protected_values)),
         attribute(fg(labels), bg(labels))},
        {"computed value / entry field", attribute(fg(protected_values), bg(protected_values)),
         attribute(fg(fields), bg(fields))},
        {"calendar title / form", attribute(bg(labels), fg(labels)),
         attribute(fg(labels), bg(labels))},
        {"selected choice / choice list", attribute(fg(choice_pointer), bg(choice_pointer)),
         attribute(fg(choice), bg(choice))},
        {"scroll arrow / choice list", attribute(bg(choice), fg(choice)),
         attribute(fg(choice), bg(choice))},
        {"help heading / help page", attribute(bg(help), fg(help)),
         attribute(fg(help), bg(help))},
    };
    // Both sides are tested for invisibility, because an invisible look beside a visible one would
    // pass the difference test.
    for (const auto& p : pairs) {
        EXPECT_NE(look_name(p.drawn), look_name(p.beside)) << p.what;
        EXPECT_NE(look_name(p.drawn), "invisible") << p.what;
        EXPECT_NE(look_name(p.beside), "invisible") << p.what;
    }
    // An error box stands apart from whatever it is drawn over: every other
    // role, the menu's highlighted item and the hot letters.
    for (int role = 0; role <= help; ++role) {
        // The error role can't differ from itself. The hot role's own pair is never drawn as such;
        // the loop below covers the two ways hot letters appear.
        if (role == error || role == hot) continue;
        EXPECT_NE(look_name(error_box), look_name(attribute(fg(role), bg(role)))) << "role " << role;
    }
    for (uint8_t other : {highlighted_item, hot_letter, hot_in_highlighted_item})
        EXPECT_NE(look_name(error_box), look_name(other));
}

// Each shipped driver as the report generator will read it: the line-end
// codes, the page length, and the control codes of its command set (none at
// all for the plain text printer, whose output must be bare text).
TEST_F(ShippedFiles, DriversHoldTheirPrintersCodes) {
    struct shipped_driver {
        const char* name;
        const char* out_device;
        // Lists just the fields that hold a code. A field left out is expected to be empty, so
        // TEXT with no entries requires all eleven to be empty.
        std::vector<std::pair<const char*, std::string>> codes; // field, hex text
    };
    // Both "pitch off" entries repeat the "10 pitch on" code, so switching either pitch off
    // selects 10 pitch.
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
        // Clearing driver keeps the values of the previous case from satisfying this one.
        std::memset(&driver, 0, sizeof driver);
        std::memset(config.printer_driver, 0, sizeof config.printer_driver);
        // Copies the name without its NUL; the cleared field supplies the padding. read_driver
        // picks the file by this field.
        std::memcpy(config.printer_driver, c.name, std::strlen(c.name));
        ASSERT_TRUE(read_driver().ok());
        EXPECT_EQ(fs::file_size(fs::path(dir) / (std::string(c.name) + ".DRV")), 410u);
        EXPECT_EQ(text_field(driver.driver_name), c.name);
        EXPECT_EQ(text_field(driver.out_device), c.out_device);
        // Comparing two characters also checks the NUL after the digit, so "D" followed by a
        // second digit would fail.
        EXPECT_EQ(std::string(driver.code_cr, 2), std::string("D\0", 2));
        EXPECT_EQ(std::string(driver.code_lf, 2), std::string("A\0", 2));
        EXPECT_EQ(std::string(driver.code_ff, 2), std::string("C\0", 2));
        EXPECT_EQ(read_integer_field(driver.lines_per_page), 66);
        // The labels tie each field to the entries in codes and must match them exactly. Storing
        // the arrays as pointers loses their length, which is why 20 is given again below.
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
            // With no match expected stays empty, which is the requirement for a code the printer
            // lacks.
            for (const auto& [code_field, hex] : c.codes)
                if (std::string(code_field) == field) expected = hex;
            EXPECT_EQ(text_field(std::span<const char>(bytes, 20)), expected) << field;
        }
        for (const auto& slot : driver.user_pitch)
            EXPECT_TRUE(field_is_empty(slot.name));
    }
}

TEST_F(ShippedFiles, DemoLoadsWithAScheduleAndConflicts) {
    // Sets the path that load_task_file reads, so it has to come first.
    ASSERT_TRUE(normalise_task_path_from("DEMO").ok());
    ASSERT_TRUE(load_task_file().ok());
    EXPECT_GE(project_count, 3);
    EXPECT_GE(resource_count, 3);
    EXPECT_GE(task_count, 20);
    // Flags are 0 or -1 here, with -1 meaning set.
    EXPECT_EQ(conflicts_present, -1);
    int commit_conflicts = 0, priority_conflicts = 0;
    for (int t = 0; t < task_count; ++t) {
        EXPECT_FALSE(field_is_empty(task_table[t].est_end)) << "task " << t << " is scheduled";
        // The comparison adds 1 for a set flag and 0 otherwise. The totals are tested as minimums,
        // so the demo may gain tasks and conflicts without breaking this test.
        commit_conflicts += get_flag_word(task_table[t].commit_conflict) == -1;
        priority_conflicts += get_flag_word(task_table[t].priority_conflict) == -1;
    }
    EXPECT_GE(commit_conflicts, 2);
    EXPECT_GE(priority_conflicts, 2);
}

} // namespace
