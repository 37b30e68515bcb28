// QUARN.CFG: the 940-byte config_image in the current directory, read once
// at start-up and rewritten whole whenever a configuration form is
// committed.
#pragma once

#include <string>

#include "data/file_outcome.h"

// Reads QUARN.CFG into `config` (a short file as far as it goes), gives the
// open file the default calendar, loads the configured printer driver and
// clears file_changed. Fails, with the errno (ENOENT when there is no
// QUARN.CFG) and nothing changed, when it cannot be read; the program
// cannot go on without it, which is its caller's to say.
file_outcome load_configuration();
// The same from another path (quarn --config PATH): the printer driver is
// then looked for in that file's directory.
file_outcome load_configuration_from(const std::string& path);

// Writes `config` to QUARN.CFG, replacing the old file only once the new
// one is complete. Fails, with the old file untouched and `config` as it
// is, when it could not be written; the outcome carries the message for
// the caller to show.
file_outcome save_configuration();

constexpr const char* configuration_file_name = "QUARN.CFG";
