// The colour palette of the tests that look at attributes: every role has
// colours of its own (foreground role + 2, background role), so the
// attribute of a cell tells which role drew it. No role's attribute, normal
// or inverse, is another's, nor 07h, 70h or 00h, which the tests use for
// plain, marked and untouched cells.
#pragma once

#include <cstdint>

#include "data/records.h"

// Writes the palette into a configuration: the colour table as above, and a
// monochrome table that is plain 07h for every role.
void write_test_palette(config_image& image);

// Writes it into the configuration in memory, in colour, and selects it.
void use_test_palette();

// The attribute role `role` is drawn with (inverse: the colours swapped).
uint8_t test_role_attribute(int role, bool inverse = false);

// A hot letter on the bar: role 1's foreground over role 0's background.
uint8_t test_hot_attribute();
