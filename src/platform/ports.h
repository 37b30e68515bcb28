// The printer ports: LPT1-LPT3 and COM1-COM2 as device paths, the status
// the printer or serial line reports, and the non-blocking descriptor that
// background printing writes to. A port may be pointed at a USB printer, a
// plain file or a FIFO; those have no status and count as ready.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum class port_kind : int8_t { parallel, serial };

// The device of LPT<number+1> or COM<number+1>: /dev/lp0-2 and
// /dev/ttyS0-1, unless QUARN_LPT1 .. QUARN_COM2 name another.
std::string port_path(port_kind kind, int number);

// The status byte of a parallel printer, with the bits of the PC printer
// service: 80h not busy, 20h out of paper. A port that cannot be opened
// reads as busy (0); a plain file, a FIFO or a device without a status
// reads as ready with paper (80h).
uint8_t parallel_port_status(const std::string& path);
// A USB printer's status byte (20h paper empty, 10h selected, 08h no
// error) in the bits of the PC printer service: not busy when selected
// without error.
uint8_t usb_printer_status_as_pc(uint8_t status);

// Sets up a serial line from the PC serial parameter byte (speed x 32 +
// parity x 8 + stop x 4 + length) and says whether it is there with its
// transmitter empty. False when it cannot be opened or set up. A plain
// file or a FIFO is ready.
bool serial_port_ready(const std::string& path, uint8_t parameters);

// The descriptor background printing writes to, opened without blocking.
// A serial line is set up from `parameters` first. A FIFO that nobody
// reads yet cannot be opened (ENXIO): the caller tries again later.
// Returns -1 with `error_number` set on failure.
int open_port_output(const std::string& path, port_kind kind, uint8_t parameters,
                     int& error_number);

// Writes what the port takes now of `size` bytes, without waiting: returns
// the number written (0 when the port is full), or -1 with `error_number`
// set when the port has failed or gone (a FIFO whose reader left gives
// EPIPE, never a signal).
long port_write(int fd, const void* data, size_t size, int& error_number);

void close_port(int fd);
