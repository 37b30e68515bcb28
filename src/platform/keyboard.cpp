#include "platform/keyboard.h"

#include "platform/decode.h"
#include "platform/terminal_device.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <deque>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <vector>
#ifdef __linux__
#include <linux/kd.h>
#endif

#include <curses.h>

namespace {

using steady = std::chrono::steady_clock;

bool scripted = false;
std::deque<uint8_t> keys;     // decoded DOS key bytes, ready to read
std::vector<uint8_t> pending; // terminal bytes not yet decoded
steady::time_point last_arrival;
bool insert_on = false;
bool locks_overridden = false;
uint8_t locks_for_test = 0;
int extra_fd = -1;

int input_fd = -1;
bool linux_console = false;
std::vector<terminfo_key> terminfo_table;
decoder_setup setup;

#ifdef __linux__
// Shift, Ctrl and Alt as the Linux console holds them now (TIOCLINUX 6:
// bit 0 Shift, bit 2 Ctrl, bit 3 Alt).
int console_modifiers() {
    char request = 6;
    if (ioctl(input_fd, TIOCLINUX, &request) != 0) return 0;
    int state = static_cast<unsigned char>(request);
    int mods = 0;
    if (state & 0x01) mods |= mod_shift;
    if (state & 0x04) mods |= mod_ctrl;
    if (state & 0x08) mods |= mod_alt;
    return mods;
}
#endif

void add_terminfo(const char* name, named_key key, int modifiers) {
    char* s = tigetstr(name);
    if (s == nullptr || s == reinterpret_cast<char*>(-1) || s[0] != '\x1b') return;
    terminfo_table.push_back({s, key, modifiers});
}

// The terminal description's key strings, found by name: the standard keys
// and the extended ones (kHOM5 is Ctrl-Home; the digit is 1 + modifiers).
void load_terminfo_keys() {
    terminfo_table.clear();
    static constexpr struct {
        const char* name;
        named_key key;
    } plain[] = {
        {"kcuu1", named_key::up},    {"kcud1", named_key::down},    {"kcub1", named_key::left},
        {"kcuf1", named_key::right}, {"khome", named_key::home},    {"kend", named_key::end},
        {"kpp", named_key::pgup},    {"knp", named_key::pgdn},      {"kich1", named_key::ins},
        {"kdch1", named_key::del},   {"kcbt", named_key::back_tab}, {"kf1", named_key::f1},
        {"kf2", named_key::f2},      {"kf3", named_key::f3},        {"kf4", named_key::f4},
        {"kf5", named_key::f5},      {"kf6", named_key::f6},        {"kf7", named_key::f7},
        {"kf8", named_key::f8},      {"kf9", named_key::f9},        {"kf10", named_key::f10},
        {"kf11", named_key::f11},    {"kf12", named_key::f12},
    };
    for (const auto& p : plain)
        add_terminfo(p.name, p.key, 0);
    static constexpr struct {
        const char* stem;
        named_key key;
    } modified[] = {
        {"kUP", named_key::up},     {"kDN", named_key::down},  {"kLFT", named_key::left},
        {"kRIT", named_key::right}, {"kHOM", named_key::home}, {"kEND", named_key::end},
        {"kPRV", named_key::pgup},  {"kNXT", named_key::pgdn}, {"kIC", named_key::ins},
        {"kDC", named_key::del},
    };
    for (const auto& m : modified) {
        std::string stem = m.stem;
        if (stem != "kUP" && stem != "kDN") add_terminfo(stem.c_str(), m.key, mod_shift);
        for (int digit = 2; digit <= 8; ++digit) {
            std::string name = stem + std::to_string(digit);
            int bits = digit - 1;
            add_terminfo(name.c_str(), m.key, bits & 7);
        }
    }
}

// Decodes what is pending into `keys`. `quiet` says the lone-Esc delay has
// run out, so an incomplete sequence is taken as it is. True when the Ins key
// flipped the Insert state (which delivers no key).
bool decode_pending(bool quiet) {
    bool toggled = false;
    size_t at = 0;
    while (at < pending.size()) {
        decoded_key d =
            decode_key(pending.data() + at, static_cast<int>(pending.size() - at), setup, !quiet);
        if (d.status != decode_status::complete) break;
        if (d.toggle_insert) {
            insert_on = !insert_on;
            toggled = true;
        }
        for (int i = 0; i < d.count; ++i)
            keys.push_back(d.bytes[i]);
        at += static_cast<size_t>(d.length);
    }
    pending.erase(pending.begin(), pending.begin() + static_cast<long>(at));
    return toggled;
}

// Reads what the terminal has sent. False when the terminal has gone away.
bool read_input() {
    uint8_t buffer[256];
    ssize_t n = read(input_fd, buffer, sizeof buffer);
    if (n < 0) return errno == EINTR || errno == EAGAIN;
    if (n == 0) return false;
#ifdef __linux__
    if (linux_console) setup.console_modifiers = console_modifiers();
#endif
    pending.insert(pending.end(), buffer, buffer + n);
    last_arrival = steady::now();
    return true;
}

bool input_ready_now() {
    pollfd p = {input_fd, POLLIN, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLHUP | POLLERR));
}

int milliseconds_until(steady::time_point t) {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t - steady::now()).count();
    if (ms < 0) return 0;
    return ms > 1000000 ? 1000000 : static_cast<int>(ms);
}

} // namespace

