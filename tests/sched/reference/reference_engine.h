// Today's engine, kept unchanged under other names as the reference the
// faster engine in src/sched is compared with, byte for byte: the same
// tables and calendar in, the same records, flags and outline out.
#pragma once

#include <cstdint>

#include "data/records.h"
#include "sched/dates.h"

extern const char reference_schedule_overflow_message[];

date_value reference_date_from_day_number(int32_t day_number);
date_value reference_normalise_date(int year, int month, int day);
[[nodiscard]] bool reference_parse_date(const char* field, date_value& out);
bool reference_date_is_valid(const char* field);
void reference_format_date(char* field, const date_value& date);
int32_t reference_days_between(const date_value& later, const date_value& earlier);
double reference_to_cents(double x);

// Needed before any scheduling call, since it sets the day hours, base year and slots they read;
// with day hours of 0 no task can be scheduled.
void reference_build_working_calendar();
// Works on the caller's buffer of calendar_slots bytes, to be searched with the same base year by
// reference_next_working_day_on.
void reference_fill_calendar(uint8_t* slots, int base_year, const settings_rec& settings);
double reference_settings_day_hours(const settings_rec& settings);
int reference_settings_days_per_week(const settings_rec& settings);
int reference_calendar_slot(const date_value& date);
[[nodiscard]] bool reference_next_working_day(const date_value& from, date_value& out);
[[nodiscard]] bool reference_next_working_day_on(const uint8_t* slots, int base_year,
                                                 const date_value& from, date_value& out);
[[nodiscard]] bool reference_advance_working_days(date_value& date, int64_t count);

// False means the task could not be computed: its record is untouched and recalc_pending is set to
// -1. An index out of range returns true and does nothing.
[[nodiscard]] bool reference_schedule_task(int16_t index);
// Goes in table order because a task starts from the end of the previous one of its resource.
// Tasks done before a failure keep their new figures.
[[nodiscard]] bool reference_recalc_all_tasks();
[[nodiscard]] bool reference_recalc_group_from_line(int16_t line);
// A resource that is not in the outline counts as success.
[[nodiscard]] bool reference_recalc_resource_group(int16_t resource);

void reference_compute_project(int16_t index);
void reference_recalc_all_projects();
void reference_recalc_one_project(int16_t index);
void reference_resource_totals(resource_rec& resource);
void reference_resource_totals(char* record);
void reference_check_conflicts();
