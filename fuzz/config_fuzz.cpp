// QUARN.CFG of any content. The image holds the file's bytes (a short file
// as far as it goes, the rest as at start-up), the open file gets its
// default calendar, the configured driver is loaded when its file is
// there and left alone when it is not; the working calendar builds from
// it; and the configuration saves back as its 940 bytes, which load and
// save again unchanged.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "data/config_file.h"
#include "data/tables.h"
#include "fuzz_support.h"
#include "sched/calendar.h"

namespace {

template <typename R> std::string_view bytes_of(const R& r) {
    return {reinterpret_cast<const char*>(&r), sizeof r};
}

driver_rec patterned_driver() {
    driver_rec d;
    auto* p = reinterpret_cast<unsigned char*>(&d);
    for (size_t i = 0; i < sizeof d; ++i)
        p[i] = static_cast<unsigned char>('A' + i % 26);
    return d;
}

const driver_rec driver_on_disk = patterned_driver();

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enter_scratch_directory();
    start_working_set();
    // The one driver file there is: a configuration naming FUZZ loads it.
    write_scratch_file("FUZZ.DRV", bytes_of(driver_on_disk));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    write_scratch_file(configuration_file_name, input);
    config = config_image{};
    std::memset(&driver, 0, sizeof driver);
    file_changed = -1;

    check(load_configuration().ok(), "a readable QUARN.CFG was not loaded");
    const std::string_view image = bytes_of(config);
    const size_t held = std::min(size, sizeof config);
    check(image.substr(0, held) == input.substr(0, held) &&
              image.substr(held).find_first_not_of('\0') == std::string_view::npos,
          "the configuration is not the file's bytes with start-up zeros after them");
    check(std::memcmp(&file_settings, &config.default_settings, sizeof file_settings) == 0,
          "the open file did not get the default calendar");
    check(file_changed == 0, "loading the configuration left the file changed");
    const bool names_fuzz = std::string_view(config.printer_driver, 8).substr(0, 5) == std::string_view("FUZZ\0", 5);
    const driver_rec empty{};
    check(bytes_of(driver) == (names_fuzz ? bytes_of(driver_on_disk) : bytes_of(empty)),
          "the configured driver was not loaded as its file holds it");

    build_working_calendar();
    check(days_per_week >= 0 && days_per_week <= 7, "a week of more than seven working days");

    check(save_configuration().ok(), "the configuration could not be saved");
    const std::string saved = read_scratch_file(configuration_file_name);
    check(saved == image, "the saved QUARN.CFG is not the configuration's 940 bytes");
    config = config_image{};
    check(load_configuration().ok() && save_configuration().ok(), "a saved QUARN.CFG did not load and save");
    check(read_scratch_file(configuration_file_name) == saved,
          "load, save, load, save of QUARN.CFG does not give the same bytes");
    return 0;
}
