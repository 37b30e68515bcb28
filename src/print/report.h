// The report generator: the outline, resource assignments and project
// assignments reports with their page layout, written into a byte stream.
// It uses the data and engine layers only, so a report can be made without
// a terminal.
#pragma once

#include <cstdint>
#include <string>

#include "data/records.h"
#include "print/report_writer.h"

enum class report_type : int16_t { outline = 0, resource_assignments = 1, project_assignments = 2 };

struct report_request {
    report_type kind = report_type::outline;
    // The resource or project index an assignments report is for; the
    // record count means all of them.
    int16_t resource = 0;
    int16_t project = 0;
    report_device device = report_device::printer;
};

// Appends the whole report to `out`, with the loaded driver's control codes
// and the options' page layout, and returns the number of lines written.
// The assignments reports build their own outline and afterwards rebuild the
// user's. The page line is placed as "Page Numbering" says: Left (after the
// left margin), Center (centred on 96 columns), Right (ending in column 96)
// or None (the line stays, blank).
int32_t generate_report(const report_request& request, const print_options& options,
                        std::string& out);
