#include "platform/memory.h"

#include <cstdlib>

namespace {
std::function<bool(size_t, size_t)> failure_hook;
long outstanding = 0;
} // namespace

void* table_calloc(size_t count, size_t size) {
    if (failure_hook && failure_hook(count, size)) return nullptr;
    void* block = calloc(count, size);
    if (block != nullptr) ++outstanding;
    return block;
}

void table_free(void* block) {
    if (block != nullptr) --outstanding;
    free(block);
}

long table_blocks_outstanding() {
    return outstanding;
}

void set_allocation_failure_hook(std::function<bool(size_t count, size_t size)> hook) {
    failure_hook = std::move(hook);
}
