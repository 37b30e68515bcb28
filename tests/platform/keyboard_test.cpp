/*
 * Drives the keyboard layer from two sides: a scripted queue filled with key bytes or terminal
 * bytes, and a pseudo-terminal whose master side plays the user's terminal. Both groups ask
 * key_byte_waiting before they call read_key_byte, so what was typed can be compared as a plain
 * list of numbers, in which an extended key is a 0 followed by its scan code. The switch to
 * scripted input, the shift state and the open terminal belong to the whole program, so the
 * fixtures set them up and undo them around each test.
 */
#include "platform/keyboard.h"

#include "platform/decode.h"
#include "platform/display.h"
#include "platform/terminal.h"
#include "platform/terminal_device.h"

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <mutex>
#include <pty.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace {

// Asks with a zero wait before each read and so does not block. An empty queue reads as 0, the
// same value that starts an extended key, so the question is what tells the end from a key.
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
    // Counts key bytes after decoding, not the bytes pushed: 2 for F2, 1 for the a, 2 for
    // Ctrl-Home, 1 for Return and 1 for Esc make 7, though the terminal string alone has 9.
    EXPECT_EQ(scripted_keys_left(), 7);
    EXPECT_EQ(drain(), (std::vector<int>{0, scan::f2, 'a', 0, scan::ctrl_home, 13, 27}));
    EXPECT_EQ(scripted_keys_left(), 0);
}

TEST_F(scripted_keyboard, ins_toggles_the_insert_bit_and_delivers_nothing) {
    EXPECT_EQ(keyboard_shift_state() & 0x80, 0);
    push_terminal_bytes("\x1b[2~", 4);
    EXPECT_FALSE(key_byte_waiting(0));
    EXPECT_EQ(keyboard_shift_state() & 0x80, 0x80);
    // The second Ins turns the bit off again, and the x behind it in the same push must still come
    // through.
    push_terminal_bytes("\x1b[2~x", 5);
    EXPECT_EQ(drain(), (std::vector<int>{'x'}));
    EXPECT_EQ(keyboard_shift_state() & 0x80, 0);
}

TEST_F(scripted_keyboard, lock_states_can_be_set_for_a_test) {
    EXPECT_EQ(keyboard_shift_state(), 0);
    set_shift_state_for_test(0x60);
    EXPECT_EQ(keyboard_shift_state(), 0x60);
    // The new value replaces the old one: bits merged with the earlier 60h would read E0h.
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
    // A scan code that belongs to no Alt letter gives 0, as a character that is no letter does in
    // the other direction.
    EXPECT_EQ(scan::letter_of_alt(scan::f1), 0);
}

} // namespace

// The keyboard reading a pseudo-terminal: what the terminal sends is written
// into the master side; the screen goes to an in-memory file.
namespace {

class pty_keyboard : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
        termios t{};
        tcgetattr(slave_, &t);
        // Set before the terminal is opened, so that the 7Fh typed later is this line's erase
        // character and arrives as 8.
        t.c_cc[VERASE] = 0x7F;
        tcsetattr(slave_, TCSANOW, &t);
        screen_ = memfd_create("pty_keyboard", 0);
        std::string message;
        ASSERT_TRUE(open_terminal_on("xterm-256color", slave_, screen_, 25, 80, message))
            << message;
    }
    void TearDown() override {
        // Comes first, while the descriptors the terminal was opened on are still open.
        close_terminal();
        close(screen_);
        close(slave_);
        close(master_);
    }
    void type(const std::string& bytes) {
        // ASSERT returns from this helper and not from the test that called it, so after a failed
        // write the test runs on with the failure recorded.
        ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // The next key, waiting as long as needed (the terminal bytes are sent).
    std::vector<int> next_keys(int count) {
        std::vector<int> out;
        // Each wait ends after 5 seconds, so a lost key gives a list that is too short and a
        // failed comparison, not a hang.
        while (static_cast<int>(out.size()) < count && key_byte_waiting(5000))
            out.push_back(read_key_byte());
        return out;
    }

    int master_ = -1, slave_ = -1, screen_ = -1;
};

TEST_F(pty_keyboard, nothing_typed_means_no_key) {
    EXPECT_FALSE(key_byte_waiting(0));
    EXPECT_FALSE(key_byte_waiting(30));
}

TEST_F(pty_keyboard, lone_escape_alt_letter_and_sequences) {
    // The Esc has to be read back before the next bytes are typed; with an f right behind it, it
    // would be Alt-F.
    type("\x1b");
    EXPECT_EQ(next_keys(1), (std::vector<int>{27}));
    // The literal is in two parts because C++ would take the f as one more hex digit of the
    // escape.
    type("\x1b"
         "f");
    EXPECT_EQ(next_keys(2), (std::vector<int>{0, 0x21}));
    type("\x1b[1;5");
    type("H");
    EXPECT_EQ(next_keys(2), (std::vector<int>{0, scan::ctrl_home}));
    type("\x7f\r\x03");
    EXPECT_EQ(next_keys(3), (std::vector<int>{8, 13, 3})); // raw: Ctrl-C is a character
    EXPECT_FALSE(key_byte_waiting(0));
}

