// What a file operation came to. The file code never shows anything: it
// hands back whether it was done, the message the user is to see when it
// was not, and the errno of the file call that failed (0 when none did),
// which the caller classifies as a hard disk error or an ordinary failure.
#pragma once

#include <cstdint>

enum class file_status : int8_t {
    done,
    failed,  // the file could not be opened, read or written
    refused, // the file or the typed name was refused for what it holds
};

struct [[nodiscard]] file_outcome {
    file_status status = file_status::done;
    const char* message = nullptr;
    int error_number = 0;

    bool ok() const { return status == file_status::done; }
};
