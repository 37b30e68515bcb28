// In-process screen tests: QUARN runs in the test process with a scripted
// keyboard and a frozen clock, in a fresh working directory that holds a
// test QUARN.CFG. A test starts the program, types keys, and reads what a
// person would see: video_memory's characters and attributes, the cursor,
// screen_id, and the files written.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "data/records.h"

// A key for keys(): an ordinary character, or an extended key by scan code.
struct key {
    uint8_t code;
    bool extended;
    key(char c) : code(static_cast<uint8_t>(c)), extended(false) {} // NOLINT: implicit by design
    static key ext(uint8_t scan_code) { return key(scan_code, true); }

  private:
    key(uint8_t c, bool e) : code(c), extended(e) {}
};

class screen_test : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The configuration the tests start with: Monday-Friday, 8.00 hours, the
    // test palette (harness/test_palette.h), all outline fields off except
    // the labels and descriptions.
    static config_image test_config();
    // The attribute role r is drawn with under test_config() (and inverse).
    static uint8_t role_attribute(int role, bool inverse = false);

    void write_config(const config_image& image);
    void write_file(const std::string& name, const std::string& bytes);
    std::string read_file(const std::string& name) const;

    // Runs start-up as the entry point does, with an optional argument.
    void start(const char* task_file_argument = nullptr);

    // Starts the program again in the same directory after it quit (or to
    // leave whatever it shows): every layer back to its start-up state, the
    // files as they are.
    void restart(const char* task_file_argument = nullptr);

    // Types keys and runs the main loop until they are all handled.
    void keys(std::initializer_list<key> sequence);
    void type(const std::string& characters);
    // One idle pass of the main loop (clock, key-state words).
    void idle();
    // Moves the outline's highlight to `line` with Down and Up.
    void go_to_line(int line);

    // What the screen shows.
    std::string row(int r) const; // 80 code page 437 bytes
    std::string text(int r, int c, int length) const;
    uint8_t attr(int r, int c) const;
    bool screen_contains(const std::string& text) const;
    // The screen as 25 rows between edge markers, for failure messages.
    std::string dump() const;

    bool quit() const { return quit_; }
    const std::string& dir() const { return dir_; }

  private:
    std::string dir_;
    std::string previous_dir_;
    bool quit_ = false;
};

// Resets every global of the program to its start-up value and frees the
// tables, so that tests in one process do not see each other's state.
void reset_program_for_test();
