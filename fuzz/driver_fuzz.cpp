// Printer driver files of any content. The driver holds the file's bytes
// (a short file as far as it goes); every control string converts to at
// most its ten bytes with no NUL in it; and a driver that can be written
// saves as its 410 bytes, which load and save again unchanged.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "data/driver_file.h"
#include "data/fields.h"
#include "data/tables.h"
#include "fuzz_support.h"
#include "print/printer_codes.h"

namespace {

template <typename R> std::string_view bytes_of(const R& r) {
    return {reinterpret_cast<const char*>(&r), sizeof r};
}

void check_code(const std::string& code) {
    check(code.size() <= printer_code_size, "a control string longer than ten bytes");
    check(code.find('\0') == std::string::npos, "a control string with a NUL in it");
}

void check_pitch(const pitch_codes& p) {
    check_code(p.on);
    check_code(p.off);
}

// Drivers are written under the name they hold: the directory is emptied
// after each input, so that it stays small.
void empty_scratch_directory() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        std::filesystem::remove(entry.path(), ignored);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enter_scratch_directory();
    start_working_set();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    write_scratch_file("FUZZ.DRV", input);
    std::memset(&config, 0, sizeof config);
    set_text_field(config.printer_driver, "FUZZ");
    std::memset(&driver, 0, sizeof driver);

    check(read_driver().ok(), "a readable driver file was not loaded");
    const std::string_view image = bytes_of(driver);
    const size_t held = std::min(size, sizeof driver);
    check(image.substr(0, held) == input.substr(0, held) &&
              image.substr(held).find_first_not_of('\0') == std::string_view::npos,
          "the driver is not the file's bytes with zeros after them");

    // The report's codes, with the driver's own pitch names as the options.
    print_options options{};
    std::memcpy(options.title_pitch, driver.title_pitch, sizeof options.title_pitch);
    std::memcpy(options.headings_pitch, driver.headings_pitch, sizeof options.headings_pitch);
    std::memcpy(options.detail_pitch, driver.detail_pitch, sizeof options.detail_pitch);
    const report_codes codes = convert_report_codes(driver, options);
    check_code(codes.initialize);
    check_code(codes.lpi6);
    check_code(codes.lpi8);
    check_pitch(codes.title);
    check_pitch(codes.headings);
    check_pitch(codes.detail);

    const driver_rec loaded = driver;
    const bool written = write_driver().ok();
    const bool nameable = !field_is_empty(driver.driver_name) &&
                          text_field(driver.driver_name).find('/') == std::string::npos;
    if (!nameable) check(!written, "a driver without a usable name was written");
    if (written) {
        std::memcpy(config.printer_driver, driver.driver_name, sizeof config.printer_driver);
        std::memset(&driver, 0, sizeof driver);
        check(read_driver().ok(), "a written driver could not be read back");
        check(bytes_of(driver) == bytes_of(loaded), "a saved driver does not load as it was");
        check(write_driver().ok(), "a driver read back could not be written again");
    }
    empty_scratch_directory();
    return 0;
}
