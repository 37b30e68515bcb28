// Reading a key and translating it, by screen state, into a command code.
#pragma once

#include <cstdint>

extern uint8_t& last_key; // the last character read (the scan code of an extended key)

// Reads one key (0 + scan code for an extended key) and translates it: may
// set command_code and screen_id.
void read_key();

// The two translations, for tests: an extended key's scan code, and an
// ordinary character.
void translate_extended_key(uint8_t scan_code);
void translate_character(uint8_t character);
