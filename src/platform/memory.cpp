#include "platform/memory.h"

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace {

std::function<bool(size_t, size_t)> failure_hook;
long outstanding = 0;

// Every block starts with this header; the caller's bytes follow it.
// `mapped` is the length of the block's own mapping, 0 for a heap block.
struct alignas(std::max_align_t) block_header {
    size_t mapped;
};

// A block larger than this gets pages of its own, which the system hands
// out zeroed and only makes resident as they are first written: a table at
// full capacity costs nothing until records are put in it. (calloc carves a
// block that size out of the heap and clears it all, every page of it made
// resident at once.) The sanitizer build keeps every block on the heap, where
// an access past its end is caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr size_t own_pages_from = SIZE_MAX;
#else
constexpr size_t own_pages_from = 4096;
#endif

void* mapped_block(size_t total) {
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const size_t length = (total + page - 1) / page * page;
    void* pages = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) return nullptr;
    static_cast<block_header*>(pages)->mapped = length;
    return pages;
}

} // namespace

void* table_calloc(size_t count, size_t size) {
    if (failure_hook && failure_hook(count, size)) return nullptr;
    if (size != 0 && count > (SIZE_MAX - sizeof(block_header)) / size) return nullptr;
    const size_t total = sizeof(block_header) + count * size;
    void* block = nullptr;
    if (total > own_pages_from) {
        block = mapped_block(total);
    } else {
        block = calloc(1, total);
        if (block != nullptr) static_cast<block_header*>(block)->mapped = 0;
    }
    if (block == nullptr) return nullptr;
    ++outstanding;
    return static_cast<block_header*>(block) + 1;
}

void table_free(void* block) {
    if (block == nullptr) return;
    --outstanding;
    block_header* header = static_cast<block_header*>(block) - 1;
    if (header->mapped != 0)
        munmap(header, header->mapped);
    else
        free(header);
}

long table_blocks_outstanding() {
    return outstanding;
}

void set_allocation_failure_hook(std::function<bool(size_t count, size_t size)> hook) {
    failure_hook = std::move(hook);
}
