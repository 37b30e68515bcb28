#include "screen/form_model.h"

int16_t form_id = 0;
const field_desc* field_table = nullptr;
int16_t field_count = 0;
int16_t current_field = 0;
char edit_buffer[edit_buffer_size]{};

const field_desc* current_field_desc() {
    if (field_table == nullptr || current_field < 1 || current_field > field_count) return nullptr;
    return &field_table[current_field];
}
