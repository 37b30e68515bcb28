/*
 * Looks up fields in the open form's descriptor table, where counting starts at 1.
 */
#include "screen/form_model.h"


const field_desc* current_field_desc() {
    if (field_table == nullptr || current_field < 1 || current_field > field_count) return nullptr;
    return &field_table[current_field];
}

// Lengths 8 and 4 before it put field 3 at offset 12.
int16_t field_offset_of(int16_t n) {
    int offset = 0;
    for (int i = 1; i < n && i <= field_count; ++i) offset += field_table[i].length;
    return static_cast<int16_t>(offset);
}
