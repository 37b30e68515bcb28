/*
 * Moves a printer driver between its file and the shared driver record as raw bytes, so a change
 * to the layout of driver_rec changes the file format too. Reading takes the file's name from the
 * configuration, writing from the record's own driver_name, and both pass it through
 * driver_file_name.
 */
#include "data/driver_file.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "data/fields.h"
#include "data/tables.h"
#include "platform/files.h"

namespace {

// "<name>.DRV" for a driver name, or "" when the name is empty or would
// leave the current directory.
std::string driver_file_name(std::span<const char> name) {
    std::string base = text_field(name);
    if (base.empty() || base.find('/') != std::string::npos) return "";
    return base + ".DRV";
}

} // namespace

void list_drivers() {
    // Cleared before the directory is read, so a failed listing leaves no names from an earlier
    // one.
    std::memset(file_list, 0, sizeof file_list);
    file_list_count = 0;
    std::vector<std::string> names;
    int error_number = 0;
    if (list_directory("", "DRV", names, error_number) != file_ok) return;
    for (const std::string& name : names) {
        if (file_list_count >= file_list_capacity) break;
        // A name that fills all 8 bytes gets no NUL from strncpy itself.
        std::strncpy(file_list[file_list_count], name.c_str(), 8);
        ++file_list_count;
    }
}

file_outcome read_driver(const std::string& directory) {
    if (field_is_empty(config.printer_driver)) return {};
    std::string name = driver_file_name(config.printer_driver);
    if (name.empty()) return {file_status::refused};
    std::string bytes;
    int error_number = 0;
    if (read_file(directory + name, bytes, sizeof(driver_rec), error_number) != file_ok)
        return {file_status::failed, nullptr, error_number};
    // The length is that of the bytes read, so the limit given to read_file must stay at the size
    // of driver_rec.
    std::memcpy(&driver, bytes.data(), bytes.size());
    return {};
}

file_outcome write_driver() {
    std::string name = driver_file_name(driver.driver_name);
    if (name.empty()) return {file_status::refused, "Printer driver needs a name without a /"};
    int error_number = 0;
    if (write_file_safely(name, &driver, sizeof driver, error_number) != file_ok)
        return {file_status::failed, "Error writing printer driver file", error_number};
    return {};
}

print_options print_options_of(const driver_rec& drv) {
    print_options options{};
    // Lengths are the destination's, so each source field must be at least as wide.
    std::memcpy(options.out_device, drv.out_device, sizeof options.out_device);
    std::memcpy(options.port, drv.port, sizeof options.port);
    std::memcpy(options.out_name, drv.out_name, sizeof options.out_name);
    std::memcpy(options.lines_per_page, drv.lines_per_page, sizeof options.lines_per_page);
    // The margins to the pitches lie in the same order in both records.
    constexpr std::size_t rest =
        offsetof(driver_rec, code_initialize) - offsetof(driver_rec, left_margin);
    // This compares lengths only: two fields swapped in one record would still pass, so reorder
    // both records together.
    static_assert(rest == sizeof(print_options) - offsetof(print_options, left_margin));
    std::memcpy(reinterpret_cast<char*>(&options) + offsetof(print_options, left_margin),
                reinterpret_cast<const char*>(&drv) + offsetof(driver_rec, left_margin), rest);
    return options;
}
