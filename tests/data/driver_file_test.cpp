/*
 * Checks that the global driver record survives the trip to and from a 410-byte .DRV file. Writing
 * takes the file name from driver.driver_name, while reading takes it from config.printer_driver,
 * so a test that does both must set both. Reads and writes return 0 or 1 and leave reporting to
 * the caller; a failed one leaves the record or the old file untouched. Listing fills file_list
 * with the names found in the directory.
 */
#include "data/driver_file.h"

#include "data/fields.h"
#include "file_fixture.h"

#include <cerrno>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

class DriverFile : public file_fixture {
  protected:
    void make_driver(const char* name) {
        // Zeroes the record first, so the bytes of fields not set here are known when whole
        // records are compared.
        std::memset(&driver, 0, sizeof driver);
        set_text_field(driver.driver_name, name);
        set_text_field(driver.port, "LPT2");
        set_text_field(driver.code_cr, "D");
        set_text_field(driver.code_lf, "A");
        set_text_field(driver.user_pitch[1].off, "1B50");
    }
};

TEST_F(DriverFile, WrittenDriverIs410BytesAndReadsBack) {
    make_driver("LASER");
    ASSERT_EQ(write_driver(), 0);
    std::string bytes = file_bytes(dir + "/LASER.DRV");
    ASSERT_EQ(bytes.size(), 410u);
    EXPECT_EQ(std::memcmp(bytes.data(), &driver, 410), 0);

    // The record is wiped after this copy is taken, so the final comparison can succeed only if
    // the read restored all of it.
    driver_rec written = driver;
    std::memset(&driver, 0, sizeof driver);
    set_text_field(config.printer_driver, "LASER");
    ASSERT_EQ(read_driver(), 0);
    EXPECT_EQ(std::memcmp(&driver, &written, sizeof driver), 0);
}

TEST_F(DriverFile, FullEightCharacterNameHasNoTerminator) {
    make_driver("DOTMATRX");
    ASSERT_EQ(write_driver(), 0);
    EXPECT_TRUE(fs::exists(dir + "/DOTMATRX.DRV"));
    // The name takes up all eight bytes, so it is copied without a NUL. Code that reads this field
    // must stop at its width, not look for a terminator.
    std::memcpy(config.printer_driver, "DOTMATRX", 8);
    std::memset(&driver, 0, sizeof driver);
    ASSERT_EQ(read_driver(), 0);
    EXPECT_EQ(text_field(driver.driver_name), "DOTMATRX");
}

TEST_F(DriverFile, ReadFindsTheFileIgnoringCase) {
    make_driver("LASER");
    put_file(dir + "/laser.drv", std::string(reinterpret_cast<char*>(&driver), 410));
    std::memset(&driver, 0, sizeof driver);
    set_text_field(config.printer_driver, "LASER");
    ASSERT_EQ(read_driver(), 0);
    EXPECT_EQ(text_field(driver.port), "LPT2");
}

TEST_F(DriverFile, ReadLeavesTheDriverWhenThereIsNothingToRead) {
    make_driver("KEEP");
    driver_rec loaded = driver;
    // Empty name: nothing is read, and that is not a failure.
    EXPECT_EQ(read_driver(), 0);
    EXPECT_EQ(std::memcmp(&driver, &loaded, sizeof driver), 0);
    // A missing file, and a name that would leave the current directory.
    for (const char* name : {"MISSING", "../X", "a/b"}) {
        // Each name must give 1, unlike the empty name above, which gives 0. In both cases the
        // loaded driver stays as it was, byte for byte.
        set_text_field(config.printer_driver, name);
        EXPECT_EQ(read_driver(), 1) << name;
        EXPECT_EQ(std::memcmp(&driver, &loaded, sizeof driver), 0) << name;
    }
}

TEST_F(DriverFile, ShortFileFillsOnlyTheBytesItHas) {
    make_driver("SHORT");
    driver_rec before = driver;
    // The explicit length keeps the embedded NUL, which would otherwise end the string after seven
    // characters. Eight bytes replace the name and four the port; the other 398 must keep their
    // earlier values.
    put_file(dir + "/SHORT.DRV", std::string("NEWNAME\0COM1", 12));
    set_text_field(config.printer_driver, "SHORT");
    ASSERT_EQ(read_driver(), 0);
    EXPECT_EQ(text_field(driver.driver_name), "NEWNAME");
    EXPECT_EQ(text_field(driver.port), "COM1");
    EXPECT_EQ(std::memcmp(reinterpret_cast<char*>(&driver) + 12,
                          reinterpret_cast<char*>(&before) + 12, 410 - 12),
              0);
}

TEST_F(DriverFile, FailedWriteLeavesTheOldFile) {
    make_driver("LASER");
    ASSERT_EQ(write_driver(), 0);
    const std::string old = file_bytes(dir + "/LASER.DRV");
    set_text_field(driver.port, "COM2");
    for (file_call call : {file_call::create, file_call::write, file_call::fsync}) {
        clear_file_faults();
        inject_file_fault(call, ENOSPC);
        EXPECT_EQ(write_driver(), 1);
        EXPECT_EQ(file_bytes(dir + "/LASER.DRV"), old);
    }
    EXPECT_FALSE(screen_shows("ERROR")) << "driver files report no errors";
    // Names that are empty or would leave the directory are refused.
    for (const char* name : {"", "../X"}) {
        set_text_field(driver.driver_name, name);
        EXPECT_EQ(write_driver(), 1) << name;
    }
    // Counts the directory's entries. Only LASER.DRV may remain, so the failed writes must not
    // leave a partial or temporary file behind either.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(DriverFile, ListIsSortedAndMatchesTheExtensionInAnyCase) {
    for (const char* name : {"LASER.DRV", "epson.drv", "Dot.Drv", "README.TXT", "PLAN.TSK"})
        put_file(dir + "/" + name, "x");
    list_drivers();
    // Names lose their extension but keep their case, and they sort by character code: 'D' (68),
    // 'L' (76), 'e' (101). That puts "epson" last. The one-byte contents show that listing doesn't
    // need complete driver files.
    ASSERT_EQ(file_list_count, 3);
    EXPECT_STREQ(file_list[0], "Dot");
    EXPECT_STREQ(file_list[1], "LASER");
    EXPECT_STREQ(file_list[2], "epson");

    // README.TXT and PLAN.TSK stay in place, so the next listing must skip them and also reset the
    // count left at 3.
    fs::remove_all(dir + "/LASER.DRV");
    fs::remove_all(dir + "/epson.drv");
    fs::remove_all(dir + "/Dot.Drv");
    list_drivers();
    EXPECT_EQ(file_list_count, 0);
    EXPECT_FALSE(screen_shows("ERROR")) << "no message when there are none";
}

} // namespace
