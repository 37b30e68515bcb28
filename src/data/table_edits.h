// Opening and closing slots in the record tables. The caller checks the
// capacity before opening a slot, writes the slot and counts it.
#pragma once

#include <cstdint>

// Moves resources a + 1 onwards up one place; slot a + 1 is then free.
void open_resource_slot(int16_t a);
// Moves tasks a onwards up one place; slot a is then free.
void open_task_slot(int16_t a);

// Move the records after i down one place, clear the freed last record and
// count one less; the current index of the table becomes -1 when it is empty.
void remove_resource(int16_t i);
void remove_project(int16_t i);
void remove_task(int16_t i);
