#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// A label's 10 bytes as two words, compared at once.
struct label_words {
    uint64_t head;
    uint16_t tail;
    bool operator==(const label_words&) const = default;
};

inline label_words words_of(const char* ten_bytes) {
    label_words w;
    std::memcpy(&w.head, ten_bytes, 8);
    std::memcpy(&w.tail, ten_bytes + 8, 2);
    return w;
}

// The 10 bytes of a label read as two words and mixed by one
// multiplication; a table whose size is a power of two takes its index from
// the low bits of the result (bits 32 and up of the product).
inline size_t label_hash(const char* ten_bytes) {
    const label_words w = words_of(ten_bytes);
    const uint64_t mixed =
        (w.head ^ (static_cast<uint64_t>(w.tail) << 23) ^ (w.head >> 29)) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(mixed >> 32);
}
