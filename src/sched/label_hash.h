#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// The 10 bytes of a label read as two words and mixed by one
// multiplication; a table whose size is a power of two takes its index from
// the low bits of the result (bits 32 and up of the product).
inline size_t label_hash(const char* ten_bytes) {
    uint64_t head;
    uint16_t tail;
    std::memcpy(&head, ten_bytes, 8);
    std::memcpy(&tail, ten_bytes + 8, 2);
    const uint64_t mixed =
        (head ^ (static_cast<uint64_t>(tail) << 23) ^ (head >> 29)) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(mixed >> 32);
}
