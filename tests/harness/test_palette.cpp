/*
 * Builds a palette from two small formulas, so the colours written into a configuration and the
 * attributes the tests expect come from the same place. A compile-time check refuses formulas that
 * would let two roles look alike. Tests install the palette in the global configuration first and
 * then compare cells with the attribute functions.
 */
#include "harness/test_palette.h"

#include "data/tables.h"
#include "screen/video.h"

namespace {

// Backgrounds run from 0 to 12 and foregrounds from 2 to 14, so each fits four bits and an
// attribute fits a byte. Role 1 gives 13h normally and 31h inverse.
constexpr int roles = 13;
constexpr int foreground_of(int role) { return role + 2; }
constexpr int background_of(int role) { return role; }
constexpr int attribute_of(int role, bool inverse) {
    return inverse ? foreground_of(role) * 16 + background_of(role)
                   : background_of(role) * 16 + foreground_of(role);
}

// The promise of the header, checked where the palette is made.
constexpr bool every_attribute_tells_its_role() {
    int seen[2 * roles] = {};
    int n = 0;
    for (int role = 0; role < roles; ++role)
        for (int inverse = 0; inverse <= 1; ++inverse) {
            int a = attribute_of(role, inverse != 0);
            if (a == 0x07 || a == 0x70 || a == 0x00) return false;
            for (int i = 0; i < n; ++i)
                if (seen[i] == a) return false;
            seen[n++] = a;
        }
    return true;
}
static_assert(every_attribute_tells_its_role());

} // namespace

void write_test_palette(config_image& image) {
    for (int role = 0; role < roles; ++role) {
        image.colour_palette[2 * role] = static_cast<char>(foreground_of(role));
        image.colour_palette[2 * role + 1] = static_cast<char>(background_of(role));
        image.mono_palette[2 * role] = 7;
        image.mono_palette[2 * role + 1] = 0;
    }
}

void use_test_palette() {
    write_test_palette(config);
    config.video_mode[0] = 'C';
    select_palette();
}

uint8_t test_role_attribute(int role, bool inverse) {
    return static_cast<uint8_t>(attribute_of(role, inverse));
}

uint8_t test_hot_attribute() {
    return static_cast<uint8_t>(background_of(role_bar_normal) * 16 +
                                foreground_of(role_bar_highlight));
}
