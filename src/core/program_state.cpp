// The globals of the program's spine (see program.h).
#include "core/program.h"

command command_code = command::none;
time_t clock_shown = 0;
