#include "platform/keyboard.h"

#include "platform/display.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<int> drain() {
    std::vector<int> out;
    while (key_byte_waiting(0))
        out.push_back(read_key_byte());
    return out;
}

class scripted_keyboard : public ::testing::Test {
  protected:
    void SetUp() override { use_scripted_keyboard(true); }
    void TearDown() override { use_scripted_keyboard(false); }
};

TEST_F(scripted_keyboard, empty_queue_answers_at_once) {
    EXPECT_FALSE(key_byte_waiting(10000)); // would block for 10 s if it waited
    EXPECT_EQ(read_key_byte(), 0);
    present(); // no terminal: nothing happens
}

TEST_F(scripted_keyboard, key_bytes_and_terminal_bytes_arrive_in_order) {
    const uint8_t f2[] = {0, scan::f2};
    push_key_bytes(f2, 2);
    std::string typed = "a\x1b[1;5H\r\x1b";
    push_terminal_bytes(typed.data(), static_cast<int>(typed.size()));
    EXPECT_EQ(scripted_keys_left(), 7);
    EXPECT_EQ(drain(), (std::vector<int>{0, scan::f2, 'a', 0, scan::ctrl_home, 13, 27}));
    EXPECT_EQ(scripted_keys_left(), 0);
}

TEST_F(scripted_keyboard, ins_toggles_the_insert_bit_and_delivers_nothing) {
    EXPECT_EQ(keyboard_shift_state() & 0x80, 0);
    push_terminal_bytes("\x1b[2~", 4);
    EXPECT_FALSE(key_byte_waiting(0));
    EXPECT_EQ(keyboard_shift_state() & 0x80, 0x80);
    push_terminal_bytes("\x1b[2~x", 5);
    EXPECT_EQ(drain(), (std::vector<int>{'x'}));
    EXPECT_EQ(keyboard_shift_state() & 0x80, 0);
}

TEST_F(scripted_keyboard, lock_states_can_be_set_for_a_test) {
    EXPECT_EQ(keyboard_shift_state(), 0);
    set_shift_state_for_test(0x60);
    EXPECT_EQ(keyboard_shift_state(), 0x60);
    set_shift_state_for_test(0xC0);
    EXPECT_EQ(keyboard_shift_state(), 0xC0);
}

TEST(alt_letters, scan_codes_round_trip_in_either_case) {
    EXPECT_EQ(scan::alt_letter('F'), 0x21);
    EXPECT_EQ(scan::alt_letter('f'), 0x21);
    EXPECT_EQ(scan::alt_letter('A'), 0x1E);
    EXPECT_EQ(scan::alt_letter('P'), 0x19);
    EXPECT_EQ(scan::alt_letter('1'), 0);
    for (char c = 'A'; c <= 'Z'; ++c)
        EXPECT_EQ(scan::letter_of_alt(scan::alt_letter(c)), c);
    EXPECT_EQ(scan::letter_of_alt(scan::f1), 0);
}

} // namespace
