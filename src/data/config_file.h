// QUARN.CFG: the 940-byte config_image in the current directory, read once
// at start-up and rewritten whole whenever a configuration form is
// committed.
#pragma once

// Reads QUARN.CFG into `config` (a short file as far as it goes), gives the
// open file the default calendar, builds the working calendar, loads the
// configured printer driver and clears file_changed. Without QUARN.CFG the
// program ends: "Configuration file QUARN.CFG not found", exit status 3;
// when it is there but cannot be read (a directory, no permission, a disk
// error) "Configuration file QUARN.CFG cannot be read: <reason>", status 3.
void load_configuration();

// Writes `config` to QUARN.CFG, replacing the old file only once the new
// one is complete. Returns 0, or 1 when it could not be written (the old
// file is then untouched); no message is shown.
int save_configuration();

constexpr const char* configuration_file_name = "QUARN.CFG";
