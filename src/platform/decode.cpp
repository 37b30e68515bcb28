#include "platform/decode.h"

#include "platform/keyboard.h"

namespace {

constexpr uint8_t esc = 0x1B;

struct pc_codes {
    uint8_t plain, shift, ctrl, alt;
};

// Indexed by named_key.
constexpr pc_codes scan_table[] = {
    {0, 0, 0, 0},             // none
    {0x48, 0x48, 0x8D, 0x98}, // up
    {0x50, 0x50, 0x91, 0xA0}, // down
    {0x4B, 0x4B, 0x73, 0x9B}, // left
    {0x4D, 0x4D, 0x74, 0x9D}, // right
    {0x47, 0x47, 0x77, 0x97}, // home
    {0x4F, 0x4F, 0x75, 0x9F}, // end
    {0x49, 0x49, 0x84, 0x99}, // pgup
    {0x51, 0x51, 0x76, 0xA1}, // pgdn
    {0x52, 0x52, 0x92, 0xA2}, // ins
    {0x53, 0x53, 0x93, 0xA3}, // del
    {0x0F, 0x0F, 0x0F, 0x0F}, // back_tab
    {0x3B, 0x54, 0x5E, 0x68}, // f1
    {0x3C, 0x55, 0x5F, 0x69},
    {0x3D, 0x56, 0x60, 0x6A},
    {0x3E, 0x57, 0x61, 0x6B},
    {0x3F, 0x58, 0x62, 0x6C},
    {0x40, 0x59, 0x63, 0x6D},
    {0x41, 0x5A, 0x64, 0x6E},
    {0x42, 0x5B, 0x65, 0x6F},
    {0x43, 0x5C, 0x66, 0x70},
    {0x44, 0x5D, 0x67, 0x71}, // f10
    {0x85, 0x87, 0x89, 0x8B}, // f11
    {0x86, 0x88, 0x8A, 0x8C}, // f12
};

decoded_key taken(int length) {
    decoded_key d;
    d.status = decode_status::complete;
    d.length = length;
    return d;
}

decoded_key character(uint8_t c, int length) {
    decoded_key d = taken(length);
    d.bytes[0] = c;
    d.count = 1;
    return d;
}

decoded_key extended(uint8_t code, int length) {
    decoded_key d = taken(length);
    d.bytes[0] = 0;
    d.bytes[1] = code;
    d.count = 2;
    return d;
}

decoded_key need_more() {
    decoded_key d;
    d.status = decode_status::need_more;
    return d;
}

decoded_key not_mine() {
    return decoded_key{};
}

// A named key becomes its scan code; plain or shifted Ins only toggles the
// Insert state, as on a PC, and delivers nothing.
decoded_key named(named_key key, int modifiers, int length) {
    if (key == named_key::none) return taken(length);
    if (key == named_key::ins && (modifiers & (mod_ctrl | mod_alt)) == 0) {
        decoded_key d = taken(length);
        d.toggle_insert = true;
        return d;
    }
    return extended(pc_scan_code(key, modifiers), length);
}

// xterm's modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta as Alt).
int xterm_modifiers(int parameter) {
    if (parameter < 2) return 0;
    int bits = parameter - 1;
    int mods = bits & 7;
    if (bits & 8) mods |= mod_alt;
    return mods;
}

// The key numbers of CSI n~ (xterm, rxvt, the Linux console).
named_key tilde_key(int number, int& extra_modifiers) {
    extra_modifiers = 0;
    switch (number) {
    case 1:
    case 7:
        return named_key::home;
    case 2:
        return named_key::ins;
    case 3:
        return named_key::del;
    case 4:
    case 8:
        return named_key::end;
    case 5:
        return named_key::pgup;
    case 6:
        return named_key::pgdn;
    case 11:
        return named_key::f1;
    case 12:
        return named_key::f2;
    case 13:
        return named_key::f3;
    case 14:
        return named_key::f4;
    case 15:
        return named_key::f5;
    case 17:
        return named_key::f6;
    case 18:
        return named_key::f7;
    case 19:
        return named_key::f8;
    case 20:
        return named_key::f9;
    case 21:
        return named_key::f10;
    case 23:
        return named_key::f11;
    case 24:
        return named_key::f12;
    default:
        break;
    }
    // rxvt and the Linux console send Shift-F3..F10 as 25~..34~ (with gaps).
    static constexpr struct {
        int number;
        named_key key;
    } shifted[] = {{25, named_key::f3}, {26, named_key::f4}, {28, named_key::f5},
                   {29, named_key::f6}, {31, named_key::f7}, {32, named_key::f8},
                   {33, named_key::f9}, {34, named_key::f10}};
    for (const auto& s : shifted) {
        if (s.number == number) {
            extra_modifiers = mod_shift;
            return s.key;
        }
    }
    return named_key::none;
}

named_key letter_key(uint8_t final_byte) {
    switch (final_byte) {
    case 'A':
        return named_key::up;
    case 'B':
        return named_key::down;
    case 'C':
        return named_key::right;
    case 'D':
        return named_key::left;
    case 'H':
        return named_key::home;
    case 'F':
        return named_key::end;
    case 'P':
        return named_key::f1;
    case 'Q':
        return named_key::f2;
    case 'R':
        return named_key::f3;
    case 'S':
        return named_key::f4;
    default:
        return named_key::none;
    }
}

// Modifiers for a sequence that carries none itself: on the Linux console the
// keys are the same with and without Ctrl, so the console's state decides.
int implied_modifiers(const decoder_setup& setup) {
    return setup.linux_console ? setup.console_modifiers : 0;
}

// Parameters of a CSI or SS3 sequence: up to four numbers, absent ones -1.
struct parameters {
    int value[4] = {-1, -1, -1, -1};
    int count = 0;
    bool private_marker = false;
};

parameters parse_parameters(const uint8_t* p, int n) {
    parameters out;
    int index = 0;
    for (int i = 0; i < n; ++i) {
        uint8_t c = p[i];
        if (c >= '0' && c <= '9') {
            if (index < 4) {
                int v = out.value[index] < 0 ? 0 : out.value[index];
                if (v < 100000) out.value[index] = v * 10 + (c - '0');
            }
        } else if (c == ';' || c == ':') {
            ++index;
        } else {
            out.private_marker = true; // < = > ?
        }
    }
    out.count = index + 1;
    return out;
}

// Precondition: bytes[0..1] are Esc '['. Answers complete (a key, or nothing
// for a well-formed sequence with no meaning here), not_mine for bytes that
// do not form a CSI sequence, or need_more.
decoded_key parse_csi(const uint8_t* bytes, int count, const decoder_setup& setup, bool& known) {
    known = true;
    if (count < 3) return need_more();
    // Linux console F1-F5: Esc [ [ A..E.
    if (bytes[2] == '[') {
        if (count < 4) return need_more();
        if (bytes[3] >= 'A' && bytes[3] <= 'E') {
            auto key = static_cast<named_key>(static_cast<int>(named_key::f1) + (bytes[3] - 'A'));
            return named(key, implied_modifiers(setup), 4);
        }
        return taken(4);
    }
    constexpr int longest = 32;
    int i = 2;
    while (i < count && bytes[i] >= 0x30 && bytes[i] <= 0x3F)
        ++i;
    int parameters_end = i;
    // rxvt ends shifted keys with '$' (CSI 7$ is Shift-Home), which elsewhere
    // would be an intermediate byte; take it as the final byte.
    while (i < count && bytes[i] >= 0x20 && bytes[i] <= 0x2F && bytes[i] != '$')
        ++i;
    if (i >= count) return i >= longest ? not_mine() : need_more();
    uint8_t final_byte = bytes[i];
    if (!(final_byte == '$' || (final_byte >= 0x40 && final_byte <= 0x7E))) return not_mine();
    int length = i + 1;
    bool has_intermediates = i != parameters_end;
    parameters params = parse_parameters(bytes + 2, parameters_end - 2);
    if (params.private_marker || has_intermediates) return taken(length);

    int mods = params.count >= 2 ? xterm_modifiers(params.value[1]) : 0;
    if (params.count < 2) mods = implied_modifiers(setup);

    if (final_byte == 'Z') return named(named_key::back_tab, 0, length);
    if (final_byte >= 'a' && final_byte <= 'd') { // rxvt Shift-arrows
        static constexpr named_key arrows[] = {named_key::up, named_key::down, named_key::right,
                                               named_key::left};
        return named(arrows[final_byte - 'a'], mod_shift, length);
    }
    if (final_byte == '~' || final_byte == '^' || final_byte == '$' || final_byte == '@') {
        int extra = 0;
        named_key key = tilde_key(params.value[0], extra);
        if (final_byte == '^') mods |= mod_ctrl;
        if (final_byte == '$') mods |= mod_shift;
        if (final_byte == '@') mods |= mod_ctrl | mod_shift;
        if (key == named_key::none) known = false;
        return named(key, mods | extra, length);
    }
    named_key key = letter_key(final_byte);
    if (key == named_key::none) known = false;
    return named(key, mods, length);
}

// Precondition: bytes[0..1] are Esc 'O'.
decoded_key parse_ss3(const uint8_t* bytes, int count, const decoder_setup& setup,
                      bool more_may_follow, bool& known) {
    known = true;
    if (count < 3) {
        if (more_may_follow) return need_more();
        return extended(scan::alt_letter('O'), 2);
    }
    int i = 2;
    while (i < count && i < 12 && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';'))
        ++i;
    if (i >= count) return more_may_follow ? need_more() : not_mine();
    uint8_t final_byte = bytes[i];
    if (final_byte < 0x40 || final_byte > 0x7E) return not_mine();
    int length = i + 1;
    parameters params = parse_parameters(bytes + 2, i - 2);
    int mods = 0;
    if (params.count >= 2) {
        mods = xterm_modifiers(params.value[1]);
    } else if (params.value[0] >= 2) {
        mods = xterm_modifiers(params.value[0]); // Esc O 5 H
    } else {
        mods = implied_modifiers(setup);
    }
    if (final_byte >= 'a' && final_byte <= 'd') { // rxvt Ctrl-arrows
        static constexpr named_key arrows[] = {named_key::up, named_key::down, named_key::right,
                                               named_key::left};
        return named(arrows[final_byte - 'a'], mod_ctrl, length);
    }
    // The numeric keypad in application mode.
    if (final_byte == 'M') return character(13, length);
    if (final_byte >= 'j' && final_byte <= 'y') {
        static constexpr char keypad[] = "*+,-./0123456789";
        return character(static_cast<uint8_t>(keypad[final_byte - 'j']), length);
    }
    if (final_byte == 'X') return character('=', length);
    named_key key = letter_key(final_byte);
    if (key == named_key::none) known = false;
    return named(key, mods, length);
}

