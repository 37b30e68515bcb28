// The critical-error handler: how a hard disk error (a write-protected or
// missing medium, an unreadable disk) is reported. The file operations
// clear hard_error_flag before their file access and hand back the errno
// of a call that failed; the command that ran them classifies it here. A
// hard error shows the handler's message in the error box and sets the
// flag, in place of the operation's own message.
#pragma once

// The handler's message for a hard-error code (0, 2, 7, 12), or null for
// any other code.
const char* critical_error_message(int code);

// Reports a hard error: shows the code's message with error_box ("UNKNOWN
// CRITICAL ERROR" for a code without one) and sets hard_error_flag to 0xFF.
void critical_error_handler(int code);

// Classifies the errno of a failed file call. A hard error goes to the
// handler and the result is true; an ordinary failure gives false and
// nothing is shown.
bool report_hard_error(int error_number);
