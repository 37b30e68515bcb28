#include "screen/critical_error.h"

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
    // No errno maps to another code. Should one arrive all the same, the
    // request fails with a message like the others: ending the program
    // here would lose the user's unsaved work.
    const char* message = critical_error_message(code);
    error_box(message != nullptr ? message : "UNKNOWN CRITICAL ERROR");
    hard_error_flag = 0xFF;
}

bool report_hard_error(int error_number) {
    int code = hard_error_code(error_number);
    if (code < 0) return false;
    critical_error_handler(code);
    return true;
}
