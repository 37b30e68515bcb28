// Calc, Save, New and help from the main screen, end to end.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/dispatch.h"
#include "core/menus.h"
#include "core/program.h"
#include "data/fields.h"
#include "data/tables.h"
#include "harness/screen_test.h"
#include "harness/task_fixture.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "print/spool.h"
#include "sched/outline_list.h"
#include "screen/report_view.h"
#include "screen/video.h"
#include "screen/windows.h"

namespace {

// Drives the program through its key input, from a task file written to disk up to the saved bytes
// and the drawn screen. A test builds records with task_fixture, writes them, calls start() to
// load them, sends keys, then reads the program's globals, the video cells or the file again.
// Flags are words in which -1 means set and 0 means clear. Fields are fixed-width text without a
// terminator, so comparisons name a length. Whatever the configuration or the task file must hold
// has to be written before start().
const key esc = key(static_cast<char>(27));

class FileCommands : public screen_test {
  protected:
    // The hours carry two implied decimals: "   800" is 8.00 and the default "  1600" is 16.00, so
    // one day and two days of work at eight hours a day. Both tasks belong to ANN, which makes the
    // second wait for the first.
    void load_plan(const char* second_task_hours = "  1600") {
        task_fixture f;
        f.add_resource("ANN", "Ann Archer", "122226");
        f.add_project("ALPHA", "Project Alpha", "122326");
        f.add_task("ANN", "T1", "First task", "   800", "ALPHA");
        f.add_task("ANN", "T2", "Second task", second_task_hours, "ALPHA");
        write_file("PLAN.TSK", f.bytes());
        start("PLAN");
    }
    // The saved task record `index` of PLAN.TSK.
    task_rec saved_task(int index) {
        std::string bytes = read_file("PLAN.TSK");
        task_rec t{};
        // Fits just the file load_plan() writes, with its one resource and one project: 580 + 105
        // + 524 = 1209 bytes lie before record 0. Another record of either kind would shift the
        // tasks. A file too short for the record gives back a zeroed one.
        size_t offset = 580 + 105 * 1 + 524 * 1 + sizeof(task_rec) * static_cast<size_t>(index);
        if (bytes.size() >= offset + sizeof t) std::memcpy(&t, bytes.data() + offset, sizeof t);
        return t;
    }
};

TEST_F(FileCommands, CalcThenSaveWritesTheSchedule) {
    load_plan();
    EXPECT_EQ(std::string(saved_task(0).est_start, 6), std::string(6, '\0'));
    keys({key::ext(scan::f5)});
    EXPECT_EQ(recalc_pending, 0);
    EXPECT_EQ(file_changed, -1);
    ASSERT_EQ(screen_id, 0) << dump();
    keys({key::ext(scan::f4)});
    EXPECT_EQ(file_changed, 0);
    task_rec first = saved_task(0);
    task_rec second = saved_task(1);
    // A whole day of work ends on the next working day with no fraction
    // used; the next task starts there.
    EXPECT_EQ(std::string(first.est_start, 6), "122226");
    // From Tuesday the 22nd, 8 hours end on the 23rd; 16 hours from there use the 23rd and 24th
    // and end on the 25th, which this calendar does not treat as a holiday.
    EXPECT_EQ(std::string(first.est_end, 6), "122326");
    EXPECT_EQ(std::string(second.est_start, 6), "122326");
    EXPECT_EQ(std::string(second.est_end, 6), "122526");
    EXPECT_EQ(std::string(first.adj_hrs_remaining, 6), "   800");
    // 80.00 for 8.00 hours, so the rate behind it is 10.00 an hour.
    EXPECT_EQ(std::string(first.predicted_cost, 7), "   8000");
    // The project's commit date (23 Dec) is before the second task's end.
    EXPECT_EQ(get_flag_word(second.commit_conflict), -1);
    EXPECT_EQ(conflicts_present, -1);
    EXPECT_EQ(attr(25, 46), role_attribute(role_bar_alert)) << "Conflict lit";
    EXPECT_EQ(attr(25, 57), role_attribute(role_bar_normal)) << "Calc not lit";
}

TEST_F(FileCommands, CalcFromTheFileMenuClosesTheMenu) {
    load_plan();
    keys({'F', 'C'});
    EXPECT_EQ(screen_id, 0);
    EXPECT_EQ(window_depth(), 0);
    EXPECT_EQ(std::string(task_table[1].est_end, 6), "122526");
}

TEST_F(FileCommands, AScheduleBeyondTheCalendarKeepsCalcLitAndTheProgramRunning) {
    // 9999.99 hours at 8 a day come to 1250 working days, or 250 weeks. Started on 23 December
    // 2026, after the first task, the work would end in October 2031.
    load_plan("999999");
    keys({key::ext(scan::f5)});
    ASSERT_EQ(screen_id, 12) << dump();
    EXPECT_TRUE(screen_contains("Task duration exceeded internal calendar capacity.")) << dump();
    EXPECT_EQ(recalc_pending, -1);
    EXPECT_EQ(attr(25, 57), role_attribute(role_bar_alert)) << "Calc stays lit";
    keys({'x'});
    EXPECT_EQ(screen_id, 0);
    EXPECT_EQ(window_depth(), 0);
    EXPECT_FALSE(quit());
}

// A recalculation that cannot finish changes nothing that F4 would save.
class UnfinishedRecalc : public screen_test {
  protected:
    // Five tasks of ANN after an earlier Calc (stale ends, one flagged
    // conflict); the fifth needs 1250 working days from 1 December 2030,
    // past the calendar's fifth year.
    void write_plan(const config_image& config) {
        write_config(config);
        task_fixture f;
        f.add_resource("ANN", "Ann Archer", "120130");
        f.add_project("ALPHA", "Project Alpha", "010127");
        for (int t = 0; t < 5; ++t) {
            const std::string label = "T" + std::to_string(t + 1);
            task_rec& task =
                f.add_task("ANN", label.c_str(), "A task", t == 4 ? "999999" : "   800", "ALPHA");
            // The stale end, 2 January 2027, is one day after the project's commit date. Together
            // with the single flag set below, it makes any partly stored schedule show up as
            // changed bytes, since the first four tasks can be scheduled before the fifth fails.
            std::memcpy(task.est_end, "010227", 6);
        }
        std::memcpy(f.tasks[2].commit_conflict, "\xff\xff", 2);
        write_file("PLAN.TSK", f.bytes());
    }
    std::string saved_after_f4() {
        // The baseline also comes from here, so the tests compare one save with another.
        keys({key::ext(scan::f4)});
        return read_file("PLAN.TSK");
    }
    void expect_failure_shown() {
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_EQ(screen_id, 12) << dump();
        EXPECT_TRUE(screen_contains("Task duration exceeded internal calendar capacity."))
            << dump();
        EXPECT_EQ(recalc_pending, -1);
        EXPECT_EQ(attr(25, 57), role_attribute(role_bar_alert)) << "Calc lit";
        keys({'x'});
        ASSERT_EQ(screen_id, 0) << dump();
    }
    void expect_conflict_word_agrees() {
        EXPECT_EQ(get_flag_word(task_table[2].commit_conflict), -1);
        // Either value of conflicts_present is accepted; what must hold is that the word on the
        // status line follows it.
        EXPECT_EQ(attr(25, 46),
                  role_attribute(conflicts_present == -1 ? role_bar_alert : role_bar_normal));
    }
};

TEST_F(UnfinishedRecalc, CalcSavesTheSameBytesAsBeforeIt) {
    write_plan(test_config());
    start("PLAN");
    const int16_t conflict_before = conflicts_present;
    const std::string before = saved_after_f4();
    keys({key::ext(scan::f5)});
    expect_failure_shown();
    EXPECT_EQ(conflicts_present, conflict_before);
    expect_conflict_word_agrees();
    EXPECT_EQ(saved_after_f4(), before);
}

TEST_F(UnfinishedRecalc, UpdateResourcesSavesTheSameBytesAsBeforeIt) {
    write_plan(test_config());
    start("PLAN");
    const std::string before = saved_after_f4();
    keys({key::ext(scan::f6)});
    expect_failure_shown();
    // F6 also moves resource start dates, so a failure has to leave the resource table as loaded,
    // not just the tasks.
    EXPECT_EQ(std::string(resource_table[0].start_date, 6), "120130");
    expect_conflict_word_agrees();
    EXPECT_EQ(saved_after_f4(), before);
}

TEST_F(UnfinishedRecalc, AutoUpdateAtLoadLeavesTheFileAsLoaded) {
    write_plan(test_config());
    start("PLAN");
    const std::string loaded = saved_after_f4();
    // The baseline above comes from a run without auto update. The second run needs a fresh
    // program and the same plan written again, because the configuration takes effect at start().
    reset_program_for_test();

    config_image c = test_config();
    c.auto_update[0] = 'Y';
    write_plan(c);
    start("PLAN");
    expect_failure_shown();
    EXPECT_EQ(file_changed, 0) << "nothing to save";
    expect_conflict_word_agrees();
    EXPECT_EQ(saved_after_f4(), loaded);
}

TEST_F(FileCommands, NewEmptiesTheWorkingSet) {
    load_plan();
    keys({'F', 'N'});
    EXPECT_EQ(task_count, 0);
    EXPECT_EQ(resource_count, 0);
    EXPECT_EQ(project_count, 0);
    EXPECT_EQ(outline_count, 0);
    EXPECT_EQ(screen_id, 0);
    EXPECT_EQ(file_changed, 0);
    EXPECT_FALSE(screen_contains("Ann Archer")) << dump();
    EXPECT_TRUE(screen_contains("????????.TSK")) << dump();
    EXPECT_EQ(text(25, 2, 13), "R50 P100 T500");
    // With the file name gone, a save has nowhere to write and has to ask.
    keys({key::ext(scan::f4)});
    EXPECT_TRUE(screen_contains("Must enter file description and name")) << dump();
}

// File > New redraws the status line; its key-state words are drawn again as
// the keyboard stands, lit or not, without waiting for a toggle to change.
TEST_F(FileCommands, NewKeepsTheKeyStateWordsOnTheStatusLine) {
    for (uint8_t state : {uint8_t{0x00}, uint8_t{0xE0}}) {
        SCOPED_TRACE(int(state));
        reset_program_for_test();
        set_shift_state_for_test(state);
        load_plan();
        // The colours are recorded after the load instead of being written out here, so the same
        // checks serve both key states.
        const uint8_t num = attr(25, 64), caps = attr(25, 70), ins = attr(25, 77);
        const std::string clock = text(25, 19, 24);
        keys({'F', 'N'});
        idle();
        EXPECT_EQ(text(25, 64, 3), "Num") << dump();
        EXPECT_EQ(text(25, 70, 4), "Caps");
        EXPECT_EQ(text(25, 77, 3), "Ins");
        EXPECT_EQ(attr(25, 64), num);
        EXPECT_EQ(attr(25, 70), caps);
        EXPECT_EQ(attr(25, 77), ins);
        EXPECT_EQ(text(25, 19, 24), clock);
    }
}

TEST_F(FileCommands, SaveFromTheMenuClosesItAndWritesTheFile) {
    load_plan();
    std::string before = read_file("PLAN.TSK");
    keys({'F', 'S'});
    EXPECT_EQ(screen_id, 0);
    EXPECT_EQ(window_depth(), 0);
    EXPECT_EQ(read_file("PLAN.TSK"), before) << "nothing changed, same bytes";
}

TEST_F(FileCommands, UpdateResourcesMovesEveryStartToTheNextWorkingDay) {
    task_fixture f;
    // Starts in 1990 and 1995 lie at different distances from today, yet both must land on the
    // same day.
    f.add_resource("ANN", "Ann Archer", "010590");
    f.add_resource("BOB", "Bob Baker", "061595");
    f.add_task("ANN", "T1", "First task");
    write_file("OLD.TSK", f.bytes());
    start("OLD");
    EXPECT_TRUE(screen_contains("Bob Baker")) << dump();
    keys({key::ext(scan::f6)});
    ASSERT_EQ(screen_id, 0) << dump();
    EXPECT_TRUE(screen_contains("Bob Baker")) << dump();
    // Today is Tuesday 22 December 2026, a working day.
    EXPECT_EQ(std::string(resource_table[0].start_date, 6), "122226");
    EXPECT_EQ(std::string(resource_table[1].start_date, 6), "122226");
    EXPECT_EQ(std::string(task_table[0].est_start, 6), "122226");
    EXPECT_EQ(file_changed, -1);
    EXPECT_EQ(recalc_pending, 0);
    EXPECT_EQ(screen_id, 0);
}

TEST_F(FileCommands, AutoUpdateRunsUpdateResourcesAfterTheLoad) {
    config_image c = test_config();
    c.auto_update[0] = 'Y';
    write_config(c);
    task_fixture f;
    f.add_resource("ANN", "Ann Archer", "010590");
    f.add_task("ANN", "T1", "First task");
    write_file("OLD.TSK", f.bytes());
    start("OLD");
    EXPECT_EQ(std::string(resource_table[0].start_date, 6), "122226");
    EXPECT_EQ(std::string(task_table[0].est_end, 6), "122326");
    EXPECT_EQ(file_changed, -1) << "the update is an unsaved change";
    EXPECT_EQ(screen_id, 0) << dump();
}

TEST_F(FileCommands, CancelPrintJobWithNoJobJustClosesTheMenu) {
    load_plan();
    keys({'P', 'C'});
    EXPECT_EQ(screen_id, 0);
    EXPECT_EQ(window_depth(), 0);
    EXPECT_EQ(spool_active, 0);
}

class Help : public screen_test {};

TEST_F(Help, F1FromAnyScreenAndBackToExactlyWhereItWas) {
    task_fixture f;
    f.add_resource("ANN", "Ann Archer", "122226");
    f.add_task("ANN", "T1", "First task");
    write_file("PLAN.TSK", f.bytes());
    start("PLAN");
    struct {
        const char* name;
        std::vector<key> setup;
        int16_t screen;
    } cases[] = {
        {"outline", {}, 0},
        {"file menu", {'F', key::ext(scan::down)}, 2},
        {"print menu", {'P'}, 8},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const key& k : c.setup)
            keys({k});
        ASSERT_EQ(screen_id, c.screen);
        std::string before(reinterpret_cast<char*>(video_memory), sizeof video_memory);
        // The File menu case has moved the highlight with Down, so coming back with the menu's
        // first item selected would be noticed.
        int8_t item = menu_item;
        keys({key::ext(scan::f1)});
        EXPECT_EQ(screen_id, 15);
        std::string page1(reinterpret_cast<char*>(video_memory), sizeof video_memory);
        keys({key::ext(scan::pgdn)});
        EXPECT_NE(std::string(reinterpret_cast<char*>(video_memory), sizeof video_memory), page1);
        keys({esc});
        EXPECT_EQ(screen_id, c.screen);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(video_memory), sizeof video_memory), before)
            << dump();
        EXPECT_EQ(menu_item, item);
        // Closes the menu so that the next case starts at the outline. There Esc is the way out of
        // the program, so it is not sent.
        if (c.screen != 0) keys({esc});
    }
}

TEST_F(Help, F1FromTheReportViewReturnsToIt) {
    start();
    std::string report = "First line\r\nSecond line\r\n";
    ASSERT_TRUE(load_report_view(report.data(), report.size()));
    show_report_view();
    std::string before(reinterpret_cast<char*>(video_memory), sizeof video_memory);
    keys({key::ext(scan::f1)});
    EXPECT_EQ(screen_id, 15);
    // PgUp on the first page has nowhere to go and must not disturb the way back.
    keys({key::ext(scan::pgup), esc});
    EXPECT_EQ(screen_id, 14);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(video_memory), sizeof video_memory), before);
    keys({esc});
    EXPECT_EQ(screen_id, 0);
}

} // namespace
