// The printer ports: their paths, the status of what stands in for a
// printer, and writing to a port without waiting or dying of SIGPIPE.
#include "platform/ports.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "harness/test_dirs.h"

namespace {

TEST(ports, paths_and_their_overrides) {
    // The environment of the test run may already name ports, so the defaults are checked only
    // after these are cleared.
    for (const char* v : {"QUARN_LPT1", "QUARN_LPT2", "QUARN_LPT3", "QUARN_COM1", "QUARN_COM2"})
        ::unsetenv(v);
    EXPECT_EQ(port_path(port_kind::parallel, 0), "/dev/lp0");
    EXPECT_EQ(port_path(port_kind::parallel, 2), "/dev/lp2");
    EXPECT_EQ(port_path(port_kind::serial, 0), "/dev/ttyS0");
    EXPECT_EQ(port_path(port_kind::serial, 1), "/dev/ttyS1");
    ::setenv("QUARN_LPT3", "/dev/usb/lp0", 1);
    ::setenv("QUARN_COM2", "/tmp/com2", 1);
    EXPECT_EQ(port_path(port_kind::parallel, 2), "/dev/usb/lp0");
    EXPECT_EQ(port_path(port_kind::serial, 1), "/tmp/com2");
    EXPECT_EQ(port_path(port_kind::parallel, 0), "/dev/lp0") << "only the port named";
    ::setenv("QUARN_LPT3", "", 1);
    EXPECT_EQ(port_path(port_kind::parallel, 2), "/dev/lp2") << "an empty value is no override";
    ::unsetenv("QUARN_LPT3");
    ::unsetenv("QUARN_COM2");
}

TEST(ports, files_and_fifos_are_ready_and_a_missing_port_is_not) {
    const std::string dir = make_test_dir("ports_status");
    const std::string file = dir + "/port.txt", fifo = dir + "/port.fifo";
    const std::string missing = dir + "/none";
    // One check covers both calls: if open fails it returns -1, and closing -1 fails too.
    ASSERT_EQ(::close(::open(file.c_str(), O_CREAT | O_WRONLY, 0600)), 0);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(parallel_port_status(file), 0x80);
    EXPECT_EQ(parallel_port_status(fifo), 0x80) << "even with nobody reading it";
    EXPECT_EQ(parallel_port_status(missing), 0) << "busy: Printer is unavailable";
    EXPECT_TRUE(serial_port_ready(file, 0xE3));
    EXPECT_TRUE(serial_port_ready(fifo, 0xE3));
    EXPECT_FALSE(serial_port_ready(missing, 0xE3));
    EXPECT_FALSE(serial_port_ready("/dev/null", 0xE3)) << "a device that is no serial line";
}

TEST(ports, a_usb_printer_status_reads_as_the_pc_bits) {
    // Ready needs both 08h (no error) and 10h (selected), and 20h passes through as out of paper:
    // 38h holds all three and gives 80h + 20h = A0h.
    struct {
        uint8_t usb, pc;
    } cases[] = {
        {0x18, 0x80}, // selected, no error: ready
        {0x38, 0xA0}, // and out of paper
        {0x10, 0x00}, // an error: busy
        {0x08, 0x00}, // not selected (off line): busy
        {0x00, 0x00},
    };
    for (const auto& c : cases)
        EXPECT_EQ(usb_printer_status_as_pc(c.usb), c.pc) << int(c.usb);
}

TEST(ports, a_full_port_takes_nothing_and_a_gone_reader_is_epipe) {
    int fds[2];
    // Non-blocking, so that a full pipe answers at once and the loop below can end.
    ASSERT_EQ(::pipe2(fds, O_NONBLOCK), 0);
    std::vector<char> block(1 << 20, 'x');
    int error_number = 0;
    long total = 0, n;
    // A block may be taken in part, so the loop adds up what each call reports and stops at the
    // first 0.
    while ((n = port_write(fds[1], block.data(), block.size(), error_number)) > 0)
        total += n;
    EXPECT_EQ(n, 0) << "full: nothing taken, no error";
    EXPECT_GT(total, 0);
    ::close(fds[0]);
    // Without the guard this write would end the test program.
    EXPECT_EQ(port_write(fds[1], "y", 1, error_number), -1);
    EXPECT_EQ(error_number, EPIPE);
    // A guard that merely blocks SIGPIPE during the write would leave it pending, to strike once
    // it is unblocked. Surviving the write is therefore not enough, and the pending set is looked
    // at too.
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    EXPECT_EQ(sigismember(&pending, SIGPIPE), 0) << "no SIGPIPE is left waiting";
    close_port(fds[1]);
}

TEST(ports, output_to_a_fifo_waits_for_its_reader) {
    const std::string dir = make_test_dir("ports_fifo");
    const std::string fifo = dir + "/port.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    int error_number = 0;
    // Opening a FIFO for writing without blocking fails with ENXIO while nobody has it open for
    // reading, so the caller gets an error instead of a hang.
    EXPECT_EQ(open_port_output(fifo, port_kind::parallel, 0, error_number), -1);
    EXPECT_EQ(error_number, ENXIO);
    // The read side opens at once without a writer when it is non-blocking, so one thread can hold
    // both ends.
    int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // The serial kind with its parameter byte must open the same FIFO, although a FIFO has no line
    // settings.
    int fd = open_port_output(fifo, port_kind::serial, 0xE3, error_number);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(port_write(fd, "abc", 3, error_number), 3);
    // Zeroed and one longer than the read, so the three bytes end as a string.
    char got[4] = {};
    EXPECT_EQ(::read(reader, got, 3), 3);
    EXPECT_STREQ(got, "abc");
    close_port(fd);
    ::close(reader);
}

} // namespace
