/*
 * Defines the one state object and binds each plain name to a member by reference, so assigning to
 * the object changes what those names read without rebinding them.
 */
#include "sched/sched_state.h"

#include "sched/outline_list.h"

sched_state sched_layer;

date_value& today = sched_layer.today;
char (&today_text)[7] = sched_layer.today_text;

// A reference to the array, not a pointer, so sizeof still gives all calendar_slots bytes.
uint8_t (&working_calendar)[calendar_slots] = sched_layer.working_calendar;
int& calendar_base_year = sched_layer.calendar_base_year;
int& days_per_week = sched_layer.days_per_week;
double& day_hours = sched_layer.day_hours;
double& work_week_hours = sched_layer.work_week_hours;

int16_t& outline_current = sched_layer.outline_current;
int16_t& outline_top = sched_layer.outline_top;
int16_t& outline_count = sched_layer.outline_count;
outline_kind& outline_current_kind = sched_layer.outline_current_kind;
outline_kind& outline_top_kind = sched_layer.outline_top_kind;
int16_t& outline_offset = sched_layer.outline_offset;
int16_t& project_outline_mode = sched_layer.project_outline_mode;
// Starts at -1, where the other int16_t members start at 0.
int16_t& tasks_shown = sched_layer.tasks_shown;
