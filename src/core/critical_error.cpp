#include "core/critical_error.h"

#include "core/program.h"
#include "data/tables.h"
#include "platform/files.h"
#include "screen/boxes.h"

const char* critical_error_message(int code) {
    switch (code) {
    case 0:
        return "Disk write protected";
    case 2:
        return "Drive not ready";
    case 7:
        return "Unknown media type";
    case 12:
        return "General failure accessing disk";
    default:
        return nullptr;
    }
}

void critical_error_handler(int code) {
    const char* message = critical_error_message(code);
    if (message == nullptr) {
        // No errno maps to another code; should one ever arrive, the program
        // stops as the handler always did, but with the terminal restored so
        // that the message can be read.
        abnormal_termination("UNKNOWN CRITICAL ERROR\n");
    }
    error_box(message);
    hard_error_flag = 0xFF;
}

bool report_hard_error(int error_number) {
    int code = hard_error_code(error_number);
    if (code < 0) return false;
    critical_error_handler(code);
    return true;
}
