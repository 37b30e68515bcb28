#include "platform/memory.h"

#include <gtest/gtest.h>

namespace {

TEST(table_calloc, hook_fails_chosen_requests_and_others_are_zeroed) {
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

} // namespace
