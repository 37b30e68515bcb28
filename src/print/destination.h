// Where a report goes: the print buffer for the printer and the screen, or
// a print file or ASCII data file named in the PRINTER OPTIONS; the checks
// of the printer's port; and the writing of the finished report, which
// replaces the file only once the whole report is safely on disk.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/file_outcome.h"
#include "data/records.h"
#include "platform/files.h"
#include "print/report_writer.h"

// The file the printer's and the screen's reports are written to.
constexpr const char print_buffer_name[] = "printer.buf";

struct destination {
    bool known = false; // the output device is one of the four
    report_device device = report_device::printer;
    std::string file_name;
    bool port_named = false; // Printer with a port of LPT1-LPT3 or COM1-COM2
};

// Reads the output device, port and file name of the options. For the
// printer, a known port sets printer_device and printer_port (spool.h); an
// unknown one leaves them as they were. A print file is the name up to its
// first NUL or blank with ".PRN", ASCII data the same with ".ASC".
destination choose_destination(const print_options& options);

// The messages the chosen port's state calls for, in the order to show
// them: "Printer is unavailable" and "Printer is out of paper" for a
// parallel printer (either, both or none), "COM port is unavailable" for a
// serial line that cannot be set up or whose transmitter is not empty.
std::vector<const char*> check_printer_status();

// The serial parameter byte of the loaded driver's speed and character
// format: speed x 32 + parity x 8 + stop bits x 4 + word length.
uint8_t serial_parameter_byte(const driver_rec& d);

// A report file being written: opened before the report is made, so that a
// destination that cannot be created writes nothing at all, and finished
// with the whole report at once.
struct report_file {
    safe_write_handle handle;
    bool open = false;
    report_file() = default;
    report_file(const report_file&) = delete;
    report_file& operator=(const report_file&) = delete;
    ~report_file();
};
// "Error opening print file" when it cannot be created.
file_outcome open_report_file(const std::string& name, report_file& file);
// Writes the report and puts the file in place; "Error writing print file"
// when that fails, with the old file (if any) left as it was.
file_outcome finish_report_file(report_file& file, const std::string& bytes);

// The print buffer's bytes (the last report to the printer or the screen).
file_outcome read_print_buffer(std::string& bytes);
