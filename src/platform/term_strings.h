// Terminal description strings sent to the terminal's own output stream.
#pragma once

#include <cstdio>

void send_terminal_string(const char* text, FILE* out);
