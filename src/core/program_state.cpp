// The state of the program's spine (see program.h).
#include "core/program.h"

#include "core/keys.h"

core_state core_layer;

command& command_code = core_layer.command_code;
uint8_t& last_key = core_layer.last_key;
