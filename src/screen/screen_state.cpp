#include "screen/screen_state.h"

int16_t screen_id = screen_outline;
int16_t insert_mode = 0;
uint8_t shift_state_copy = 0xFF;
