/*
 * Checks how the 940-byte configuration image moves between QUARN.CFG and the global config.
 * Loading copies the bytes in, derives file_settings from the default settings, resets
 * file_changed and reads the printer driver if one is named; without the file the program ends.
 * Saving writes config back, and a failure at any tested step must leave the earlier file as it
 * was.
 */
#include "data/config_file.h"

#include "data/fields.h"
#include "file_fixture.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace {

class ConfigFile : public file_fixture {
  protected:
    // A configuration whose every byte is patterned, naming no driver.
    std::string patterned_image() {
        std::string bytes(940, '\0');
        // The letters repeat every 23 bytes, so data landing at a wrong offset shows up unless it
        // is off by a multiple of 23.
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>('A' + i % 23);
        std::memset(&bytes[536], 0, 8); // printer_driver empty
        bytes[0] = 'N';                 // working days Mon-Fri
        std::memcpy(&bytes[0], "NYYYYYN", 7);
        std::memcpy(&bytes[7], " 800", 4);
        return bytes;
    }
};

TEST_F(ConfigFile, LoadReadsTheImageAndStartsWithTheDefaultCalendar) {
    const std::string image = patterned_image();
    put_file(dir + "/QUARN.CFG", image);
    // Starts from a nonzero value, so the zero expected below must come from the load.
    file_changed = -1;
    load_configuration();
    EXPECT_EQ(std::memcmp(&config, image.data(), 940), 0);
    EXPECT_EQ(std::memcmp(&file_settings, &config.default_settings, sizeof file_settings), 0);
    EXPECT_EQ(file_changed, 0);
}

TEST_F(ConfigFile, LoadReadsAShortFileAsFarAsItGoes) {
    // The cut falls after the driver name at 536 to 543, which stays empty, and leaves 340 bytes
    // that the file doesn't supply.
    const std::string image = patterned_image().substr(0, 600);
    put_file(dir + "/quarn.cfg", image);    // found ignoring case
    std::memset(&config, 0, sizeof config); // as at start-up
    load_configuration();
    EXPECT_EQ(std::memcmp(&config, image.data(), 600), 0);
    const char* rest = reinterpret_cast<const char*>(&config) + 600;
    for (int i = 0; i < 340; ++i)
        ASSERT_EQ(rest[i], '\0') << "byte " << 600 + i;
}

TEST_F(ConfigFile, LoadLoadsTheConfiguredDriver) {
    std::string image = patterned_image();
    std::memcpy(&image[536], "LASER\0\0\0", 8);
    put_file(dir + "/QUARN.CFG", image);
    std::string drv(410, '\0');
    // The driver image begins with an eight-byte name and then the port, so these 12 bytes set
    // both.
    std::memcpy(&drv[0], "LASER\0\0\0LPT3", 12);
    put_file(dir + "/LASER.DRV", drv);
    load_configuration();
    EXPECT_EQ(text_field(driver.port), "LPT3");
}

// The statement runs in a child process, and the matcher sees only its standard error. Descriptor
// 1 therefore has to be pointed at descriptor 2 before the load prints its notice.
TEST_F(ConfigFile, MissingConfigurationEndsTheProgram) {
    // The notice goes to standard output; the test reads it there.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            load_configuration();
        },
        ::testing::ExitedWithCode(3),
        "Configuration file QUARN.CFG not found\n\r\nAbnormal program termination");
}

TEST_F(ConfigFile, SaveWritesTheWholeImageAndKeepsTheOldFileOnFailure) {
    const std::string image = patterned_image();
    std::memcpy(&config, image.data(), 940);
    ASSERT_EQ(save_configuration(), 0);
    EXPECT_EQ(file_bytes(dir + "/QUARN.CFG"), image);

    // This flag is byte 531 of the image, where the pattern has 'C' (531 % 23 = 2). 'Y' lies
    // outside the pattern's A to W, so old and new files can't be confused.
    config.manual_recalc[0] = 'Y';
    for (file_call call :
         {file_call::create, file_call::write, file_call::fsync, file_call::rename}) {
        clear_file_faults();
        inject_file_fault(call, EIO);
        EXPECT_EQ(save_configuration(), 1);
        EXPECT_EQ(file_bytes(dir + "/QUARN.CFG"), image);
    }
    EXPECT_FALSE(screen_shows("ERROR")) << "the failure goes to the caller, not the screen";
    clear_file_faults();
    ASSERT_EQ(save_configuration(), 0);
    EXPECT_EQ(file_bytes(dir + "/QUARN.CFG")[531], 'Y');
}

} // namespace
