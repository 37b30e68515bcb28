// Zero-filled allocation of QUARN's tables and windows, with a seam through
// which tests make chosen allocations fail.
#pragma once

#include <cstddef>
#include <functional>

// A zero-filled block of count x size bytes (nullptr when memory is short or
// the test hook says this request fails). Large blocks get pages of their
// own that become resident only as they are written.
void* table_calloc(size_t count, size_t size);
void table_free(void* block);

// Blocks table_calloc has handed out and table_free has not yet taken back
// (tests: whatever is allocated is also freed).
long table_blocks_outstanding();

// The hook sees each request; returning true makes it fail. Empty = none.
void set_allocation_failure_hook(std::function<bool(size_t count, size_t size)> hook);
