// Choosing a report's destination from the PRINTER OPTIONS, and the serial
// parameter byte made from the driver.
#include "print/destination.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "print/spool.h"

namespace {

// Fills the whole field with the pad and lays the text over its start. Text as long as the field
// leaves no terminator, and longer text is cut at N.
template <size_t N> void put(char (&field)[N], const char* text, char pad = ' ') {
    std::memset(field, pad, N);
    std::memcpy(field, text, std::min(N, std::strlen(text)));
}

// The pad applies to the file name alone; device and port are filled with blanks in every case.
print_options options_for(const char* device, const char* port, const char* name,
                          char pad = ' ') {
    print_options o{};
    put(o.out_device, device);
    put(o.port, port);
    put(o.out_name, name, pad);
    return o;
}

TEST(destination, device_port_and_file_name) {
    struct {
        const char* device;
        const char* port;
        const char* name;
        char pad;
        bool known;
        report_device kind;
        // A print or data file is named after the option's text up to its first blank or zero: "AB
        // CD" gives AB.PRN. Printer and screen use printer.buf whatever the name says.
        const char* file;
        bool port_named;
        // Device 0 is parallel and 1 serial, and the port counts from 0 within its kind, so LPT3
        // is 0, 2 and COM2 is 1, 1.
        int16_t printer_device, printer_port;
    } cases[] = {
        {"Printer", "LPT1", "SALES", ' ', true, report_device::printer, "printer.buf", true, 0, 0},
        {"Printer", "LPT2", "SALES", ' ', true, report_device::printer, "printer.buf", true, 0, 1},
        {"Printer", "LPT3", "", ' ', true, report_device::printer, "printer.buf", true, 0, 2},
        {"Printer", "COM1", "", ' ', true, report_device::printer, "printer.buf", true, 1, 0},
        {"Printer", "COM2", "", ' ', true, report_device::printer, "printer.buf", true, 1, 1},
        // An unknown port changes neither and makes no check.
        {"Printer", "PRN ", "", ' ', true, report_device::printer, "printer.buf", false, 7, 7},
        {"Screen", "LPT2", "SALES", ' ', true, report_device::screen, "printer.buf", false, 7, 7},
        {"Print File", "LPT2", "SALES", ' ', true, report_device::print_file, "SALES.PRN", false,
         7, 7},
        {"Print File", "LPT1", "SALES", '\0', true, report_device::print_file, "SALES.PRN", false,
         7, 7},
        {"Print File", "LPT1", "AB CD", ' ', true, report_device::print_file, "AB.PRN", false, 7,
         7},
        {"Print File", "LPT1", "LONGNAME", ' ', true, report_device::print_file, "LONGNAME.PRN",
         false, 7, 7},
        {"ASCII Data", "LPT1", "SALES", ' ', true, report_device::ascii_data, "SALES.ASC", false,
         7, 7},
        {"Plotter", "LPT1", "SALES", ' ', false, report_device::printer, "", false, 7, 7},
        {"printer", "LPT1", "SALES", ' ', false, report_device::printer, "", false, 7, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " " + c.port + " " + c.name);
        // 7 is a value that no named port gives, so a row that expects 7, 7 shows that both were
        // left alone.
        printer_device = 7;
        printer_port = 7;
        const destination d = choose_destination(options_for(c.device, c.port, c.name, c.pad));
        EXPECT_EQ(d.known, c.known);
        // For an unknown device the other columns are mere fillers and are not compared.
        if (!c.known) continue;
        EXPECT_EQ(d.device, c.kind);
        EXPECT_EQ(d.file_name, c.file);
        EXPECT_EQ(d.port_named, c.port_named);
        EXPECT_EQ(printer_device, c.printer_device);
        EXPECT_EQ(printer_port, c.printer_port);
    }
    // The print state is shared, so it goes back to its defaults for the tests that follow.
    print_layer = print_state{};
}

TEST(destination, serial_parameter_byte_from_the_driver) {
    struct {
        const char* speed;
        const char* format;
        // The sum of four parts: the speed's place in its list times 32, parity (N 0, O 8, E 24),
        // stop bits (1 is 0, 2 is 4) and length (7 is 2, 8 is 3).
        int byte;
    } cases[] = {
        {"9600", "8-N-1", 0xE3}, // 7 x 32 + 0 + 0 + 3
        {" 110", "7-E-2", 0x1E}, // 0 + 3 x 8 + 4 + 2
        {"1200", "8-O-1", 0x8B}, // 4 x 32 + 8 + 0 + 3
        {"4800", "7-N-2", 0xC6}, // 6 x 32 + 0 + 4 + 2
        {"19K ", "8-N-1", 0xE3}, // an unknown speed is 9600
        {" 300", "X-X-X", 0x40}, // unknown parts are 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.speed) + " " + c.format);
        driver_rec d{};
        // Both texts fill their copied length without a terminator, which is why the short speeds
        // carry a leading blank.
        std::memcpy(d.speed, c.speed, 4);
        std::memcpy(d.char_format, c.format, 5);
        EXPECT_EQ(serial_parameter_byte(d), c.byte);
    }
}

} // namespace
