#include "print/spool.h"

#include <string>
#include <vector>

#include "data/tables.h"
#include "platform/files.h"
#include "platform/ports.h"
#include "print/destination.h"

print_state print_layer;

int16_t& spool_active = print_layer.spool_active;
int16_t& printer_device = print_layer.printer_device;
int16_t& printer_port = print_layer.printer_port;
int16_t& report_kind = print_layer.report_kind;
int16_t& report_resource = print_layer.report_resource;
int16_t& report_project = print_layer.report_project;

namespace {

// The print buffer is read in blocks of this size, and one pass hands the
// port at most a few of them, so that a port that never fills (a plain
// file) still leaves the keyboard looked at often.
constexpr size_t block_size = 64 * 1024;
constexpr size_t most_per_pass = 4 * block_size;
// How often a port that could not be opened is tried again.
constexpr int retry_ms = 100;

struct print_job {
    file_reader buffer;
    bool buffer_ended = false;
    std::string port;
    port_kind kind = port_kind::parallel;
    uint8_t parameters = 0;
    int fd = -1;
    bool port_full = false;
    // Read from the buffer but not yet taken by the port.
    std::vector<char> pending;
    size_t pending_at = 0;
};
print_job job;

void end_job() {
    close_port(job.fd);
    job.fd = -1;
    close_reading(job.buffer);
    job.buffer_ended = false;
    job.port_full = false;
    job.pending.clear();
    job.pending_at = 0;
    spool_active = 0;
}

// Refills the pending block from the buffer when it has all gone out.
file_outcome refill() {
    if (job.pending_at < job.pending.size() || job.buffer_ended) return {};
    job.pending.resize(block_size);
    job.pending_at = 0;
    size_t got = 0;
    int error_number = 0;
    if (read_from(job.buffer, job.pending.data(), block_size, got, error_number) != file_ok) {
        end_job();
        return {file_status::failed, "Error reading print file", error_number};
    }
    job.pending.resize(got);
    if (got < block_size) job.buffer_ended = true;
    return {};
}

bool open_port() {
    if (job.fd >= 0) return true;
    int error_number = 0;
    job.fd = open_port_output(job.port, job.kind, job.parameters, error_number);
    return job.fd >= 0;
}

} // namespace

file_outcome start_print_job() {
    cancel_print_job();
    int error_number = 0;
    if (open_for_reading(print_buffer_name, job.buffer, error_number) != file_ok)
        return {file_status::failed, "Error opening print file", error_number};
    job.kind = printer_device == 0 ? port_kind::parallel : port_kind::serial;
    job.port = port_path(job.kind, printer_port);
    job.parameters = serial_parameter_byte(driver);
    spool_active = -1;
    return {};
}

file_outcome spool_step() {
    if (spool_active != -1) return {};
    if (!open_port()) return {};
    job.port_full = false;
    size_t handed = 0;
    while (handed < most_per_pass) {
        file_outcome read = refill();
        if (!read.ok()) return read;
        if (job.pending_at == job.pending.size()) {
            // Everything has gone out: the job is done.
            end_job();
            return {};
        }
        int error_number = 0;
        const long n = port_write(job.fd, job.pending.data() + job.pending_at,
                                  job.pending.size() - job.pending_at, error_number);
        if (n < 0) {
            // The port failed or its reader went away: what it did not take
            // is kept, and the port is opened afresh on a later pass.
            close_port(job.fd);
            job.fd = -1;
            return {};
        }
        if (n == 0) {
            job.port_full = true;
            return {};
        }
        job.pending_at += static_cast<size_t>(n);
        handed += static_cast<size_t>(n);
    }
    return {};
}

void cancel_print_job() {
    end_job();
}

int spool_wait_ms() {
    if (spool_active != -1) return -1;
    if (job.fd < 0) return retry_ms;
    return job.port_full ? -1 : 0;
}

int spool_wait_fd() {
    return spool_active == -1 && job.port_full ? job.fd : -1;
}
