#include "data/config_file.h"

#include <cstring>
#include <string>

#include "data/driver_file.h"
#include "data/tables.h"
#include "platform/files.h"

file_outcome load_configuration() {
    return load_configuration_from(configuration_file_name);
}

file_outcome load_configuration_from(const std::string& path) {
    std::string bytes;
    int error_number = 0;
    if (read_file(path, bytes, sizeof(config_image), error_number) != file_ok)
        return {file_status::failed, nullptr, error_number};
    // A short file fills what it holds; the rest keeps its start-up zeros.
    std::memcpy(&config, bytes.data(), bytes.size());
    file_settings = config.default_settings;
    const size_t slash = path.rfind('/');
    // Without its driver file the configured one stays as it is.
    (void)read_driver(slash == std::string::npos ? std::string() : path.substr(0, slash + 1));
    file_changed = 0;
    return {};
}

file_outcome save_configuration() {
    int error_number = 0;
    if (write_file_safely(configuration_file_name, &config, sizeof config, error_number) != file_ok)
        return {file_status::failed, "Error writing configuration file QUARN.CFG", error_number};
    return {};
}
