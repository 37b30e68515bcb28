// The key decoder on any bytes a terminal might send. Whatever it is
// given, it takes between one byte and all of them for a key, delivers a
// character or an extended key that is well formed, asks for more only
// while more may follow, and decides on the bytes it took alone: decoding
// just those bytes, with nothing after them, gives the same key. A lone
// byte other than Esc is itself, or the PC's code for it.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "platform/decode.h"

namespace {

// Strings a terminal description might give for its keys, for the
// second stage (each longer than a lone Esc, which is the Esc key itself).
const std::vector<terminfo_key> terminfo_keys = {
    {"\x1b[11~", named_key::f1, 0},   {"\x1bOP", named_key::f1, 0},
    {"\x1b[1;2P", named_key::f1, mod_shift}, {"\x1b[H", named_key::home, 0},
    {"\x1b[4~", named_key::end, 0},   {"\x1b[Z", named_key::back_tab, 0},
    {"\x1b\x1b", named_key::f12, mod_alt}, {"\x1b[[B", named_key::f2, 0},
};

bool same(const decoded_key& a, const decoded_key& b) {
    return a.status == b.status && a.length == b.length && a.count == b.count &&
           std::memcmp(a.bytes, b.bytes, sizeof a.bytes) == 0 && a.toggle_insert == b.toggle_insert;
}

void check_key(const decoded_key& d, const uint8_t* bytes, int count, bool more_may_follow) {
    check(d.status != decode_status::not_mine, "the decoder refused bytes it was given");
    if (d.status == decode_status::need_more) {
        check(more_may_follow, "the decoder waited for more where nothing can follow");
        return;
    }
    check(d.length >= 1 && d.length <= count, "the decoder took a length outside what it was given");
    check(d.count >= 0 && d.count <= 2, "the decoder delivered more than one key");
    if (d.count == 2) check(d.bytes[0] == 0 && d.bytes[1] != 0, "an extended key that is not 0 + a scan code");
    if (d.count == 1) check(d.bytes[0] != 0, "a NUL character, which reads as an extended-key prefix");
    if (d.toggle_insert) check(d.count == 0, "the Ins toggle also delivered a key");
    if (bytes[0] != 0x1B) {
        check(d.length == 1, "a key that does not start with Esc took more than its byte");
        const uint8_t b = bytes[0];
        const bool as_is = d.count == 1 && d.bytes[0] == b;
        const bool mapped = (d.count == 1 && (d.bytes[0] == 8 || d.bytes[0] == 13)) ||
                            (b == 0 && d.count == 2 && d.bytes[1] == 3);
        check(as_is || mapped, "a lone byte became a key other than itself");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    decoder_setup setup;
    setup.erase_char = data[0];
    setup.linux_console = (data[1] & 1) != 0;
    setup.console_modifiers = (data[1] >> 1) & 7;
    if ((data[1] & 16) != 0) setup.terminfo_keys = &terminfo_keys;
    const bool more_may_follow = (data[1] & 32) != 0;
    const uint8_t* bytes = data + 2;
    int left = static_cast<int>(size - 2);
    while (left > 0) {
        const decoded_key d = decode_key(bytes, left, setup, more_may_follow);
        check_key(d, bytes, left, more_may_follow);
        if (d.status == decode_status::need_more) break;
        // The key is decided by the bytes taken: with nothing after them
        // the same key comes out.
        const decoded_key alone = decode_key(bytes, d.length, setup, false);
        check(same(alone, d), "the key depends on bytes after the ones it took");
        bytes += d.length;
        left -= d.length;
    }
    return 0;
}