// The terminal description's own key strings.
decoded_key match_terminfo(const uint8_t* bytes, int count, const decoder_setup& setup,
                           bool more_may_follow) {
    if (!setup.terminfo_keys) return not_mine();
    const terminfo_key* best = nullptr;
    bool longer_possible = false;
    for (const auto& entry : *setup.terminfo_keys) {
        int n = static_cast<int>(entry.bytes.size());
        int common = n < count ? n : count;
        if (entry.bytes.compare(0, static_cast<size_t>(common),
                                reinterpret_cast<const char*>(bytes),
                                static_cast<size_t>(common)) != 0)
            continue;
        if (n <= count) {
            if (!best || n > static_cast<int>(best->bytes.size())) best = &entry;
        } else {
            longer_possible = true;
        }
    }
    if (longer_possible && more_may_follow) return need_more();
    if (best) return named(best->key, best->modifiers, static_cast<int>(best->bytes.size()));
    return not_mine();
}

// An ordinary key pressed with Alt, as the PC reports it: Alt-letters and
// Alt-digits, '-' and '=' have scan codes; with any other key Alt gives
// nothing, so no Esc reaches a command from a held Alt.
decoded_key alt_character(uint8_t c, int length) {
    if (char letter = static_cast<char>(c); scan::alt_letter(letter) != 0)
        return extended(scan::alt_letter(letter), length);
    if (c >= '1' && c <= '9') return extended(static_cast<uint8_t>(0x78 + (c - '1')), length);
    if (c == '0') return extended(0x81, length);
    if (c == '-') return extended(0x82, length);
    if (c == '=') return extended(0x83, length);
    return taken(length);
}

