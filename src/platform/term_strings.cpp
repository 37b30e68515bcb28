// Sending a terminal description string with its padding to a chosen
// stream. Kept apart because <term.h> defines macros with common names
// (lines, columns, ...).
#include "platform/term_strings.h"

#include <curses.h>
#include <term.h>

namespace {
FILE* target = nullptr;
int put_target(int c) {
    return putc(c, target);
}
} // namespace

void send_terminal_string(const char* text, FILE* out) {
    if (!text || !out) return;
    target = out;
    tputs(text, 1, put_target);
    fflush(out);
    target = nullptr;
}
