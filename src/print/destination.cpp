#include "print/destination.h"

#include <cstdint>
#include <cstring>

#include "data/tables.h"
#include "platform/ports.h"
#include "print/spool.h"

namespace {

constexpr const char* device_names[] = {"Printer", "Screen", "Print File", "ASCII Data"};
constexpr const char* port_names[] = {"LPT1", "LPT2", "LPT3", "COM1", "COM2"};

constexpr uint8_t not_busy = 0x80;
constexpr uint8_t out_of_paper = 0x20;

// The file name field up to its first NUL or blank, with the extension.
std::string named_file(const char (&field)[8], const char* extension) {
    std::string name;
    for (char c : field) {
        if (c == '\0' || c == ' ') break;
        name += c;
    }
    return name + extension;
}

// The index of `text` among `names`, compared over `width` characters (or
// over each name's own length when width is 0); -1 when none matches.
template <size_t N>
int find_name(const char* text, const char* const (&names)[N], size_t width = 0) {
    for (size_t k = 0; k < N; ++k) {
        const size_t length = width != 0 ? width : std::strlen(names[k]);
        if (std::strncmp(text, names[k], length) == 0) return static_cast<int>(k);
    }
    return -1;
}

// The position of the driver's 4-character speed among the speeds of the
// serial service; anything else is 9600 (7).
int speed_index(const char (&speed)[4]) {
    constexpr const char* speeds[] = {" 110", " 150", " 300", " 600", "1200", "2400", "4800"};
    for (int k = 0; k < 7; ++k)
        if (std::memcmp(speed, speeds[k], 4) == 0) return k;
    return 7;
}

file_outcome failed(const char* message, int error_number) {
    return {file_status::failed, message, error_number};
}

} // namespace

destination choose_destination(const print_options& options) {
    // The device field is compared over each name's length, in this order,
    // as the choice table offers them.
    char device[sizeof options.out_device + 1]{};
    std::memcpy(device, options.out_device, sizeof options.out_device);
    destination d;
    const int kind = find_name(device, device_names);
    if (kind < 0) return d;
    d.known = true;
    d.device = static_cast<report_device>(kind);
    switch (d.device) {
    case report_device::printer: {
        char port[sizeof options.port + 1]{};
        std::memcpy(port, options.port, sizeof options.port);
        const int p = find_name(port, port_names, 4);
        if (p >= 0) {
            d.port_named = true;
            printer_device = static_cast<int16_t>(p < 3 ? 0 : 1);
            printer_port = static_cast<int16_t>(p < 3 ? p : p - 3);
        }
        d.file_name = print_buffer_name;
        break;
    }
    case report_device::screen: d.file_name = print_buffer_name; break;
    case report_device::print_file: d.file_name = named_file(options.out_name, ".PRN"); break;
    case report_device::ascii_data: d.file_name = named_file(options.out_name, ".ASC"); break;
    }
    return d;
}

uint8_t serial_parameter_byte(const driver_rec& d) {
    int parity = 0;
    if (d.char_format[2] == 'O') parity = 1;
    if (d.char_format[2] == 'E') parity = 3;
    const int stop = d.char_format[4] == '2' ? 1 : 0;
    int length = 0;
    if (d.char_format[0] == '7') length = 2;
    if (d.char_format[0] == '8') length = 3;
    return static_cast<uint8_t>(speed_index(d.speed) * 32 + parity * 8 + stop * 4 + length);
}

std::vector<const char*> check_printer_status() {
    std::vector<const char*> messages;
    if (printer_device == 0) {
        const uint8_t status = parallel_port_status(port_path(port_kind::parallel, printer_port));
        if ((status & not_busy) == 0) messages.push_back("Printer is unavailable");
        if ((status & out_of_paper) != 0) messages.push_back("Printer is out of paper");
    } else if (!serial_port_ready(port_path(port_kind::serial, printer_port),
                                  serial_parameter_byte(driver))) {
        messages.push_back("COM port is unavailable");
    }
    return messages;
}

report_file::~report_file() {
    if (open) abandon_safe_write(handle);
}

file_outcome open_report_file(const std::string& name, report_file& file) {
    int error_number = 0;
    if (begin_safe_write(file.handle, name, error_number) != file_ok)
        return failed("Error opening print file", error_number);
    file.open = true;
    return {};
}

file_outcome finish_report_file(report_file& file, const std::string& bytes) {
    int error_number = 0;
    file_result r = safe_write_bytes(file.handle, bytes.data(), bytes.size(), error_number);
    if (r == file_ok) r = finish_safe_write(file.handle, error_number);
    // A failed step has already taken its temporary file away and left the
    // old file as it was.
    file.open = false;
    if (r != file_ok) return failed("Error writing print file", error_number);
    return {};
}

file_outcome read_print_buffer(std::string& bytes) {
    int error_number = 0;
    if (read_file(print_buffer_name, bytes, SIZE_MAX, error_number) != file_ok)
        return failed("Error reading print file", error_number);
    return {};
}