// The scan code of an extended key with Alt added.
uint8_t with_alt(uint8_t code) {
    for (const pc_codes& c : scan_table)
        if (code != 0 && (code == c.plain || code == c.shift || code == c.ctrl)) return c.alt;
    return code;
}

decoded_key decode_escape(const uint8_t* bytes, int count, const decoder_setup& setup,
                          bool more_may_follow);

// Precondition: bytes[0..1] are Esc Esc. Terminals that send Alt as an Esc
// prefix send Alt-Up as Esc followed by Up's own sequence.
decoded_key parse_alt_sequence(const uint8_t* bytes, int count, const decoder_setup& setup,
                               bool more_may_follow) {
    if (count == 2) return more_may_follow ? need_more() : character(esc, 1);
    if (bytes[2] != '[' && bytes[2] != 'O') return character(esc, 1);
    decoded_key inner = decode_escape(bytes + 1, count - 1, setup, more_may_follow);
    if (inner.status == decode_status::need_more) return inner;
    if (inner.status != decode_status::complete || inner.length < 2) return character(esc, 1);
    int length = inner.length + 1;
    if (inner.toggle_insert) return extended(pc_scan_code(named_key::ins, mod_alt), length);
    if (inner.count == 2) return extended(with_alt(inner.bytes[1]), length);
    if (inner.count == 1) return alt_character(inner.bytes[0], length);
    return taken(length);
}

