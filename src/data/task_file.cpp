#include "data/task_file.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "data/fields.h"
#include "data/tables.h"
#include "data/task_file_watch.h"
#include "platform/disk_identity.h"
#include "platform/files.h"

const char msg_cant_open_file[] = "Can't open file";
const char msg_file_too_large[] = "File too large for available memory";
const char msg_write_error[] = "Write error - file not saved";
const char msg_no_matching_files[] = "No file(s) matching path & filename";
const char msg_must_name_file[] = "Must enter file description and name";
const char msg_damaged_file[] = "File is damaged or incomplete";
const char msg_directory_too_long[] = "Path too long (40 characters at most)";
const char msg_file_name_too_long[] = "File name too long (8 characters at most)";

namespace {

constexpr int path_width = sizeof file_identity.file_path;
constexpr int name_width = sizeof file_identity.file_name;
constexpr size_t head_size = 9 + sizeof(file_identity.file_description) + sizeof(settings_rec);

std::string identity_path() {
    return text_field(file_identity.file_path) +
           text_field(file_identity.file_name) + ".TSK";
}

void set_task_file_path(const std::string& path) {
    // Callers only pass paths that fit (40 + 8 + 4 characters at most).
    std::memset(task_file_path, 0, sizeof task_file_path);
    std::memcpy(task_file_path, path.data(), std::min(path.size(), size_t{task_file_path_width}));
}

// The directory used when none was typed: the current one, or "./" when its
// name is too long for the 40-character field (the path then still means
// the same directory).
std::string default_directory() {
    std::string cwd = current_directory();
    if (cwd.empty() || cwd.back() != '/') cwd += '/';
    return static_cast<int>(cwd.size()) <= path_width ? cwd : std::string("./");
}

file_outcome failure(file_status status, const char* message, int error_number = 0) {
    return {status, message, error_number};
}

} // namespace

file_outcome normalise_task_path_from(const char* typed) {
    std::string text(typed);
    std::string directory, rest;
    auto slash = text.find_last_of('/');
    if (slash != std::string::npos) {
        directory = text.substr(0, slash + 1);
        rest = text.substr(slash + 1);
    } else {
        rest = text;
    }
    if (rest == "." || rest == "..") {
        directory += rest + "/";
        rest.clear();
    }
    // The extension is what follows the last '.'; it is always replaced.
    std::string base = rest.substr(0, std::min(rest.find_last_of('.'), rest.size()));
    for (char& c : base)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (directory.empty()) directory = default_directory();

    const char* refusal = nullptr;
    if (static_cast<int>(directory.size()) > path_width)
        refusal = msg_directory_too_long;
    else if (static_cast<int>(base.size()) > name_width)
        refusal = msg_file_name_too_long;
    if (refusal != nullptr) {
        set_task_file_path(identity_path());
        return failure(file_status::refused, refusal);
    }
    if (base.empty()) base = unnamed_file_name;
    set_text_field(file_identity.file_path, directory.c_str());
    set_text_field(file_identity.file_name, base.c_str());
    set_task_file_path(identity_path());
    return {};
}

file_outcome normalise_task_path() {
    char typed[sizeof task_file_path];
    std::memcpy(typed, task_file_path, sizeof typed);
    typed[task_file_path_width] = '\0';
    return normalise_task_path_from(typed);
}

file_outcome normalise_task_path_fields(std::span<const char> path_field, std::span<const char> name_field) {
    std::string directory = text_field(path_field);
    if (!directory.empty() && directory.back() != '/') directory += '/';
    return normalise_task_path_from((directory + text_field(name_field)).c_str());
}

void clear_file_identity() {
    std::memset(task_file_path, 0, sizeof task_file_path);
    std::memset(&file_identity, 0, sizeof file_identity);
    // The current directory always fits ("./" when its name is too long).
    (void)normalise_task_path();
}

