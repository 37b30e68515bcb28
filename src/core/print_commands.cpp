/*
 * Takes the options from the form, writes the report they describe to a file, and then prints it,
 * shows it or leaves it there. The whole report is built in memory between opening the file and
 * finishing it, and delivery starts only once the file is finished. A spool_active of -1 means a
 * job is running: it bars a new report and is what lets the idle pass advance the job. Messages
 * about the destination and the file wait until the form's windows are closed.
 */
#include "core/print_commands.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/dispatch.h"
#include "core/file_commands.h"
#include "entry/field_validation.h"
#include "print/destination.h"
#include "print/report.h"
#include "print/spool.h"
#include "screen/boxes.h"
#include "screen/form_model.h"
#include "screen/report_view.h"
#include "screen/video.h"
#include "screen/frame.h"
#include "screen/windows.h"

namespace {

// The kind, resource and project come from shared report variables, which must be set before the
// form is committed; only the device is passed in.
report_request request_for(report_device device) {
    report_request request;
    request.kind = static_cast<report_type>(report_kind);
    request.resource = report_resource;
    request.project = report_project;
    request.device = device;
    return request;
}

void show_boxes(const std::vector<const char*>& messages) {
    for (const char* message : messages)
        error_box(message);
}

} // namespace

bool open_read_print_file() {
    std::string bytes;
    const file_outcome read = read_print_buffer(bytes);
    if (!read.ok()) {
        show_file_outcome(read);
        return false;
    }
    if (!load_report_view(bytes.data(), bytes.size())) {
        // Ending the program here would lose the open file's unsaved
        // changes; the report is simply not shown.
        error_box("Not enough memory to show the report");
        return false;
    }
    return true;
}

void commit_print_options() {
    if (validate_form() != 0) return;
    if (spool_active == -1) {
        // The print buffer is being read by the running job; the form stays
        // open so that the report can be made once the job is over.
        error_box("A report is still printing");
        return;
    }
    print_options options;
    // Copied before the windows close, so that nothing later depends on the form's buffer. The
    // buffer must hold exactly the layout of print_options.
    std::memcpy(&options, edit_buffer, sizeof options);
    const destination where = choose_destination(options);
    std::vector<const char*> status;
    // Asked only for a printer whose port is named. The messages are kept, and every later path
    // that can fail shows them before its own error.
    if (where.known && where.device == report_device::printer && where.port_named)
        status = check_printer_status();
    close_windows_to_outline();
    if (!where.known) {
        error_box("Error opening print file");
        return;
    }
    report_file file;
    file_outcome outcome = open_report_file(where.file_name, file);
    if (!outcome.ok()) {
        show_boxes(status);
        show_file_outcome(outcome);
        return;
    }
    std::string report;
    (void)generate_report(request_for(where.device), options, report);
    outcome = finish_report_file(file, report);
    if (!outcome.ok()) {
        show_boxes(status);
        show_file_outcome(outcome);
        return;
    }
    switch (where.device) {
    case report_device::printer:
        outcome = start_print_job();
        show_boxes(status);
        show_file_outcome(outcome);
        break;
    // The view is filled from the print buffer, not from `report`, so the file has to be finished
    // first.
    case report_device::screen:
        if (open_read_print_file()) {
            show_report_view();
            set_cursor_visible(0);
        }
        break;
    // The finished file is itself the delivery, so nothing is left to do.
    case report_device::print_file:
    case report_device::ascii_data: break;
    }
}

void spool_idle_pass() {
    if (spool_active != -1) return;
    const file_outcome outcome = spool_step();
    if (!outcome.ok()) show_file_outcome(outcome);
}
