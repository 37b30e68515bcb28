#include "print/spool.h"

#include <cstdio>

int16_t spool_active = 0;
FILE* spool_file = nullptr;
int16_t printer_device = 0;
int16_t printer_port = 0;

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
