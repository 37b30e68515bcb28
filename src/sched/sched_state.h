// Everything the engine holds, in one place: today's date, the working
// calendar and the outline list's view. A test starts from the start-up
// state with `sched_layer = sched_state{}`; the program's names for the
// members (today, working_calendar, outline_current, ...) are declared with
// the code that uses them.
#pragma once

#include <cstdint>

#include "data/records.h"
#include "sched/calendar.h"
#include "sched/dates.h"

struct sched_state {
    date_value today{};
    char today_text[7]{};

    uint8_t working_calendar[calendar_slots]{};
    int calendar_base_year = 0;
    int days_per_week = 0;
    double day_hours = 0.0;
    double work_week_hours = 0.0;

    int16_t outline_current = 0;
    int16_t outline_top = 0;
    int16_t outline_count = 0;
    outline_kind outline_current_kind = outline_kind::empty;
    outline_kind outline_top_kind = outline_kind::empty;
    int16_t outline_offset = 0;
    int16_t project_outline_mode = 0;
    int16_t tasks_shown = -1;
};
extern sched_state sched_layer;