file_outcome list_task_files() {
    std::memset(file_list, 0, sizeof file_list);
    file_list_count = 0;
    std::vector<std::string> names;
    int error_number = 0;
    hard_error_flag = 0;
    if (list_directory(text_field(file_identity.file_path), "TSK", names,
                       error_number) != file_ok) {
        // A missing or unreadable directory simply has no task files
        // (unless the failure was a hard disk error, which the caller
        // reports instead).
        return failure(file_status::failed, msg_no_matching_files, error_number);
    }
    if (names.empty()) return failure(file_status::failed, msg_no_matching_files);
    for (const std::string& name : names) {
        if (file_list_count >= file_list_capacity) break;
        std::strncpy(file_list[file_list_count], name.c_str(), 8);
        ++file_list_count;
    }
    return {};
}

std::string task_file_image() {
    char counts[32];
    std::snprintf(counts, sizeof counts, "%3.3d%3.3d%3.3d", project_count, resource_count,
                  task_count);
    std::string image(counts, 9);
    image.append(file_identity.file_description, sizeof file_identity.file_description);
    image.append(reinterpret_cast<const char*>(&file_settings), sizeof file_settings);
    image.append(reinterpret_cast<const char*>(project_table),
                 sizeof(project_rec) * static_cast<size_t>(project_count));
    image.append(reinterpret_cast<const char*>(resource_table),
                 sizeof(resource_rec) * static_cast<size_t>(resource_count));
    image.append(reinterpret_cast<const char*>(task_table),
                 sizeof(task_rec) * static_cast<size_t>(task_count));
    return image;
}

file_outcome save_task_file() {
    if (file_identity.file_name[0] == '?') return failure(file_status::refused, msg_must_name_file);
    safe_write_handle handle;
    int error_number = 0;
    hard_error_flag = 0;
    // A file that could not be opened or created is "Can't open file"; one
    // opened but not read or written (a file with other hard links has its
    // contents copied aside first) is a write error.
    file_result result = begin_safe_write(handle, task_file_path, error_number);
    if (result == file_open_failed)
        return failure(file_status::failed, msg_cant_open_file, error_number);
    std::string image = task_file_image();
    if (result == file_ok)
        result = safe_write_bytes(handle, image.data(), image.size(), error_number);
    // What this save puts on disk is the written file as it is before it
    // goes into place, with the hash of the bytes written: read back from
    // the name afterwards, a write by another program in that moment would
    // pass for this save's, and the next save would overwrite it unasked.
    disk_identity written;
    if (result == file_ok) {
        written = metadata_of_descriptor(handle.fd);
        written.size = static_cast<int64_t>(image.size());
        written.hash = bytes_hash(image.data(), image.size());
    }
    if (result == file_ok) result = finish_safe_write(handle, error_number);
    if (result != file_ok) return failure(file_status::failed, msg_write_error, error_number);
    remember_task_file_on_disk(written);
    return {};
}

bool read_task_file_counts(std::string_view bytes, task_file_counts& counts) {
    // The counts are written as "%3.3d" three times, so each is a field of
    // exactly three characters. A field holds a number only when it is
    // blanks followed by at least one digit up to its end: anything else
    // ("0x3", "1 2", a sign, NULs) would shift every record after it, so
    // the file is refused rather than read askew.
    constexpr size_t field_width = 3;
    constexpr int fields = 3;
    if (bytes.size() < field_width * fields) return false;
    int values[fields];
    for (int f = 0; f < fields; ++f) {
        const char* field = bytes.data() + field_width * static_cast<size_t>(f);
        size_t i = 0;
        while (i < field_width && field[i] == ' ')
            ++i;
        if (i == field_width) return false;
        int value = 0;
        for (; i < field_width; ++i) {
            if (field[i] < '0' || field[i] > '9') return false;
            value = value * 10 + (field[i] - '0');
        }
        values[f] = value;
    }
    counts.projects = values[0];
    counts.resources = values[1];
    counts.tasks = values[2];
    counts.description_at = field_width * fields;
    return true;
}

namespace {

// One table's part that a load overwrites, and what it held before. The
// records are read straight into the tables, so the file never has a copy
// of its own in memory; what they overwrite is kept first, so that a file
// found short or unreadable part way still leaves the working set exactly as
// it was. A part that was all zeros (the empty tables at start-up) is
// remembered as such and costs no copy.
struct overwritten_part {
    char* at = nullptr;
    size_t size = 0;
    bool was_zero = true;
    std::vector<char> old;

