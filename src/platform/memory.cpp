#include "platform/memory.h"

#include <cstdlib>

namespace {
std::function<bool(size_t, size_t)> failure_hook;
}

void* table_calloc(size_t count, size_t size) {
    if (failure_hook && failure_hook(count, size)) return nullptr;
    return calloc(count, size);
}

void table_free(void* block) {
    free(block);
}

void set_allocation_failure_hook(std::function<bool(size_t count, size_t size)> hook) {
    failure_hook = std::move(hook);
}
