#include "print/spool.h"

#include <cstdio>

print_state print_layer;

int16_t& spool_active = print_layer.spool_active;
FILE*& spool_file = print_layer.spool_file;
int16_t& printer_device = print_layer.printer_device;
int16_t& printer_port = print_layer.printer_port;
int16_t& report_kind = print_layer.report_kind;
int16_t& report_resource = print_layer.report_resource;
int16_t& report_project = print_layer.report_project;

// Printing to a port arrives with the print commands; until then a job can
// only be ended.
void spool_step() {
    cancel_print_job();
}

void cancel_print_job() {
    if (spool_file != nullptr) {
        std::fclose(spool_file);
        spool_file = nullptr;
    }
    spool_active = 0;
}
