// Checking the fields of the open form when it is committed with F2: each
// form's rules in a fixed order, a message box for each broken rule, and
// the number of the first field that failed so that the form stays open
// with the cursor on it. Nothing is checked while the user types; the only
// change made to the form is that a tested field loses its trailing blanks
// and other non-graphic characters, and keeps that trimmed form.
#pragma once

#include <cstdint>

// Tests the fields of the open form in its order (a choice table open over
// the form is closed first). 0 when every rule holds. Otherwise the number
// of the first field that failed (field 7, the first hours field, for the
// resource forms' total), with its messages shown in error boxes and the
// form's cursor sent to that field: when the last box is closed the cursor
// lands on it (and its choice table opens, if it has one). Forms without
// rules pass at once.
[[nodiscard]] int16_t validate_form();

// Trims field n of the open form and tests its rules, showing the message
// of each broken one; true when they all hold (a field with no rules
// passes). For the resource forms, field 26 is the total of the ten
// Hrs/Week fields. On the task edit form fields 9, 10 and 11 test all
// their rules and stack one box per broken rule; every other field stops
// at its first broken rule.
[[nodiscard]] bool check_field(int16_t n);
