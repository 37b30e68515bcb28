// The globals of the program's spine (see program.h).
#include "core/program.h"

int16_t screen_id = screen_outline;
int16_t command_code = 0;
int16_t spool_active = 0;
FILE* spool_file = nullptr;
int16_t printer_device = 0;
int16_t printer_port = 0;
int16_t insert_mode = 0;
time_t clock_shown = 0;
uint8_t shift_state_copy = 0xFF;
