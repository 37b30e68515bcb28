#include "screen/form_model.h"


const field_desc* current_field_desc() {
    if (field_table == nullptr || current_field < 1 || current_field > field_count) return nullptr;
    return &field_table[current_field];
}
