// The window stack and the return-state stack.
#include "screen/windows.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/display.h"
#include "platform/memory.h"
#include "platform/terminal.h"
#include "screen/screen_state.h"
#include "screen/video.h"

namespace {

constexpr size_t header_bytes = 4;

std::vector<uint8_t*> window_stack;

struct rectangle {
    int row = 0, column = 0, height = 0, width = 0;
};
rectangle last_popped;

std::vector<int16_t>& return_states = screen_layer.return_states;

// Calls `copy` for every on-screen run of the rectangle's rows with the
// video-memory offset and the offset inside the block's cell area.
template <typename F> void for_each_run(const rectangle& r, F copy) {
    int first = std::max(r.column, 1);
    int last = std::min(r.column + r.width - 1, screen_columns);
    if (first > last) return;
    size_t bytes = static_cast<size_t>(last - first + 1) * 2;
    for (int i = 0; i < r.height; ++i) {
        int row = r.row + i;
        if (row < 1 || row > screen_rows) continue;
        size_t in_block = (static_cast<size_t>(i) * r.width + (first - r.column)) * 2;
        copy(video_offset(row, first), in_block, bytes);
    }
}

// The program cannot go on without the window. It ends with a non-zero
// status: the message says it failed, so the status must not say success.
[[noreturn]] void window_allocation_failed() {
    reset_screen(); // clears the text window and leaves a plain screen
    present();
    close_terminal();
    std::fputs("Error on calloc in function push_window\n", stdout);
    std::fflush(stdout);
    std::exit(window_failure_status);
}

} // namespace

void push_window(int row, int column, int height, int width) {
    rectangle r{row, column, std::max(height, 0), std::max(width, 0)};
    size_t size = static_cast<size_t>(r.height) * r.width * 2 + header_bytes;
    auto* block = static_cast<uint8_t*>(table_calloc(size, 1));
    if (block == nullptr) window_allocation_failed();
    block[0] = static_cast<uint8_t>(r.row);
    block[1] = static_cast<uint8_t>(r.column);
    block[2] = static_cast<uint8_t>(r.height);
    block[3] = static_cast<uint8_t>(r.width);
    uint8_t* cells = block + header_bytes;
    for_each_run(r, [&](size_t screen_at, size_t block_at, size_t bytes) {
        std::memcpy(cells + block_at, video_memory + screen_at, bytes);
    });
    window_stack.push_back(block);
}

void draw_framed_area(int top, int left, int bottom, int right) {
    set_window(top, left, bottom, right);
    clear_window();
    set_window(1, 1, 25, 80);
    draw_box(left, top, right, bottom);
}

void push_framed_window(int top, int left, int bottom, int right) {
    push_window(top, left, bottom - top + 1, right - left + 1);
    draw_framed_area(top, left, bottom, right);
}

void pop_window() {
    if (window_stack.empty()) return;
    uint8_t* block = window_stack.back();
    window_stack.pop_back();
    // The header holds the rectangle as pushed; a row or column outside one
    // byte cannot occur on an 80 x 25 screen, so the bytes give it back.
    rectangle r{static_cast<int8_t>(block[0]), static_cast<int8_t>(block[1]), block[2], block[3]};
    last_popped = r;
    const uint8_t* cells = block + header_bytes;
    for_each_run(r, [&](size_t screen_at, size_t block_at, size_t bytes) {
        std::memcpy(video_memory + screen_at, cells + block_at, bytes);
    });
    table_free(block);
}

void pop_all_windows() {
    while (!window_stack.empty())
        pop_window();
}

void repush_window() {
    push_window(last_popped.row, last_popped.column, last_popped.height, last_popped.width);
}

int window_depth() {
    return static_cast<int>(window_stack.size());
}

const uint8_t* top_window_block() {
    return window_stack.empty() ? nullptr : window_stack.back();
}

void push_return_state(int16_t state) {
    return_states.push_back(state);
}

int16_t pop_return_state() {
    if (return_states.empty()) return 0;
    int16_t state = return_states.back();
    return_states.pop_back();
    return state;
}

int return_state_depth() {
    return static_cast<int>(return_states.size());
}
