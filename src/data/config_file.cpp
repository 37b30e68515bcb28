#include "data/config_file.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "core/program.h"
#include "data/driver_file.h"
#include "data/tables.h"
#include "platform/files.h"
#include "sched/calendar.h"

void load_configuration() {
    std::string bytes;
    int error_number = 0;
    if (read_file(configuration_file_name, bytes, sizeof(config_image), error_number) != file_ok) {
        if (error_number == ENOENT)
            abnormal_termination("Configuration file QUARN.CFG not found\n");
        // It is there but is no file QUARN can read: say what is wrong.
        std::string line = std::string("Configuration file QUARN.CFG cannot be read: ") +
                           std::strerror(error_number) + "\n";
        abnormal_termination(line.c_str());
    }
    // A short file fills what it holds; the rest keeps its start-up zeros.
    std::memcpy(&config, bytes.data(), bytes.size());
    file_settings = config.default_settings;
    build_working_calendar();
    read_driver();
    file_changed = 0;
}

int save_configuration() {
    int error_number = 0;
    return write_file_safely(configuration_file_name, &config, sizeof config, error_number) ==
                   file_ok
               ? 0
               : 1;
}