decoded_key decode_escape(const uint8_t* bytes, int count, const decoder_setup& setup,
                          bool more_may_follow) {
    if (count == 1) return more_may_follow ? need_more() : character(esc, 1);
    uint8_t second = bytes[1];
    decoded_key d;
    bool known = true;
    if (second == esc) return parse_alt_sequence(bytes, count, setup, more_may_follow);
    if (second == '[') {
        d = parse_csi(bytes, count, setup, known);
    } else if (second == 'O') {
        d = parse_ss3(bytes, count, setup, more_may_follow, known);
    } else {
        decoded_key t = match_terminfo(bytes, count, setup, more_may_follow);
        if (t.status != decode_status::not_mine) return t;
        if (second == '\t') return named(named_key::back_tab, 0, 2); // Linux console Shift-Tab
        if (second < 0x80) return alt_character(second, 2);
        return character(esc, 1);
    }
    // A sequence our parser knows by name is final; otherwise the terminal's
    // own description may know it.
    if (d.status == decode_status::complete && known) return d;
    decoded_key t = match_terminfo(bytes, count, setup, more_may_follow);
    if (t.status == decode_status::complete) return t;
    if (d.status == decode_status::need_more || t.status == decode_status::need_more)
        return more_may_follow ? need_more() : character(esc, 1);
    if (d.status == decode_status::complete) return d; // well-formed, meaningless: swallowed
    return character(esc, 1);                          // not a sequence: Esc, then the bytes
}

} // namespace

uint8_t pc_scan_code(named_key key, int modifiers) {
    const pc_codes& c = scan_table[static_cast<int>(key)];
    if (modifiers & mod_alt) return c.alt;
    if (modifiers & mod_ctrl) return c.ctrl;
    if (modifiers & mod_shift) return c.shift;
    return c.plain;
}

decoded_key decode_key(const uint8_t* bytes, int count, const decoder_setup& setup,
                       bool more_may_follow) {
    if (count <= 0) return need_more();
    uint8_t b = bytes[0];
    if (b == esc) return decode_escape(bytes, count, setup, more_may_follow);
    // Backspace is the terminal's erase character; DEL and Ctrl-H are
    // Backspace too, whichever of them the erase character is.
    if (b == setup.erase_char || b == 127 || b == 8) return character(8, 1);
    if (b == 13 || b == 10) return character(13, 1);
    // A NUL byte (Ctrl-@, Ctrl-Space) would read as the extended-key prefix;
    // the PC delivers it as 0 + 03h.
    if (b == 0) return extended(0x03, 1);
    return character(b, 1);
}
