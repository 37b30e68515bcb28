// A working set in memory for the engine's tests: full-capacity tables, a
// Monday-to-Friday calendar of 8.00 hours, today frozen, and helpers that
// add resources, projects and tasks with the fields the engine reads.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/fields.h"
#include "data/records.h"
#include "data/tables.h"
#include "harness/test_tables.h"
#include "platform/clock.h"
#include "sched/calendar.h"
#include "sched/dates.h"
#include "sched/outline_list.h"

// The engine works on global tables and settings, so SetUp puts them back to one known state
// before each test and the add helpers then append rows. A row's index is the order of the calls:
// the first add_task gives task 0. The helpers check neither capacity nor length, so a string
// copied with memcpy must fill its field, blanks included.
class sched_test : public ::testing::Test {
  protected:
    void SetUp() override {
        tables_.reset(500, 50, 100);
        outline_count = 0;
        outline_current = outline_top = 0;
        outline_current_kind = outline_top_kind = kind_empty;
        project_outline_mode = 0;
        tasks_shown = -1;
        file_changed = conflicts_present = recalc_pending = 0;
        file_settings = settings_rec{};
        // Seven letters from Sunday to Saturday. This and the hours must follow the clearing of
        // file_settings, which would wipe them.
        set_working_days("NYYYYYN");
        std::memcpy(file_settings.hours_per_day, " 800", 4);
        set_today(1990, 1, 3); // a Wednesday
    }
    void TearDown() override { unfreeze_clock(); }

    static void set_today(int year, int month, int day) {
        // Freeze first, so that read_today sees the fixed date. add_task copies today_text as the
        // entry date, so tasks added before a later change of day keep the old one.
        freeze_clock(0, calendar_date{year, month, day});
        read_today();
    }
    static void set_working_days(const char* days) {
        std::memcpy(file_settings.working_days, days, 7);
    }
    static void set_holiday(int k, const char* date) {
        std::memcpy(file_settings.holiday[k].date, date, 6);
    }

    // Figures are right-aligned digits in hundredths: an efficiency of "10000" is 100.00 %, a rate
    // of " 1000" is 10.00 an hour. Dates run month, day, year.
    static resource_rec& add_resource(const char* label, const char* start = "010590",
                                      const char* rate = "    0", const char* eff = "10000") {
        resource_rec& r = resource_table[resource_count++];
        set_text_field(r.label, label);
        std::memcpy(r.start_date, start, 6);
        std::memcpy(r.hourly_rate, rate, 5);
        std::memcpy(r.sch_task_eff, eff, 5);
        return r;
    }
    static project_rec& add_project(const char* label) {
        project_rec& p = project_table[project_count++];
        set_text_field(p.label, label);
        return p;
    }
    // A task with its estimated hours as stored digits ("  1200" = 12.00).
    static task_rec& add_task(const char* resource, const char* est = "   800",
                              const char* project = "") {
        task_rec& t = task_table[task_count++];
        set_text_field(t.label, ("t" + std::to_string(task_count - 1)).c_str());
        set_text_field(t.resource, resource);
        set_text_field(t.project, project);
        std::memcpy(t.est_working_hours, est, 6);
        std::memcpy(t.priority, "50", 2);
        t.adjust_work_days[0] = 'N';
        t.status[0] = 'I';
        std::memcpy(t.date_entered, today_text, 6);
        return t;
    }

    // Fields carry no terminating zero, so the width ends the copy; padding blanks stay and count
    // in comparisons.
    static std::string field(const char* f, int width) { return std::string(f, width); }

    // The outline list as "kind:index" words, for comparing with a table.
    static std::string outline_text() {
        std::string s;
        for (int i = 0; i < outline_count; ++i) {
            if (!s.empty()) s += ' ';
            s += std::to_string(outline_list[i].kind) + ":" + std::to_string(outline_list[i].index);
        }
        return s;
    }

  private:
    test_tables tables_;
};
