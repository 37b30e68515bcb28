// Background printing: the print buffer is sent to the printer a little on
// each idle pass of the main loop.
#pragma once

#include <cstdint>
#include <cstdio>

// The print layer's state, in one place: a test starts from the start-up
// state with cancel_print_job() and `print_layer = print_state{}`.
struct print_state {
    int16_t spool_active = 0; // -1 while a print job is spooled
    FILE* spool_file = nullptr;
    int16_t printer_device = 0; // 0 parallel, 1 serial
    int16_t printer_port = 0;
    // The report the PRINTER OPTIONS form was opened for: 0 the outline,
    // 1 resource assignments, 2 project assignments; for 1 and 2 the index
    // chosen, the record count meaning all of them.
    int16_t report_kind = 0;
    int16_t report_resource = 0;
    int16_t report_project = 0;
};
extern print_state print_layer;

extern int16_t& spool_active;
extern FILE*& spool_file;
extern int16_t& printer_device;
extern int16_t& printer_port;
extern int16_t& report_kind;
extern int16_t& report_resource;
extern int16_t& report_project;

// Sends what the printer takes of the print buffer; ends the job at the end
// of the buffer.
void spool_step();

// Closes the spooled print buffer and ends the job.
void cancel_print_job();
