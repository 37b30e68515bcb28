// Decoding of the bytes a terminal sends for a key into the DOS key stream:
// an ASCII character, or 0 followed by a PC scan code. Pure: no I/O; the
// keyboard module feeds it what it has read.
//
// Covered: xterm and its relatives (CSI and SS3 forms, modifiers through
// CSI 1;<m>X and CSI n;<m>~), rxvt (CSI n~ keys, CSI 7^/8^ Ctrl-Home/End,
// the ^ $ @ modifier suffixes, SS3 a-d Ctrl-arrows), screen and tmux (whose
// CSI 1;5H reaches the program undecoded), and the Linux console (CSI [A..[E
// for F1-F5, CSI 1~/4~ Home/End, Esc Tab for Shift-Tab, Ctrl from the console
// state). A terminal's own terminfo key strings are a second stage.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class decode_status {
    complete,  // a key (or nothing, for a sequence that means no key) was taken
    not_mine,  // a recogniser does not know these bytes
    need_more, // the bytes so far begin a longer sequence: wait for more
};

// Keys known by name, before the modifiers make a PC scan code of them.
enum class named_key : uint8_t {
    none,
    up,
    down,
    left,
    right,
    home,
    end,
    pgup,
    pgdn,
    ins,
    del,
    back_tab,
    f1,
    f2,
    f3,
    f4,
    f5,
    f6,
    f7,
    f8,
    f9,
    f10,
    f11,
    f12,
};

constexpr int mod_shift = 1, mod_alt = 2, mod_ctrl = 4;

// The PC scan code of a named key with modifiers (Alt before Ctrl before
// Shift, as the BIOS ranks them); 0 for named_key::none.
uint8_t pc_scan_code(named_key key, int modifiers);

// A key string from the terminal's description (terminfo), for the second
// stage. Only strings that begin with Esc are used.
struct terminfo_key {
    std::string bytes;
    named_key key;
    int modifiers;
};

struct decoder_setup {
    uint8_t erase_char = 127;   // termios VERASE: Backspace
    bool linux_console = false; // modifiers come from console_modifiers
    int console_modifiers = 0;  // mod_* held when the bytes were read
    const std::vector<terminfo_key>* terminfo_keys = nullptr;
};

struct decoded_key {
    decode_status status = decode_status::not_mine;
    int length = 0;             // bytes taken (complete only)
    uint8_t bytes[2] = {};      // DOS key bytes
    int count = 0;              // 0 (nothing to deliver), 1 (character) or 2 (0 + scan code)
    bool toggle_insert = false; // the Ins key: flip the Insert state, no key
};

// Decodes the key at the start of `bytes`. `more_may_follow` is true while
// the lone-Esc delay has not run out: an incomplete sequence then answers
// need_more. With it false the bytes are all there is: a lone Esc is Esc.
// Esc followed at once by a key is that key with Alt (Alt-letter, Alt-Up ...). Never answers
// not_mine for count > 0.
decoded_key decode_key(const uint8_t* bytes, int count, const decoder_setup& setup,
                       bool more_may_follow);

// How long a lone Esc waits for the rest of a sequence.
constexpr int lone_escape_ms = 25;
