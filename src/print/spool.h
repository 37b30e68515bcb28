// Background printing: the print buffer is sent to the printer's port on
// the idle passes of the main loop, as much on each pass as the port takes
// without waiting. A byte the port does not take stays for the next pass;
// none is ever dropped. Keys go first: the main loop spools only on a pass
// that found no key.
#pragma once

#include <cstdint>

#include "data/file_outcome.h"

// The print layer's state, in one place: a test starts from the start-up
// state with cancel_print_job() and `print_layer = print_state{}`.
struct print_state {
    int16_t spool_active = 0;   // -1 while a print job is spooled
    int16_t printer_device = 0; // 0 parallel, 1 serial
    int16_t printer_port = 0;   // 0-2 for LPT1-LPT3, 0-1 for COM1-COM2
    // The report the PRINTER OPTIONS form was opened for: 0 the outline,
    // 1 resource assignments, 2 project assignments; for 1 and 2 the index
    // chosen, the record count meaning all of them.
    int16_t report_kind = 0;
    int16_t report_resource = 0;
    int16_t report_project = 0;
};
extern print_state print_layer;

extern int16_t& spool_active;
extern int16_t& printer_device;
extern int16_t& printer_port;
extern int16_t& report_kind;
extern int16_t& report_resource;
extern int16_t& report_project;

// Starts printing the print buffer to the port of printer_device and
// printer_port. Fails ("Error opening print file") when the buffer cannot
// be opened; the port itself is opened on the idle passes, and a port that
// cannot be opened yet (a printer switched off, a FIFO nobody reads) is
// tried again on each pass until it can, or the job is cancelled.
file_outcome start_print_job();

// One idle pass of printing: sends what the port takes now, in blocks,
// keeping what it refuses for the next pass. At the end of the buffer the
// port and the buffer are closed and the job ends. A print buffer that
// cannot be read ends the job with "Error reading print file".
file_outcome spool_step();

// Closes the spooled print buffer and the port and ends the job.
void cancel_print_job();

// How long the main loop may wait before the next pass is due for the job:
// 0 when the port took all it was given and more is waiting, -1 when the
// port is full (the wait is then for spool_wait_fd() to become writable),
// and a short retry interval while the port cannot be opened.
int spool_wait_ms();
// The port's descriptor while it is full, else -1.
int spool_wait_fd();