    void keep(void* table, size_t bytes) {
        at = static_cast<char*>(table);
        size = bytes;
        was_zero = std::all_of(at, at + size, [](char c) { return c == 0; });
        if (!was_zero) old.assign(at, at + size);
    }
    void put_back() const {
        if (size == 0) return;
        if (was_zero)
            std::memset(at, 0, size);
        else
            std::memcpy(at, old.data(), size);
    }
};

} // namespace

file_outcome load_task_file() {
    int error_number = 0;
    hard_error_flag = 0;
    file_reader reader;
    if (open_for_reading(task_file_path, reader, error_number) != file_ok) {
        clear_file_identity();
        return failure(file_status::failed, msg_cant_open_file, error_number);
    }
    // What the file is as it is read (its bytes hashed as they come in),
    // kept once the load is done.
    const disk_identity opened = metadata_of_descriptor(reader.fd);
    content_hasher read_bytes;
    auto read_failed = [&error_number] {
        clear_file_identity();
        return failure(file_status::failed, msg_cant_open_file, error_number);
    };
    // Nothing has been copied when a refusal is found: the working set is
    // as it was.
    auto refused = [](const char* message) {
        clear_file_identity();
        return failure(file_status::refused, message);
    };

    char head[head_size];
    size_t got = 0;
    if (read_from(reader, head, sizeof head, got, error_number) != file_ok) return read_failed();
    read_bytes.add(head, got);
    task_file_counts counts;
    if (!read_task_file_counts(std::string_view(head, got), counts))
        return refused(msg_damaged_file);
    if (counts.projects > project_capacity || counts.resources > resource_capacity ||
        counts.tasks > task_capacity)
        return refused(msg_file_too_large);
    if (got < sizeof head) return refused(msg_damaged_file);

    overwritten_part parts[3];
    parts[0].keep(project_table, sizeof(project_rec) * static_cast<size_t>(counts.projects));
    parts[1].keep(resource_table, sizeof(resource_rec) * static_cast<size_t>(counts.resources));
    parts[2].keep(task_table, sizeof(task_rec) * static_cast<size_t>(counts.tasks));
    for (const overwritten_part& part : parts) {
        if (part.size == 0) continue;
        file_result result = read_from(reader, part.at, part.size, got, error_number);
        if (result != file_ok || got < part.size) {
            for (const overwritten_part& p : parts)
                p.put_back();
            return result != file_ok ? read_failed() : refused(msg_damaged_file);
        }
        read_bytes.add(part.at, part.size);
    }
    const disk_identity on_disk = finish_identity(reader.fd, opened, read_bytes);

    const char* p = head + counts.description_at;
    std::memcpy(file_identity.file_description, p, sizeof file_identity.file_description);
    p += sizeof file_identity.file_description;
    std::memcpy(&file_settings, p, sizeof file_settings);
    project_count = static_cast<int16_t>(counts.projects);
    resource_count = static_cast<int16_t>(counts.resources);
    task_count = static_cast<int16_t>(counts.tasks);

    current_task = task_count > 0 ? 0 : -1;
    current_project = project_count > 0 ? 0 : -1;
    current_resource = resource_count > 0 ? 0 : -1;

    conflicts_present = 0;
    for (int16_t t = 0; t < task_count; ++t) {
        if (get_flag_word(task_table[t].priority_conflict) == -1 ||
            get_flag_word(task_table[t].commit_conflict) == -1) {
            conflicts_present = -1;
            break;
        }
    }
    remember_task_file_on_disk(on_disk);
    return {};
}

void new_task_file() {
    clear_file_identity();
    file_settings = config.default_settings;
    if (task_table) std::memset(task_table, 0, 4);
    if (resource_table) std::memset(resource_table, 0, 4);
    if (project_table) std::memset(project_table, 0, 4);
    task_count = resource_count = project_count = 0;
    current_task = current_resource = current_project = -1;
    conflicts_present = 0;
    file_changed = 0;
}