// A sequence whose second half arrives 10 ms after the first (a slow line,
// a busy terminal) is still one key: the first half waits for the rest for
// the lone-Esc delay, and is never taken as Esc and loose characters. On a
// loaded machine the sleep may overshoot the delay; such a try proves
// nothing and is made again.
TEST_F(pty_keyboard, a_sequence_split_by_10_ms_is_one_key) {
    const struct {
        const char* first;
        const char* second;
        std::vector<int> key;
    } cases[] = {
        {"\x1b", "[A", {0, scan::up}},
        {"\x1b[", "B", {0, scan::down}},
        {"\x1b[1;", "5H", {0, scan::ctrl_home}},
        {"\x1bO", "P", {0, scan::f1}},
        {"\x1b[6", "~", {0, scan::pgdn}},
    };
    using clock = std::chrono::steady_clock;
    for (const auto& c : cases) {
        // Skips the escape character so that the trace is readable: the second case shows as
        // "[|B".
        SCOPED_TRACE(std::string(c.first + 1) + "|" + c.second);
        bool timely = false;
        for (int attempt = 0; attempt < 10 && !timely; ++attempt) {
            const clock::time_point sent_first = clock::now();
            type(c.first);
            clock::time_point sent_second;
            // The thread holds references to locals of this try, so it is joined before they go
            // out of scope. The join also makes sent_second ready to be read here.
            std::thread later([this, &c, &sent_second] {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                type(c.second);
                sent_second = clock::now();
            });
            std::vector<int> got = next_keys(static_cast<int>(c.key.size()));
            later.join();
            std::vector<int> more;
            // Collects whatever follows the key, such as loose characters of a broken sequence.
            // After a late try it also empties the input for the next one.
            while (key_byte_waiting(60))
                more.push_back(read_key_byte());
            // The first time is taken before the first write and the second after the second
            // write, so the real gap is no longer than the measured one; 5 ms are kept as a
            // margin.
            timely = sent_second - sent_first < std::chrono::milliseconds(lone_escape_ms - 5);
            if (!timely) continue;
            EXPECT_EQ(got, c.key);
            EXPECT_EQ(more, std::vector<int>{}) << "nothing more than the one key";
        }
        EXPECT_TRUE(timely) << "no try sent the second half within the lone-Esc delay";
    }
}

TEST_F(pty_keyboard, ins_toggles_insert_without_a_key) {
    uint8_t before = keyboard_shift_state() & 0x80;
    type("\x1b[2~x");
    EXPECT_EQ(next_keys(1), (std::vector<int>{'x'}));
    EXPECT_EQ(keyboard_shift_state() & 0x80, before ^ 0x80);
}

// Returns from a wait that nothing else would end: the watchdog types a key
// if the wake-up under test never comes, which the test then sees.
class watchdog {
  public:
    explicit watchdog(int master)
        : thread_([this, master] {
              std::unique_lock<std::mutex> lock(mutex_);
              // The condition is tested before the thread sleeps, so a destructor that has already
              // set done_ is noticed even though its notification came too early.
              if (!done_cv_.wait_for(lock, std::chrono::seconds(10), [this] { return done_; })) {
                  ssize_t ignored = write(master, "!", 1);
                  (void)ignored;
              }
          }) {}
    ~watchdog() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        done_cv_.notify_all();
        thread_.join();
    }

  private:
    std::mutex mutex_;
    std::condition_variable done_cv_;
    bool done_ = false;
    // Declared last so that the mutex, the condition variable and the flag exist before the thread
    // that uses them starts.
    std::thread thread_;
};

TEST_F(pty_keyboard, a_writable_extra_descriptor_ends_the_wait) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // The write end of an empty pipe is writable at once, so the wait has a reason to end from the
    // start.
    set_extra_wait_fd(fds[1]);
    bool key;
    {
        // The inner block joins the watchdog before the result is checked, so it cannot type into
        // the terminal after that.
        watchdog dog(master_);
        key = key_byte_waiting(-1);
    }
    // Taken out before the pipe is closed, since the descriptor's number may be given to another
    // file afterwards.
    set_extra_wait_fd(-1);
    EXPECT_FALSE(key) << "woke only through the watchdog's key";
    close(fds[0]);
    close(fds[1]);
}

TEST_F(pty_keyboard, the_ins_key_alone_ends_the_wait) {
    uint8_t before = keyboard_shift_state() & 0x80;
    type("\x1b[2~");
    bool key;
    {
        watchdog dog(master_);
        key = key_byte_waiting(-1);
    }
    EXPECT_FALSE(key) << "woke only through the watchdog's key";
    EXPECT_EQ(keyboard_shift_state() & 0x80, before ^ 0x80);
}

TEST_F(pty_keyboard, a_resize_ends_the_wait_and_resizes_the_screen) {
    winsize ws{};
    ws.ws_row = 30;
    ws.ws_col = 100;
    ioctl(master_, TIOCSWINSZ, &ws);
    // The kernel signals a resize to the terminal's foreground process group, and nothing here
    // makes this process part of it, so the signal is raised by hand. It comes after the new size
    // is set and before the wait begins, so the resize has to be remembered until then.
    raise(SIGWINCH);
    bool key;
    {
        watchdog dog(master_);
        key = key_byte_waiting(-1);
    }
    EXPECT_FALSE(key) << "woke only through the watchdog's key";
    EXPECT_EQ(COLS, 100);
    EXPECT_EQ(LINES, 30);
}

} // namespace
