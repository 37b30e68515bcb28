#include "platform/ports.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <linux/lp.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr const char* parallel_names[] = {"QUARN_LPT1", "QUARN_LPT2", "QUARN_LPT3"};
constexpr const char* parallel_devices[] = {"/dev/lp0", "/dev/lp1", "/dev/lp2"};
constexpr const char* serial_names[] = {"QUARN_COM1", "QUARN_COM2"};
constexpr const char* serial_devices[] = {"/dev/ttyS0", "/dev/ttyS1"};

constexpr uint8_t status_not_busy = 0x80;

int open_retrying(const char* path, int flags) {
    int fd;
    do
        fd = ::open(path, flags);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// A plain file or a FIFO stands in for a printer and has no status.
bool has_no_status(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode));
}

speed_t speed_of(int index) {
    constexpr speed_t speeds[8] = {B110, B150, B300, B600, B1200, B2400, B4800, B9600};
    return speeds[index & 7];
}

// The serial parameter byte as a line setting: speed in bits 7-5, parity
// in bits 4-3 (0 none, 1 odd, 3 even; 2 is none too), two stop bits when
// bit 2 is set, and 5 to 8 data bits from bits 1-0.
bool set_up_serial(int fd, uint8_t parameters) {
    termios t{};
    if (::tcgetattr(fd, &t) != 0) return false;
    ::cfmakeraw(&t);
    const speed_t speed = speed_of(parameters >> 5);
    if (::cfsetispeed(&t, speed) != 0 || ::cfsetospeed(&t, speed) != 0) return false;
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB);
    constexpr tcflag_t sizes[4] = {CS5, CS6, CS7, CS8};
    t.c_cflag |= sizes[parameters & 3];
    const int parity = (parameters >> 3) & 3;
    if (parity == 1) t.c_cflag |= PARENB | PARODD;
    if (parity == 3) t.c_cflag |= PARENB;
    if (parameters & 4) t.c_cflag |= CSTOPB;
    t.c_cflag |= CLOCAL | CREAD;
    return ::tcsetattr(fd, TCSANOW, &t) == 0;
}

} // namespace

std::string port_path(port_kind kind, int number) {
    const bool parallel = kind == port_kind::parallel;
    const int count = parallel ? 3 : 2;
    if (number < 0 || number >= count) number = 0;
    const char* set = std::getenv(parallel ? parallel_names[number] : serial_names[number]);
    if (set != nullptr && set[0] != '\0') return set;
    return parallel ? parallel_devices[number] : serial_devices[number];
}

uint8_t usb_printer_status_as_pc(uint8_t status) {
    constexpr uint8_t paper_empty = 0x20, selected = 0x10, not_error = 0x08;
    uint8_t pc = status & paper_empty;
    if ((status & (selected | not_error)) == (selected | not_error)) pc |= status_not_busy;
    return pc;
}

uint8_t parallel_port_status(const std::string& path) {
    if (has_no_status(path)) return status_not_busy;
    int fd = open_retrying(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return 0;
    // The parallel port driver answers with the printer's status register,
    // the bits of the PC service; the USB printer driver with the USB
    // printer class's byte, which says the same in other bits. Any other
    // device has no status to ask for.
    constexpr unsigned parallel_major = 6, usb_printer_major = 180;
    struct stat st{};
    uint8_t result = status_not_busy;
    int status = 0;
    if (::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) &&
        (major(st.st_rdev) == parallel_major || major(st.st_rdev) == usb_printer_major) &&
        ::ioctl(fd, LPGETSTATUS, &status) == 0) {
        result = major(st.st_rdev) == parallel_major
                     ? static_cast<uint8_t>(status)
                     : usb_printer_status_as_pc(static_cast<uint8_t>(status));
    }
    ::close(fd);
    return result;
}

bool serial_port_ready(const std::string& path, uint8_t parameters) {
    if (has_no_status(path)) return true;
    int fd = open_retrying(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ready = set_up_serial(fd, parameters);
    unsigned int line_status = 0;
    if (ready && ::ioctl(fd, TIOCSERGETLSR, &line_status) == 0)
        ready = (line_status & TIOCSER_TEMT) != 0;
    ::close(fd);
    return ready;
}

int open_port_output(const std::string& path, port_kind kind, uint8_t parameters,
                     int& error_number) {
    // Appending, so that a plain file standing in for the printer keeps
    // every job, as paper would.
    int fd = open_retrying(path.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error_number = errno;
        return -1;
    }
    if (kind == port_kind::serial && !has_no_status(path) && !set_up_serial(fd, parameters) &&
        errno != ENOTTY) {
        error_number = errno;
        ::close(fd);
        return -1;
    }
    return fd;
}

long port_write(int fd, const void* data, size_t size, int& error_number) {
    // SIGPIPE is held back for the write, so that a reader that has gone
    // shows as EPIPE rather than ending the program; a signal this write
    // raised is taken off again.
    sigset_t pipe_only, previous;
    sigemptyset(&pipe_only);
    sigaddset(&pipe_only, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_only, &previous);
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    const bool was_pending = sigismember(&pending, SIGPIPE) == 1;
    ssize_t n;
    do
        n = ::write(fd, data, size);
    while (n < 0 && errno == EINTR);
    const int saved = errno;
    if (n < 0 && saved == EPIPE && !was_pending) {
        const timespec none{0, 0};
        while (sigtimedwait(&pipe_only, nullptr, &none) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (n >= 0) return static_cast<long>(n);
    if (saved == EAGAIN || saved == EWOULDBLOCK) return 0;
    error_number = saved;
    return -1;
}

void close_port(int fd) {
    if (fd >= 0) ::close(fd);
}
