/*
 * Checks how an errno value is sorted: report_hard_error either takes it as a hard error, setting
 * hard_error_flag and opening a message box, or returns false and leaves both alone. The flag, the
 * window stack and the video memory are global, so the tests that look at them reset them before
 * the call and close the boxes they open.
 */
#include "core/critical_error.h"

#include "core/program.h"
#include "data/tables.h"
#include "platform/display.h"
#include "harness/window_cleanup.h"
#include "screen/windows.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

std::string screen_row(int row) {
    std::string line;
    // Columns count from 1, so the last one is screen_columns itself.
    for (int column = 1; column <= screen_columns; ++column)
        line += static_cast<char>(video_memory[video_offset(row, column)]);
    return line;
}


TEST(CriticalError, HardErrorsShowTheHandlersMessageAndSetTheFlag) {
    struct hard_case {
        int error_number;
        const char* message;
    };
    const hard_case cases[] = {
        {EROFS, "Disk write protected"},     {ENOMEDIUM, "Drive not ready"},
        {ENXIO, "Drive not ready"},          {ENODEV, "Drive not ready"},
        {EMEDIUMTYPE, "Unknown media type"}, {EIO, "General failure accessing disk"},
    };
    for (const auto& c : cases) {
        close_all_windows();
        // Three cases in a row expect "Drive not ready", so text left over from one could satisfy
        // the search in the next.
        std::memset(video_memory, 0, sizeof video_memory);
        hard_error_flag = 0;
        EXPECT_TRUE(report_hard_error(c.error_number)) << c.message;
        EXPECT_EQ(hard_error_flag, 0xFF);
        // The error box prints its message on row 10 and waits for a key.
        EXPECT_NE(screen_row(10).find(c.message), std::string::npos) << c.message;
        EXPECT_EQ(screen_id, screen_message);
        EXPECT_EQ(window_depth(), 1);
    }
    close_all_windows();
}

TEST(CriticalError, OrdinaryFailuresAreLeftToTheOperation) {
    for (int error_number : {ENOENT, EACCES, ENOSPC, EEXIST, EISDIR}) {
        close_all_windows();
        hard_error_flag = 0;
        EXPECT_FALSE(report_hard_error(error_number)) << error_number;
        EXPECT_EQ(hard_error_flag, 0);
        EXPECT_EQ(window_depth(), 0);
        EXPECT_EQ(screen_id, screen_outline);
    }
}

TEST(CriticalError, MessagesByCode) {
    EXPECT_STREQ(critical_error_message(0), "Disk write protected");
    EXPECT_STREQ(critical_error_message(2), "Drive not ready");
    EXPECT_STREQ(critical_error_message(7), "Unknown media type");
    EXPECT_STREQ(critical_error_message(12), "General failure accessing disk");
    // A code between two known ones gives a null pointer, not a neighbour's message, so a caller
    // has to test the result before using it as text.
    EXPECT_EQ(critical_error_message(1), nullptr);
}

TEST(CriticalError, AnUnknownCodeFailsTheRequestInsteadOfEndingTheProgram) {
    close_all_windows();
    hard_error_flag = 0;
    // Code 21 still opens a box, with a text of its own, and sets the same 0xFF that a known hard
    // error leaves.
    critical_error_handler(21);
    EXPECT_EQ(hard_error_flag, 0xFF);
    EXPECT_NE(screen_row(10).find("UNKNOWN CRITICAL ERROR"), std::string::npos);
    close_all_windows();
}

} // namespace
