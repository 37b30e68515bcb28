// The keyboard as DOS saw it: a stream of bytes where an ordinary key is its
// ASCII character and an extended key is 0 followed by its PC scan code.
// Terminal byte sequences are decoded into that stream here (see decode.h);
// the Ins key toggles the emulated Insert state and produces no key.
#pragma once

#include <cstdint>

// Scan codes of the extended keys QUARN knows.
namespace scan {
constexpr uint8_t f1 = 0x3B, f2 = 0x3C, f3 = 0x3D, f4 = 0x3E, f5 = 0x3F;
constexpr uint8_t f6 = 0x40, f7 = 0x41, f8 = 0x42, f9 = 0x43, f10 = 0x44;
constexpr uint8_t home = 0x47, up = 0x48, pgup = 0x49, left = 0x4B, right = 0x4D;
constexpr uint8_t end = 0x4F, down = 0x50, pgdn = 0x51, ins = 0x52, del = 0x53;
constexpr uint8_t ctrl_home = 0x77, ctrl_end = 0x75, shift_tab = 0x0F;
// Alt-letters: the PC scan codes of the letter keys.
uint8_t alt_letter(char letter);  // 'A'..'Z' (either case); 0 for others
char letter_of_alt(uint8_t code); // the letter, or 0 when not an Alt-letter
} // namespace scan

// True when a key byte is waiting. Waits at most `timeout_ms` milliseconds
// for one (0: just look; negative: until a key or another wake-up), without
// spinning: the wait is a poll on the terminal. Returns false early when the
// extra descriptor (set_extra_wait_fd) becomes writable, after the Ins key
// flipped the Insert state, and after the terminal was resized (the screen
// has then been repainted).
bool key_byte_waiting(int timeout_ms);

// One more thing to wake up for: `fd` becoming writable (the printer port
// while a job is spooled). -1 for none.
void set_extra_wait_fd(int fd);

// The next key byte; waits for it when none is waiting. Returns 0 when no
// key can come (no terminal open, or an empty scripted queue).
uint8_t read_key_byte();

// The emulated BIOS keyboard flag byte: 80h Insert (toggled by Ins), 40h Caps
// Lock and 20h Num Lock (read from the LEDs on a Linux console, else off).
uint8_t keyboard_shift_state();

// Test seam: keys come from this queue instead of the terminal. push_key_bytes
// appends DOS-style bytes (0 + scan code for extended keys);
// push_terminal_bytes appends raw terminal bytes that go through the decoder
// at once, as if no more bytes followed them (a trailing lone Esc is Esc).
// While scripted, key_byte_waiting never waits: it answers from the queue.
void use_scripted_keyboard(bool on);
void push_key_bytes(const uint8_t* bytes, int count);
void push_terminal_bytes(const char* bytes, int count);
int scripted_keys_left();
// Sets the Insert toggle from bit 80h and makes Caps Lock (40h) and Num Lock
// (20h) read as given, until use_scripted_keyboard(false).
void set_shift_state_for_test(uint8_t state);
