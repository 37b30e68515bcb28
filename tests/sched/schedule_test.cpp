#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sched/schedule.h"
#include "sched/task_pass.h"
#include "sched_fixture.h"

namespace {

class schedule : public sched_test {
  protected:
    // Builds the calendar (popping nothing) and schedules every task.
    static void run_all() {
        build_working_calendar();
        ASSERT_TRUE(recalc_all_tasks());
    }
    static std::string start(int t) { return field(task_table[t].est_start, 6); }
    static std::string end(int t) { return field(task_table[t].est_end, 6); }
    static std::string fraction(int t) { return field(task_table[t].end_day_fraction, 2); }
    static std::string remaining(int t) { return field(task_table[t].adj_hrs_remaining, 6); }
};

TEST_F(schedule, worked_example_chains_two_tasks_of_one_resource) {
    add_resource("ANN", "010590"); // Friday 5 January 1990
    add_task("ANN", "  1200");
    add_task("ANN", "   600");
    run_all();
    EXPECT_EQ(start(0), "010590");
    EXPECT_EQ(end(0), "010890");
    EXPECT_EQ(fraction(0), "50");
    EXPECT_EQ(start(1), "010890");
    EXPECT_EQ(end(1), "010990");
    EXPECT_EQ(fraction(1), "25");
    EXPECT_EQ(remaining(0), "  1200");
    EXPECT_EQ(file_changed, -1);
}

TEST_F(schedule, resources_keep_their_own_time_lines) {
    add_resource("ANN", "010590");
    add_resource("BOB", "010890");
    add_task("ANN", "  1600");
    add_task("BOB", "   400");
    add_task("ANN", "   800");
    run_all();
    EXPECT_EQ(start(1), "010890");
    EXPECT_EQ(end(1), "010890");
    EXPECT_EQ(start(2), end(0)); // follows ANN's first task, not BOB's
    EXPECT_EQ(end(0), "010990");
    EXPECT_EQ(end(2), "011090");
}

TEST_F(schedule, day_boundaries) {
    add_resource("SAT", "010690"); // a Saturday
    add_task("SAT", "   400");     // 0.50 days: starts and ends that Saturday
    add_resource("TWO", "010890"); // Monday
    add_task("TWO", "  1600");     // exactly 2.00 days
    add_task("TWO", "   400");
    run_all();
    EXPECT_EQ(start(0), "010690");
    EXPECT_EQ(end(0), "010690");
    EXPECT_EQ(fraction(0), "50");
    EXPECT_EQ(end(1), "011090");
    EXPECT_EQ(fraction(1), " 0");
    EXPECT_EQ(start(2), "011090"); // the next task starts on that end day
    EXPECT_EQ(end(2), "011090");
    EXPECT_EQ(fraction(2), "50");
}

TEST_F(schedule, progress_costs_and_efficiency) {
    add_resource("ANN", "010890", " 1000", " 8000"); // 10.00 an hour, 80.00 %
    task_rec& done = add_task("ANN", "  4000");
    std::memcpy(done.act_working_hours, "  3000", 6);
    std::memcpy(done.ot_working_hours, "  1000", 6);
    std::memcpy(done.percent_complete, "100", 3);
    task_rec& half = add_task("ANN", "  6000");
    std::memcpy(half.act_working_hours, "  4000", 6);
    std::memcpy(half.percent_complete, " 50", 3);
    task_rec& adjusted = add_task("ANN", "  1600");
    adjusted.adjust_work_days[0] = 'Y';
    run_all();

    EXPECT_EQ(remaining(0), "     0");
    EXPECT_EQ(start(0), "010890");
    EXPECT_EQ(end(0), "010890"); // no hours left: ends on its start day
    EXPECT_EQ(field(task_table[0].incurred_cost, 7), "  40000");
    EXPECT_EQ(field(task_table[0].est_final_cost, 7), "  40000");

    EXPECT_EQ(remaining(1), "  4000");
    EXPECT_EQ(field(task_table[1].predicted_cost, 7), "  60000");
    EXPECT_EQ(field(task_table[1].incurred_cost, 7), "  40000");
    EXPECT_EQ(field(task_table[1].est_final_cost, 7), "  80000");

    EXPECT_EQ(remaining(2), "  2000"); // 16.00 at 80 %
    EXPECT_EQ(field(task_table[2].incurred_cost, 7), "      0");
    EXPECT_EQ(field(task_table[2].est_final_cost, 7), "  16000");
}

TEST_F(schedule, day_count_is_taken_from_single_precision_hours) {
    // 13.16 hours at 8.00 a day: 1.64 days from the single-precision hours
    // (1.65 if the hours were double).
    add_resource("ANN", "010890");
    add_task("ANN", "  1316");
    add_task("ANN", "   400");
    run_all();
    EXPECT_EQ(remaining(0), "  1316");
    EXPECT_EQ(end(0), "010990");
    EXPECT_EQ(fraction(0), "64");
    EXPECT_EQ(fraction(1), "14"); // 0.64 + 0.50
    EXPECT_EQ(end(1), "011090");
}

TEST_F(schedule, age_in_calendar_days) {
    add_resource("ANN", "010890");
    task_rec& fresh = add_task("ANN");
    task_rec& older = add_task("ANN");
    std::memcpy(older.date_entered, "122989", 6);
    task_rec& ancient = add_task("ANN");
    std::memcpy(ancient.date_entered, "010180", 6);
    task_rec& unknown = add_task("ANN");
    std::memset(unknown.date_entered, 0, 6);
    run_all();
    EXPECT_EQ(field(fresh.age, 3), "   "); // entered today: stored as blanks
    EXPECT_EQ(field(older.age, 3), "  5");
    EXPECT_EQ(field(ancient.age, 3), "999"); // 3655 days, clamped to the field
    EXPECT_EQ(field(unknown.age, 3), "   ");
}

TEST_F(schedule, unknown_resource_starts_today_costs_nothing) {
    add_task("NOBODY", "  1200");
    add_task("NOBODY", "   400");
    std::memcpy(task_table[0].act_working_hours, "   100", 6);
    std::memcpy(task_table[0].percent_complete, " 10", 3);
    task_table[1].adjust_work_days[0] = 'Y'; // full efficiency: unchanged
    set_today(1990, 1, 3);
    add_resource("ANN", "010890"); // gives the calendar its base year
    run_all();
    EXPECT_EQ(start(0), "010390");
    EXPECT_EQ(field(task_table[0].predicted_cost, 7), "      0");
    EXPECT_EQ(field(task_table[0].est_final_cost, 7), "      0");
    EXPECT_EQ(remaining(0), "   900");
    EXPECT_EQ(start(1), end(0));
    EXPECT_EQ(remaining(1), "   400");
}

TEST_F(schedule, writes_stay_inside_their_fields) {
    add_resource("ANN", "010890", "99999", "10000");
    task_rec& big = add_task("ANN", "999999");
    std::memcpy(file_settings.hours_per_day, "2400", 4);
    set_flag_word(big.priority_conflict, -1);
    set_flag_word(big.commit_conflict, -1);
    run_all();
    EXPECT_EQ(field(big.predicted_cost, 7), "9999999"); // 9999890.00: clamped
    EXPECT_EQ(field(big.est_final_cost, 7), "9999999");
    EXPECT_EQ(get_flag_word(big.priority_conflict), -1); // untouched by the fraction
    EXPECT_EQ(get_flag_word(big.commit_conflict), -1);
    EXPECT_EQ(field(big.est_working_hours, 6), "999999"); // untouched by the hours remaining
}

TEST_F(schedule, group_recalculations_walk_task_lines_only) {
    add_resource("ANN", "010890");
    add_resource("BOB", "010890");
    add_task("ANN", "   800");
    add_task("BOB", "   800");
    add_task("ANN", "   800");
    run_all();
    build_outline_list(); // 2:0 1:0 1:2 2:1 1:1
    ASSERT_EQ(outline_text(), "2:0 1:0 1:2 2:1 1:1");
    for (int t = 0; t < 3; ++t)
        std::memcpy(task_table[t].est_working_hours, "  1600", 6);

    ASSERT_TRUE(recalc_group_from_line(2)); // the last task of ANN alone
    EXPECT_EQ(end(0), "010990");
    EXPECT_EQ(start(2), "010990");
    EXPECT_EQ(end(2), "011190");
    EXPECT_EQ(end(1), "010990"); // BOB's line is not reached

    ASSERT_TRUE(recalc_resource_group(1));
    EXPECT_EQ(end(1), "011090");
    EXPECT_EQ(end(0), "010990");

    ASSERT_TRUE(recalc_resource_group(0)); // both of ANN's tasks, in order
    EXPECT_EQ(end(0), "011090");
    EXPECT_EQ(start(2), "011090");
    EXPECT_EQ(end(2), "011290");

    EXPECT_TRUE(recalc_group_from_line(3)); // a resource line: nothing to do
    EXPECT_TRUE(recalc_group_from_line(outline_count));
}

TEST_F(schedule, recalc_all_tasks_clears_conflicts_present) {
    add_resource("ANN", "010890");
    add_task("ANN");
    build_working_calendar();
    conflicts_present = -1;
    ASSERT_TRUE(recalc_all_tasks());
    EXPECT_EQ(conflicts_present, 0);
}

// A pass over every task writes each task's results in one go (its figures
// laid out together), a single task's schedule field by field: both must
// leave the same bytes, for the usual figures and for those the general
// writer takes (a sign, more than the field holds), every age, and costs
// that differ from one another, in every field and in the costs the pass
// hands on.
TEST_F(schedule, a_pass_writes_every_figure_as_one_task_at_a_time_does) {
    add_resource("ANN", "010890", " 4500", " 8500");
    add_resource("BIG", "010890", "99999");
    add_resource("NEG", "010890", "-4500");
    add_resource("ZERO", "010890", "    0");
    struct task_case {
        const char* resource;
        const char* est;
        const char* act;
        const char* pct;
        const char* entered;
    };
    const task_case cases[] = {
        {"ANN", "   800", "      ", "   ", "010390"},  // usual, entered today
        {"ANN", "  1200", "   400", " 20", "122989"},  // hours worked: three costs differ
        {"ANN", "     1", "      ", "   ", "010490"},  // entered tomorrow: a negative age
        {"BIG", " 20000", "      ", "   ", "010180"},  // costs past their fields, age clamped
        {"BIG", "   750", " 20000", " 50", "040987"},  // age 1000
        {"BIG", "    50", "  5000", " 50", "041087"},  // age 999
        {"NEG", "  1200", "   600", " 50", "010290"},  // negative costs
        {"ZERO", "  -800", "      ", "   ", "122889"}, // negative hours remaining
        {"ZERO", "      ", "      ", "   ", "      "}, // nothing at all, no entry date
        {"NOBODY", "  1000", "   100", " 10", "010390"},
        {"ANN", " 12345", "  2345", " 99", "123189"},
        // One figure at a time for the general writer: the predicted cost,
        // the incurred cost (past 100 %, the final cost below it), the
        // hours remaining.
        {"BIG", " 20000", "   100", " 50", "010390"},
        {"BIG", "   100", " 12000", "200", "010390"},
        {"ZERO", "   100", "   100", "200", "010390"},
    };
    for (const task_case& c : cases) {
        task_rec& t = add_task(c.resource, c.est);
        std::memcpy(t.act_working_hours, c.act, 6);
        std::memcpy(t.percent_complete, c.pct, 3);
        std::memcpy(t.date_entered, c.entered, 6);
    }
    task_table[0].adjust_work_days[0] = 'Y';
    build_working_calendar();
    const std::vector<task_rec> before(task_table, task_table + task_count);

    task_pass pass;
    ASSERT_TRUE(schedule_all_tasks(pass));
    const std::vector<task_rec> by_pass(task_table, task_table + task_count);
    std::copy(before.begin(), before.end(), task_table);
    for (int16_t i = 0; i < task_count; ++i)
        ASSERT_TRUE(schedule_task(i));

    for (int i = 0; i < task_count; ++i) {
        const task_rec& t = task_table[i];
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&by_pass[i]), sizeof(task_rec)),
                  std::string(reinterpret_cast<const char*>(&t), sizeof(task_rec)))
            << "task " << i;
        const auto reads = [](const char* f) {
            return read_integer_field(std::span<const char>(f, 7));
        };
        EXPECT_EQ(pass.cost[i].predicted, reads(t.predicted_cost)) << "task " << i;
        EXPECT_EQ(pass.cost[i].incurred, reads(t.incurred_cost)) << "task " << i;
        EXPECT_EQ(pass.cost[i].final_cost, reads(t.est_final_cost)) << "task " << i;
    }
    // The cases do reach what they are meant to.
    EXPECT_EQ(field(task_table[2].age, 3), " -1");
    EXPECT_EQ(field(task_table[3].predicted_cost, 7), "9999999");
    EXPECT_EQ(field(task_table[4].incurred_cost, 7), "9999999");
    EXPECT_EQ(field(task_table[4].age, 3), "999"); // 1000 days, clamped
    EXPECT_EQ(field(task_table[5].age, 3), "999");
    EXPECT_EQ(field(task_table[6].predicted_cost, 7), " -54000");
    EXPECT_EQ(field(task_table[7].adj_hrs_remaining, 6), "  -800");
    EXPECT_EQ(field(task_table[11].predicted_cost, 7), "9999999");
    EXPECT_NE(field(task_table[11].est_final_cost, 7), "9999999");
    EXPECT_EQ(field(task_table[12].incurred_cost, 7), "9999999");
    EXPECT_NE(field(task_table[12].est_final_cost, 7), "9999999");
    EXPECT_EQ(field(task_table[13].adj_hrs_remaining, 6), "   -50");
    EXPECT_EQ(field(task_table[13].predicted_cost, 7), "      0");
}

} // namespace
