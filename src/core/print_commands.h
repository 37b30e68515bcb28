// The PRINTER OPTIONS form's commit, which makes a report and delivers it
// (to the printer in the background, to the screen, or to a file), the
// loading of the print buffer for the report view, and the spool's share
// of the main loop's idle work.
#pragma once

// F2 on PRINTER OPTIONS: validates the form; refuses while a report is
// still printing (the form stays open and the job runs on); otherwise
// writes the report to its destination and delivers it. A destination that
// cannot be created gets nothing written, and a report that cannot be
// written leaves no part of itself behind.
void commit_print_options();

// Loads the print buffer into the report view. False, with an error box,
// when it cannot be read or there is no memory to hold it.
bool open_read_print_file();

// One idle pass of printing, with an error box when the job fails.
void spool_idle_pass();
