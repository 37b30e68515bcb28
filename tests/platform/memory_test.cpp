/*
 * Checks the zeroed blocks of table_calloc: requests made to fail by a hook, contents, alignment,
 * the count of blocks not yet freed, and a size that overflows. The hook and the count outlive a
 * single test, so the hook is removed and the blocks are freed again.
 */
#include "platform/memory.h"

#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>

namespace {

TEST(table_calloc, hook_fails_chosen_requests_and_others_are_zeroed) {
    // Both numbers must match, so the request for 475 records of the same size still succeeds.
    set_allocation_failure_hook(
        [](size_t count, size_t size) { return count == 500 && size == 196; });
    EXPECT_EQ(table_calloc(500, 196), nullptr);
    auto* block = static_cast<unsigned char*>(table_calloc(475, 196));
    ASSERT_NE(block, nullptr);
    for (size_t i = 0; i < 475 * 196; ++i)
        ASSERT_EQ(block[i], 0) << "byte " << i;
    table_free(block);
    set_allocation_failure_hook(nullptr);
    void* again = table_calloc(500, 196);
    EXPECT_NE(again, nullptr);
    table_free(again);
}

// Small blocks come from the heap and large ones from pages of their own;
// either kind is zeroed, usable to its last byte and counted until freed.
TEST(table_calloc, blocks_either_side_of_a_page_are_zeroed_usable_and_counted) {
    const long before = table_blocks_outstanding();
    for (size_t bytes : {size_t{1}, size_t{4000}, size_t{4080}, size_t{4081}, size_t{4096},
                         size_t{98000}}) {
        auto* block = static_cast<unsigned char*>(table_calloc(bytes, 1));
        ASSERT_NE(block, nullptr) << bytes;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(std::max_align_t), 0u) << bytes;
        EXPECT_EQ(block[0], 0) << bytes;
        EXPECT_EQ(block[bytes - 1], 0) << bytes;
        // Marks both ends after the zero check, so a later block that reuses this memory shows
        // them unless it is cleared again.
        block[0] = 0xAA;
        block[bytes - 1] = 0x55;
        EXPECT_EQ(table_blocks_outstanding(), before + 1);
        table_free(block);
        EXPECT_EQ(table_blocks_outstanding(), before);
    }
    // The product does not fit in size_t; a wrapped size must not be allocated, nor the failure
    // counted.
    EXPECT_EQ(table_calloc(SIZE_MAX / 2, 4), nullptr);
    EXPECT_EQ(table_blocks_outstanding(), before);
}

} // namespace
