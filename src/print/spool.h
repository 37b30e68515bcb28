// Background printing: the print buffer is sent to the printer a little on
// each idle pass of the main loop.
#pragma once

#include <cstdint>
#include <cstdio>

extern int16_t spool_active; // -1 while a print job is spooled
extern FILE* spool_file;
extern int16_t printer_device; // 0 parallel, 1 serial
extern int16_t printer_port;

// Sends what the printer takes of the print buffer; ends the job at the end
// of the buffer.
void spool_step();

// Closes the spooled print buffer and ends the job.
void cancel_print_job();
