// quarn --calc is Calc then Save: on random task files (and random "Auto
// Update" and "Manual Recalc" settings) the file it writes is byte for byte
// the one the screen writes after F5 and F4.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "data/fields.h"
#include "data/tables.h"
#include "harness/screen_test.h"
#include "harness/task_fixture.h"
#include "harness/term_driver.h"
#include "platform/clock.h"
#include "platform/keyboard.h"

namespace {

// Draws a whole random task file from one seed, so a failing seed can be run again with the same
// result. All draws come from one engine in sequence: adding or removing a pick shifts each value
// drawn after it, and the test goes on drawing from the same plan once make() has returned.
class random_plan {
  public:
    explicit random_plan(unsigned seed) : random_(seed) {}

    // Both bounds are inclusive and low must not exceed high, which is why callers rule out an
    // empty vector before they pass size() - 1.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    // Days stop at 28 so that each month has them. The year is cut to two digits: 5 March 2026
    // gives "030526", six characters and a NUL.
    std::string mmddyy(int year_from, int year_to) {
        char text[8];
        std::snprintf(text, sizeof text, "%02d%02d%02d", pick(1, 12), pick(1, 28),
                      pick(year_from, year_to) % 100);
        return text;
    }

    // Pads on the left with blanks, as the numeric fields of the records expect: figure(4, 400,
    // 1000) gives " 400" or "1000".
    std::string figure(int width, int low, int high) {
        char text[16];
        std::snprintf(text, sizeof text, "%*d", width, pick(low, high));
        return text;
    }

    task_fixture make() {
        task_fixture f;
        for (int d = 0; d < 7; ++d)
            f.calendar.working_days[d] = pick(0, 9) < 7 ? 'Y' : 'N';
        // The loop above may have drawn 'N' for all seven days; this guarantees at least one
        // working day to schedule on.
        f.calendar.working_days[pick(1, 5)] = 'Y';
        set_text_field(f.calendar.hours_per_day, figure(4, 400, 1000).c_str());
        // Slots are drawn at random, so there can be gaps between holidays, and two draws of the
        // same slot leave one holiday.
        for (int h = pick(0, 4); h > 0; --h) {
            settings_rec::holiday_slot& slot = f.calendar.holiday[pick(0, 19)];
            set_text_field(slot.description, "Holiday");
            set_text_field(slot.date, mmddyy(2026, 2027).c_str());
        }
        std::vector<std::string> projects;
        for (int p = pick(0, 4); p > 0; --p) {
            projects.push_back("P" + std::to_string(projects.size()));
            f.add_project(projects.back().c_str(), "Project", mmddyy(2026, 2028).c_str());
        }
        std::vector<std::string> resources;
        // At least one resource, because each task below picks its resource from this list.
        for (int r = pick(1, 8); r > 0; --r) {
            resources.push_back("R" + std::to_string(resources.size()));
            resource_rec& res = f.add_resource(resources.back().c_str(), "Resource",
                                               mmddyy(2025, 2027).c_str(),
                                               figure(5, 0, 9999).c_str());
            if (pick(0, 2) == 0) {
                set_text_field(res.unsch[0].desc, "Meetings");
                set_text_field(res.unsch[0].hours, figure(4, 0, 1500).c_str());
                // Drawn on its own, not summed from the slot above, so the total and the slot may
                // differ.
                set_text_field(res.total_unsch_hours, figure(5, 0, 1500).c_str());
            }
        }
        for (int t = pick(0, 40); t > 0; --t) {
            const std::string& resource = resources[static_cast<size_t>(pick(0, static_cast<int>(resources.size()) - 1))];
            // The empty() test must come first: with no projects the upper bound of the other pick
            // would be -1. With projects, about one task in three still gets none.
            const std::string project =
                projects.empty() || pick(0, 2) == 0
                    ? std::string()
                    : projects[static_cast<size_t>(pick(0, static_cast<int>(projects.size()) - 1))];
            const std::string label = "T" + std::to_string(f.tasks.size());
            task_rec& task = f.add_task(resource.c_str(), label.c_str(), "Work",
                                        figure(6, 0, 8000).c_str(), project.c_str());
            char priority[4];
            std::snprintf(priority, sizeof priority, "%02d", pick(0, 99));
            // Exactly two digits are copied; the terminating NUL stays out of the record.
            std::memcpy(task.priority, priority, 2);
            if (pick(0, 1) == 0) set_text_field(task.commit_date, mmddyy(2026, 2027).c_str());
            if (pick(0, 2) == 0) {
                set_text_field(task.act_working_hours, figure(6, 0, 4000).c_str());
                set_text_field(task.percent_complete, figure(3, 0, 100).c_str());
                task.status[0] = 'A';
            }
            if (pick(0, 3) == 0) set_text_field(task.ot_working_hours, figure(6, 0, 800).c_str());
            task.adjust_work_days[0] = pick(0, 1) ? 'Y' : 'N';
            set_text_field(task.date_entered, mmddyy(2025, 2026).c_str());
        }
        return f;
    }

  private:
    std::mt19937 random_;
};

class CalcOption : public screen_test {};

TEST_F(CalcOption, WritesTheBytesOfF5AndF4OnRandomFiles) {
    // Both run on the real date: Update resources and the ages depend on it.
    unfreeze_clock();
    // Date and time are taken once, so each screen run is frozen at the same moment.
    const calendar_date real_today = clock_today();
    const time_t now = clock_now();
    int compared = 0;
    int failed_alike = 0;
    int recalculated = 0;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        random_plan plan(seed);
        const task_fixture f = plan.make();
        config_image c = test_config();
        // Drawn after make() from the same plan, so the seed fixes the settings along with the
        // file.
        c.auto_update[0] = plan.pick(0, 2) == 0 ? 'Y' : 'N';
        c.manual_recalc[0] = plan.pick(0, 3) == 0 ? 'Y' : 'N';
        write_config(c);
        // Each path overwrites its own file, so both start from a separate copy of the same bytes.
        write_file("SCREEN.TSK", f.bytes());
        write_file("OPTION.TSK", f.bytes());

        process_result p = run_process({QUARN_BINARY, "--calc", "OPTION"}, "", dir());
        if (p.status != 0) {
            // A schedule that cannot be computed: --calc leaves the file.
            EXPECT_NE(p.err.find("file not changed"), std::string::npos) << p.err;
            EXPECT_EQ(read_file("OPTION.TSK"), f.bytes());
            ++failed_alike;
            continue;
        }
        // The screen runs inside this process on global tables, which still hold the previous
        // seed's file.
        reset_program_for_test();
        freeze_clock(now, real_today);
        start("SCREEN");
        ASSERT_EQ(task_count, static_cast<int>(f.tasks.size())) << dump();
        keys({key::ext(scan::f5), key::ext(scan::f4)});
        // Shows that F4 really saved; otherwise the comparison below would read the untouched
        // input.
        ASSERT_EQ(file_changed, 0) << dump();
        ASSERT_EQ(read_file("OPTION.TSK"), read_file("SCREEN.TSK"));
        ++compared;
        if (read_file("OPTION.TSK") != f.bytes()) ++recalculated;
        unfreeze_clock();
    }
    // Up to ten of the 60 seeds may fail to schedule. With all 60 compared, 54 files must have
    // been changed by Calc.
    EXPECT_GE(compared, 50) << failed_alike << " could not be scheduled";
    EXPECT_GE(recalculated, compared * 9 / 10) << "the files are ones a Calc changes";
}

} // namespace
