/*
 * Checks how raw terminal input turns into DOS key codes, with tables of byte strings and expected
 * keys for each terminal family. check_table passes each input to decode_all, which calls
 * decode_key repeatedly, advances by the length it reports and flattens the results into one list
 * of ints. An extended key appears there as 0 and then its scan code, an Insert toggle as -2 and a
 * failure to decode as -1. The tests for input that arrives in pieces call decode_key directly, to
 * see when it asks for more bytes.
 */
#include "platform/decode.h"

#include "platform/keyboard.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The input bytes in readable form, for failure messages.
std::string shown(const std::string& bytes) {
    std::string out;
    // Read as unsigned char so that C3h prints as <C3>. Where char is signed it would widen to
    // FFFFFFC3 and be cut off by the 8-byte buffer.
    for (unsigned char c : bytes) {
        if (c == 0x1B) {
            out += "<Esc>";
        } else if (c < 32 || c >= 127) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "<%02X>", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Decodes all of `bytes` as one burst that nothing follows, returning the
// DOS key stream.
std::vector<int> decode_all(const std::string& bytes, const decoder_setup& setup = {}) {
    std::vector<int> out;
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    int at = 0;
    int n = static_cast<int>(bytes.size());
    while (at < n) {
        // The last argument says that nothing more is coming, so an unfinished sequence has to be
        // settled now: Esc [ becomes the two keys 27 and '['.
        decoded_key d = decode_key(p + at, n - at, setup, false);
        // A result that is not complete, or that uses up no bytes, would keep this loop running
        // forever. It ends the stream with -1, which no expected list contains, so the comparison
        // fails.
        if (d.status != decode_status::complete || d.length <= 0) {
            out.push_back(-1);
            break;
        }
        if (d.toggle_insert) out.push_back(-2); // marker: Insert toggled
        // A count of 0 with a positive length is valid: a swallowed sequence moves the position on
        // and adds nothing to the list.
        for (int i = 0; i < d.count; ++i)
            out.push_back(d.bytes[i]);
        at += d.length;
    }
    return out;
}

// One input and the exact stream it must give. The input is a C string and ends at the first NUL,
// so the NUL key is tested outside the tables with an explicit length.
struct key_case {
    const char* bytes;
    std::vector<int> keys;
};

// Decodes each input as a burst of its own under the same setup. The family name and the readable
// bytes in the message tell which row failed.
void check_table(const char* family, const std::vector<key_case>& cases,
                 const decoder_setup& setup = {}) {
    for (const auto& c : cases) {
        EXPECT_EQ(decode_all(c.bytes, setup), c.keys) << family << ": input " << shown(c.bytes);
    }
}

// Must stay equal to the marker that decode_all pushes. Being negative, it cannot be mistaken for
// a key byte from 0 to 255.
constexpr int ins_toggled = -2;

// Cursor keys come as Esc [ or as Esc O, depending on the mode the terminal is in, and both forms
// must give the same key. Plain Insert gives no bytes, only the toggle.
TEST(decode_xterm, csi_and_ss3_keys) {
    check_table("xterm",
                {
                    {"\x1b[A", {0, scan::up}},          {"\x1b[B", {0, scan::down}},
                    {"\x1b[C", {0, scan::right}},       {"\x1b[D", {0, scan::left}},
                    {"\x1bOA", {0, scan::up}},          {"\x1bOB", {0, scan::down}},
                    {"\x1bOC", {0, scan::right}},       {"\x1bOD", {0, scan::left}},
                    {"\x1b[H", {0, scan::home}},        {"\x1b[F", {0, scan::end}},
                    {"\x1bOH", {0, scan::home}},        {"\x1bOF", {0, scan::end}},
                    {"\x1b[5~", {0, scan::pgup}},       {"\x1b[6~", {0, scan::pgdn}},
                    {"\x1b[3~", {0, scan::del}},        {"\x1b[2~", {ins_toggled}},
                    {"\x1bOP", {0, scan::f1}},          {"\x1bOQ", {0, scan::f2}},
                    {"\x1bOR", {0, scan::f3}},          {"\x1bOS", {0, scan::f4}},
                    {"\x1b[15~", {0, scan::f5}},        {"\x1b[17~", {0, scan::f6}},
                    {"\x1b[18~", {0, scan::f7}},        {"\x1b[19~", {0, scan::f8}},
                    {"\x1b[20~", {0, scan::f9}},        {"\x1b[21~", {0, scan::f10}},
                    {"\x1b[Z", {0, scan::shift_tab}},   {"\x1b[1;5H", {0, scan::ctrl_home}},
                    {"\x1b[1;5F", {0, scan::ctrl_end}},
                });
}

// Subtracting 1 from m leaves the modifier bits: 5 is Ctrl alone, 6 is Shift with Ctrl and gives
// the same key as Ctrl-Home. Keys that end in ~ carry m after their own number, so 15;5~ is
// Ctrl-F5, 5Eh + 4 = 62h. Shift with Home or Insert acts as the plain key, while Shift with a
// function key has a code of its own.
TEST(decode_xterm, modifier_template) {
    // CSI 1;<m>X with m = 1 + (1 Shift, 2 Alt, 4 Ctrl).
    check_table("xterm modifiers", {
                                       {"\x1b[1;2H", {0, scan::home}}, // Shift-Home is Home
                                       {"\x1b[1;3H", {0, 0x97}},       // Alt-Home
                                       {"\x1b[1;6H", {0, scan::ctrl_home}},
                                       {"\x1b[1;5A", {0, 0x8D}},  // Ctrl-Up
                                       {"\x1b[1;5D", {0, 0x73}},  // Ctrl-Left
                                       {"\x1b[1;5C", {0, 0x74}},  // Ctrl-Right
                                       {"\x1b[5;5~", {0, 0x84}},  // Ctrl-PgUp
                                       {"\x1b[6;5~", {0, 0x76}},  // Ctrl-PgDn
                                       {"\x1b[1;2P", {0, 0x54}},  // Shift-F1
                                       {"\x1b[15;5~", {0, 0x62}}, // Ctrl-F5
                                       {"\x1b[21;3~", {0, 0x71}}, // Alt-F10
                                       {"\x1b[3;5~", {0, 0x93}},  // Ctrl-Del
                                       {"\x1b[2;5~", {0, 0x92}},  // Ctrl-Ins: no toggle
                                       {"\x1b[2;2~", {ins_toggled}},
                                       {"\x1bO5H", {0, scan::ctrl_home}},
                                   });
}

// Here the last byte carries the modifier: ~ is plain, ^ is Ctrl and $ is Shift. Lower-case arrow
// letters mean Ctrl after Esc O but Shift after Esc [. Shifted function keys have numbers of their
// own: 25~ is Shift-F3, 54h + 2 = 56h, and 34~ is Shift-F10, 54h + 9 = 5Dh.
TEST(decode_rxvt, tilde_keys_and_suffix_modifiers) {
    check_table("rxvt", {
                            {"\x1b[7~", {0, scan::home}},
                            {"\x1b[8~", {0, scan::end}},
                            {"\x1b[7^", {0, scan::ctrl_home}},
                            {"\x1b[8^", {0, scan::ctrl_end}},
                            {"\x1b[7$", {0, scan::home}}, // Shift-Home
                            {"\x1b[11~", {0, scan::f1}},
                            {"\x1b[12~", {0, scan::f2}},
                            {"\x1b[13~", {0, scan::f3}},
                            {"\x1b[14~", {0, scan::f4}},
                            {"\x1b[11^", {0, 0x5E}},   // Ctrl-F1
                            {"\x1b[25~", {0, 0x56}},   // Shift-F3
                            {"\x1b[34~", {0, 0x5D}},   // Shift-F10
                            {"\x1bOa", {0, 0x8D}},     // Ctrl-Up
                            {"\x1bOd", {0, 0x73}},     // Ctrl-Left
                            {"\x1b[a", {0, scan::up}}, // Shift-Up
                            {"\x1b[5^", {0, 0x84}},
                        });
}

TEST(decode_screen, raw_sequences_that_tmux_passes_through) {
    // Under TERM=screen the description lacks kHOM5/kEND5; tmux still sends
    // xterm's sequences.
    check_table("screen/tmux", {
                                   {"\x1b[1;5H", {0, scan::ctrl_home}},
                                   {"\x1b[1;5F", {0, scan::ctrl_end}},
                                   {"\x1b[1~", {0, scan::home}},
                                   {"\x1b[4~", {0, scan::end}},
                                   {"\x1bOA", {0, scan::up}},
                               });
}

// The console sends the same bytes for Home with and without Ctrl, so the modifier has to come
// from console_modifiers in the setup and not from the sequence.
TEST(decode_linux_console, keys_and_ctrl_from_the_console_state) {
    decoder_setup console;
    console.linux_console = true;
    check_table("linux",
                {
                    {"\x1b[[A", {0, scan::f1}},
                    {"\x1b[[B", {0, scan::f2}},
                    {"\x1b[[C", {0, scan::f3}},
                    {"\x1b[[D", {0, scan::f4}},
                    {"\x1b[[E", {0, scan::f5}},
                    {"\x1b[1~", {0, scan::home}},
                    {"\x1b[4~", {0, scan::end}},
                    {"\x1b\t", {0, scan::shift_tab}},
                    {"\x1b[G", {}}, // keypad 5: no key
                },
                console);
    // Only the setup changes from here on: Esc [ D carries no modifier, yet must now give
    // Ctrl-Left, 73h.
    console.console_modifiers = mod_ctrl;
    check_table("linux with Ctrl held",
                {
                    {"\x1b[1~", {0, scan::ctrl_home}},
                    {"\x1b[4~", {0, scan::ctrl_end}},
                    {"\x1b[D", {0, 0x73}},
                },
                console);
    // Elsewhere the console state is not consulted.
    decoder_setup xterm;
    // Ctrl is set but linux_console keeps its default, so Home must stay plain Home.
    xterm.console_modifiers = mod_ctrl;
    check_table("xterm ignores console state", {{"\x1b[1~", {0, scan::home}}}, xterm);
}

TEST(decode_characters, control_bytes_backspace_enter_and_high_bytes) {
    decoder_setup erase_h;
    // 08h and 7Fh give Backspace under either setup. Another erase character, such as 17h below,
    // must also become 8 once the setup names it.
    erase_h.erase_char = 8;
    check_table("characters", {
                                  {"a", {'a'}},
                                  {"\r", {13}},
                                  {"\n", {13}},
                                  {"\t", {9}},
                                  {"\x7f", {8}},
                                  {"\x08", {8}},
                                  {"\x03\x1a\x13\x11", {3, 26, 19, 17}}, // Ctrl-C/Z/S/Q
                                  {"\xc3\xa9", {0xC3, 0xA9}},            // UTF-8 bytes pass through
                              });
    // The explicit length keeps the NUL, which a plain C string would lose, leaving an empty
    // input. The result 0, 3 is the DOS code for Ctrl-@.
    EXPECT_EQ(decode_all(std::string("\0", 1)), (std::vector<int>{0, 3}));
    check_table("erase is ^H", {{"\x08", {8}}, {"\x7f", {8}}}, erase_h);
    decoder_setup erase_w;
    erase_w.erase_char = 0x17;
    check_table("erase is ^W", {{"\x17", {8}}}, erase_w);
}

// Esc and a letter is Alt with that letter in either case, given as 0 and the scan code. Some
// literals are split after \x1b because a hex escape takes in every hex digit that follows, so an
// f, F or 1 would become part of it. A well-formed but unknown sequence is dropped whole and only
// the x after it remains, whereas Esc [ with a control byte is no sequence and comes through byte
// by byte.
TEST(decode_escape, lone_escape_alt_letters_and_unknown_sequences) {
    check_table("escape", {
                              {"\x1b", {27}},
                              {"\x1b\x1b", {27, 27}},
                              {"\x1b"
                               "f",
                               {0, 0x21}}, // Alt-F
                              {"\x1b"
                               "F",
                               {0, 0x21}},
                              {"\x1b"
                               "p",
                               {0, 0x19}},
                              {"\x1b"
                               "O",
                               {0, 0x18}}, // Alt-O when nothing follows
                              {"\x1b"
                               "1",
                               {0, 0x78}}, // Alt-1
                              {"\x1b[", {27, '['}},
                              {"\x1b[1;5Q", {0, 0x5F}},    // Ctrl-F2
                              {"\x1b[99~x", {'x'}},        // unknown key: swallowed
                              {"\x1b[?1;2cx", {'x'}},      // a terminal report: swallowed
                              {"\x1b[\x01", {27, '[', 1}}, // not a sequence
                              {"\x1b[A\x1b[B", {0, scan::up, 0, scan::down}},
                          });
}

// Terminals that send Alt as an Esc prefix: Alt with a key that QUARN does
// not use must not reach it as Esc (which leaves a form or quits).
TEST(decode_escape, esc_prefix_is_alt_for_every_key) {
    // The first Esc counts as Alt only when a key follows the second one as a sequence: Esc Esc [
    // A is Alt-Up. Two alone are two presses of Esc, and Esc Esc x is Esc and then Alt-X, 2Dh. An
    // empty list means that the combination is used up without giving a key.
    check_table("alt prefix", {
                                  {"\x1b\x1b[A", {0, 0x98}},  // Alt-Up
                                  {"\x1b\x1b[6~", {0, 0xA1}}, // Alt-PgDn
                                  {"\x1b\x1bOP", {0, 0x68}},  // Alt-F1
                                  {"\x1b\x1b[2~", {0, 0xA2}}, // Alt-Ins: no toggle
                                  {"\x1b\x1b[1;5H", {0, 0x97}},
                                  {"\x1b"
                                   "0",
                                   {0, 0x81}},
                                  {"\x1b=", {0, 0x83}},
                                  {"\x1b.", {}},
                                  {"\x1b\r", {}},   // Alt-Enter
                                  {"\x1b\x7f", {}}, // Alt-Backspace
                                  {"\x1b\x1b", {27, 27}},
                                  {"\x1b\x1b"
                                   "x",
                                   {27, 0, 0x2D}},
                              });
    // While more may come, two Escs are ambiguous: they can be two presses or the start of Alt
    // with a sequence such as Esc Esc [ A.
    const uint8_t esc_esc[] = {0x1B, 0x1B};
    EXPECT_EQ(decode_key(esc_esc, 2, {}, true).status, decode_status::need_more);
    // The wait also covers the sequence behind the prefix, which here still lacks its modifier and
    // final byte.
    const uint8_t partial[] = {0x1B, 0x1B, '[', '1', ';'};
    EXPECT_EQ(decode_key(partial, 5, {}, true).status, decode_status::need_more);
}

// Feeds `bytes` one at a time with more_may_follow, as they would trickle in.
TEST(decode_split, sequences_arriving_in_pieces_need_more) {
    const char* sequences[] = {"\x1b[1;5H", "\x1b[21~", "\x1bOP", "\x1b[[A", "\x1b[7^"};
    decoder_setup console;
    // One setup serves all five sequences, so the xterm and rxvt ones must decode with
    // linux_console set as well.
    console.linux_console = true;
    for (const char* s : sequences) {
        std::string all = s;
        // Tries each proper prefix, from one byte up to all but the last. Each call gets the
        // pending bytes again from the start, not just the new one.
        for (size_t n = 1; n < all.size(); ++n) {
            decoded_key d = decode_key(reinterpret_cast<const uint8_t*>(all.data()),
                                       static_cast<int>(n), console, true);
            EXPECT_EQ(d.status, decode_status::need_more)
                << "prefix " << shown(all.substr(0, n)) << " of " << shown(all);
        }
        // A whole sequence must complete at once even though more may follow; otherwise the key
        // would wait for the next one. The count of 2 is the 0 and the scan code.
        decoded_key d = decode_key(reinterpret_cast<const uint8_t*>(all.data()),
                                   static_cast<int>(all.size()), console, true);
        EXPECT_EQ(d.status, decode_status::complete) << shown(all);
        EXPECT_EQ(d.length, static_cast<int>(all.size())) << shown(all);
        EXPECT_EQ(d.count, 2) << shown(all);
    }
    // While more may follow, a lone Esc and Esc O wait; Esc + letter does not.
    const uint8_t lone[] = {0x1B};
    EXPECT_EQ(decode_key(lone, 1, {}, true).status, decode_status::need_more);
    const uint8_t alt_f[] = {0x1B, 'f'};
    decoded_key d = decode_key(alt_f, 2, {}, true);
    EXPECT_EQ(d.status, decode_status::complete);
    EXPECT_EQ(d.bytes[1], 0x21);
}

TEST(decode_terminfo, second_stage_uses_the_description_strings) {
    // Esc X q competes with Alt-X, which is what Esc X alone means, so the longer string from the
    // table has to win when the q is there.
    std::vector<terminfo_key> table = {
        {"\x1b[1;5H", named_key::home, mod_ctrl}, // would be decoded anyway
        {"\x1b[200q", named_key::f12, 0},         // a string only the description knows
        {"\x1bXq", named_key::del, 0},
        {"\x1b[1;9X", named_key::pgdn, 0},
    };
    decoder_setup setup;
    // The setup holds only a pointer, so the table must outlive every decode that uses this setup.
    setup.terminfo_keys = &table;
    check_table("terminfo",
                {
                    {"\x1b[200q", {0, 0x86}},
                    {"\x1b[1;5H", {0, scan::ctrl_home}},
                    {"\x1bXq", {0, scan::del}},
                    {"\x1b[1;9X", {0, scan::pgdn}},
                },
                setup);
    const uint8_t prefix[] = {0x1B, 'X'};
    // Esc X is the beginning of the table's Esc X q, so it has to wait. With no table set, Esc and
    // a letter completes at once, as the split test shows for Esc f.
    EXPECT_EQ(decode_key(prefix, 2, setup, true).status, decode_status::need_more);
    // With nothing more coming, Esc X is Alt-X.
    EXPECT_EQ(decode_all("\x1bX", setup), (std::vector<int>{0, 0x2D}));
}

} // namespace
