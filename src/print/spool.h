// Background printing: the print buffer is sent to the printer a little on
// each idle pass of the main loop.
#pragma once

// Sends what the printer takes of the print buffer; ends the job at the end
// of the buffer.
void spool_step();

// Closes the spooled print buffer and ends the job.
void cancel_print_job();
