// Printer driver files: one driver_rec of 410 bytes in "<name>.DRV" in the
// current directory. Nothing here is shown to the user: the outcomes go to
// the callers, a failed write with the message to show.
#pragma once

#include <string>

#include "data/file_outcome.h"
#include "data/records.h"

// Fills the shared file list with the base names of the current directory's
// .DRV files (extension matched ignoring case), sorted by byte value; the
// list is empty when there are none or the directory cannot be read.
void list_drivers();

// Loads the driver named by the configuration's printer_driver into
// `driver`. Nothing is read when the name is empty (done). Fails, leaving
// `driver` as it was, when the file cannot be opened or read; a short file
// fills only the bytes it has.
// `directory` (with its closing '/') is where to look instead of the
// current directory.
file_outcome read_driver(const std::string& directory = "");

// Writes `driver` to "<driver_name>.DRV", replacing an existing file only
// once the new one is complete. Fails when it cannot be written (the old
// file is then untouched). A name that is empty or holds a '/' is refused:
// a driver always lives in the current directory.
file_outcome write_driver();

// The PRINTER OPTIONS a report starts from: the driver's output device,
// port, file name and page length, then its margins to its pitches.
print_options print_options_of(const driver_rec& drv);