void keyboard_attach(int fd) {
    input_fd = fd;
    pending.clear();
    keys.clear();
    setup = decoder_setup{};
    termios t{};
    if (tcgetattr(fd, &t) == 0 && t.c_cc[VERASE] != _POSIX_VDISABLE)
        setup.erase_char = t.c_cc[VERASE];
    linux_console = false;
#ifdef __linux__
    char type = 0;
    linux_console = ioctl(fd, KDGKBTYPE, &type) == 0;
#endif
    setup.linux_console = linux_console;
    load_terminfo_keys();
    setup.terminfo_keys = &terminfo_table;
}

void keyboard_detach() {
    input_fd = -1;
    pending.clear();
    keys.clear();
    linux_console = false;
}

bool key_byte_waiting(int timeout_ms) {
    if (scripted) return !keys.empty();
    if (!keys.empty()) return true;
    if (input_fd < 0) return false;
    const bool forever = timeout_ms < 0;
    const steady::time_point deadline =
        steady::now() + std::chrono::milliseconds(forever ? 0 : timeout_ms);
    for (;;) {
        // Whatever has already arrived belongs to the burst being decoded, so
        // an Esc is only taken as lone when nothing more is there to read.
        if (!pending.empty() && input_ready_now() && !read_input()) raise(SIGHUP);
        bool quiet = !pending.empty() &&
                     steady::now() - last_arrival >= std::chrono::milliseconds(lone_escape_ms);
        bool toggled = decode_pending(quiet);
        if (!keys.empty()) return true;
        // The Ins key changes the "Ins" word without a key: end the wait so
        // that the idle work redraws it now.
        if (toggled) return false;

        int wait = forever ? -1 : milliseconds_until(deadline);
        if (!pending.empty()) {
            int escape_wait =
                milliseconds_until(last_arrival + std::chrono::milliseconds(lone_escape_ms));
            if (wait < 0 || escape_wait < wait) wait = escape_wait;
        }
        pollfd fds[3];
        int n = 0;
        fds[n++] = {input_fd, POLLIN, 0};
        int wake_index = -1, extra_index = -1;
        if (terminal_wake_fd() >= 0) {
            wake_index = n;
            fds[n++] = {terminal_wake_fd(), POLLIN, 0};
        }
        if (extra_fd >= 0) {
            extra_index = n;
            fds[n++] = {extra_fd, POLLOUT, 0};
        }
        int ready = poll(fds, static_cast<nfds_t>(n), wait);
        if (ready < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (ready == 0) {
            if (!pending.empty()) continue; // the Esc delay ran out: decode as it is
            return false;
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            // The terminal has gone: end as on a hang-up (the terminal is
            // restored by the signal's handler).
            if (!read_input()) raise(SIGHUP);
            continue; // decode first: keys go before anything else
        }
        if (wake_index >= 0 && (fds[wake_index].revents & POLLIN)) {
            terminal_service_wake();
            return false;
        }
        if (extra_index >= 0 && (fds[extra_index].revents & (POLLOUT | POLLERR | POLLHUP)))
            return false;
    }
}

uint8_t read_key_byte() {
    while (keys.empty()) {
        if (scripted || input_fd < 0) return 0;
        key_byte_waiting(-1);
    }
    uint8_t b = keys.front();
    keys.pop_front();
    return b;
}

void set_extra_wait_fd(int fd) {
    extra_fd = fd;
}

uint8_t keyboard_shift_state() {
    uint8_t state = insert_on ? 0x80 : 0;
    if (locks_overridden) return static_cast<uint8_t>(state | locks_for_test);
#ifdef __linux__
    if (linux_console && input_fd >= 0) {
        char leds = 0;
        if (ioctl(input_fd, KDGETLED, &leds) == 0) {
            if (leds & LED_CAP) state |= 0x40;
            if (leds & LED_NUM) state |= 0x20;
        }
    }
#endif
    return state;
}

void use_scripted_keyboard(bool on) {
    scripted = on;
    keys.clear();
    insert_on = false;
    locks_overridden = false;
    locks_for_test = 0;
}

void push_key_bytes(const uint8_t* bytes, int count) {
    for (int i = 0; i < count; ++i)
        keys.push_back(bytes[i]);
}

void push_terminal_bytes(const char* bytes, int count) {
    decoder_setup script_setup;
    size_t at = 0;
    const auto* p = reinterpret_cast<const uint8_t*>(bytes);
    while (at < static_cast<size_t>(count)) {
        decoded_key d = decode_key(p + at, count - static_cast<int>(at), script_setup, false);
        if (d.status != decode_status::complete) break;
        if (d.toggle_insert) insert_on = !insert_on;
        for (int i = 0; i < d.count; ++i)
            keys.push_back(d.bytes[i]);
        at += static_cast<size_t>(d.length);
    }
}

int scripted_keys_left() {
    return static_cast<int>(keys.size());
}

void set_shift_state_for_test(uint8_t state) {
    insert_on = (state & 0x80) != 0;
    locks_overridden = true;
    locks_for_test = state & 0x60;
}

namespace scan {

namespace {
// PC scan codes of the letter keys, A to Z.
constexpr uint8_t letter_codes[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                      0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                      0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
} // namespace

uint8_t alt_letter(char letter) {
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
    if (letter < 'A' || letter > 'Z') return 0;
    return letter_codes[letter - 'A'];
}

char letter_of_alt(uint8_t code) {
    for (int i = 0; i < 26; ++i)
        if (letter_codes[i] == code) return static_cast<char>('A' + i);
    return 0;
}

} // namespace scan
