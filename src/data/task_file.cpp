#include "data/task_file.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/critical_error.h"
#include "data/fields.h"
#include "data/tables.h"
#include "platform/files.h"
#include "sched/outline_list.h"
#include "screen/boxes.h"
#include "screen/frame.h"
#include "screen/outline_view.h"
#include "screen/video.h"
#include "screen/windows.h"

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

size_t records_size(int projects, int resources, int tasks) {
    return sizeof(project_rec) * static_cast<size_t>(projects) +
           sizeof(resource_rec) * static_cast<size_t>(resources) +
           sizeof(task_rec) * static_cast<size_t>(tasks);
}

void reset_outline_view(int16_t kind) {
    outline_top = 0;
    outline_current = 0;
    outline_current_kind = kind;
    outline_top_kind = kind;
}

} // namespace

int normalise_task_path_from(const char* typed) {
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
        error_box(refusal);
        return -1;
    }
    if (base.empty()) base = unnamed_file_name;
    set_text_field(file_identity.file_path, directory.c_str());
    set_text_field(file_identity.file_name, base.c_str());
    set_task_file_path(identity_path());
    return 0;
}

int normalise_task_path() {
    char typed[sizeof task_file_path];
    std::memcpy(typed, task_file_path, sizeof typed);
    typed[task_file_path_width] = '\0';
    return normalise_task_path_from(typed);
}

int normalise_task_path_fields(std::span<const char> path_field, std::span<const char> name_field) {
    std::string directory = text_field(path_field);
    if (!directory.empty() && directory.back() != '/') directory += '/';
    return normalise_task_path_from((directory + text_field(name_field)).c_str());
}

void clear_file_identity() {
    std::memset(task_file_path, 0, sizeof task_file_path);
    std::memset(&file_identity, 0, sizeof file_identity);
    normalise_task_path();
}

int list_task_files() {
    std::memset(file_list, 0, sizeof file_list);
    file_list_count = 0;
    std::vector<std::string> names;
    int error_number = 0;
    hard_error_flag = 0;
    if (list_directory(text_field(file_identity.file_path), "TSK", names,
                       error_number) != file_ok) {
        // A missing or unreadable directory simply has no task files.
        if (report_hard_error(error_number)) return -1;
        names.clear();
    }
    if (names.empty()) {
        error_box(msg_no_matching_files);
        return -1;
    }
    for (const std::string& name : names) {
        if (file_list_count >= file_list_capacity) break;
        std::strncpy(file_list[file_list_count], name.c_str(), 8);
        ++file_list_count;
    }
    return 0;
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

int save_task_file() {
    if (file_identity.file_name[0] == '?') {
        error_box(msg_must_name_file);
        return -1;
    }
    safe_write_handle handle;
    int error_number = 0;
    hard_error_flag = 0;
    if (begin_safe_write(handle, task_file_path, error_number) != file_ok) {
        if (!report_hard_error(error_number)) error_box(msg_cant_open_file);
        return -1;
    }
    status_box_role(5, 8, role_choice_normal, "Saving file...");
    std::string image = task_file_image();
    file_result result = safe_write_bytes(handle, image.data(), image.size(), error_number);
    if (result == file_ok) result = finish_safe_write(handle, error_number);
    pop_window();
    if (result != file_ok) {
        if (!report_hard_error(error_number)) error_box(msg_write_error);
        return -1;
    }
    return 0;
}

bool read_task_file_counts(const std::string& bytes, task_file_counts& counts) {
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

int load_task_file() {
    // Enough for the largest file the tables can take, with room for blanks
    // around the counts; anything longer is refused for its counts anyway.
    const size_t limit =
        head_size + 4096 + records_size(project_capacity, resource_capacity, task_capacity);
    std::string bytes;
    int error_number = 0;
    hard_error_flag = 0;
    file_result result = read_file(task_file_path, bytes, limit, error_number);
    if (result == file_open_failed) {
        bool hard = report_hard_error(error_number);
        clear_file_identity();
        if (!hard) error_box(msg_cant_open_file);
        return -1;
    }
    status_box_role(5, 8, role_choice_normal, "Loading file...");
    task_file_counts counts;
    const char* refusal = nullptr;
    if (result != file_ok)
        refusal = msg_cant_open_file;
    else if (!read_task_file_counts(bytes, counts))
        refusal = msg_damaged_file;
    else if (counts.projects > project_capacity || counts.resources > resource_capacity ||
             counts.tasks > task_capacity)
        refusal = msg_file_too_large;
    else if (bytes.size() - counts.description_at <
             head_size - 9 + records_size(counts.projects, counts.resources, counts.tasks))
        refusal = msg_damaged_file;
    if (refusal != nullptr) {
        // Nothing has been copied: the working set is as it was. The status
        // box goes first, so that the message is the top window.
        pop_window();
        bool hard = result != file_ok && report_hard_error(error_number);
        clear_file_identity();
        if (!hard) error_box(refusal);
        return result != file_ok ? -1 : 1;
    }

    const char* p = bytes.data() + counts.description_at;
    std::memcpy(file_identity.file_description, p, sizeof file_identity.file_description);
    p += sizeof file_identity.file_description;
    std::memcpy(&file_settings, p, sizeof file_settings);
    p += sizeof file_settings;
    auto copy_records = [&p](void* table, size_t size) {
        if (size > 0) std::memcpy(table, p, size);
        p += size;
    };
    copy_records(project_table, sizeof(project_rec) * static_cast<size_t>(counts.projects));
    copy_records(resource_table, sizeof(resource_rec) * static_cast<size_t>(counts.resources));
    copy_records(task_table, sizeof(task_rec) * static_cast<size_t>(counts.tasks));
    project_count = static_cast<int16_t>(counts.projects);
    resource_count = static_cast<int16_t>(counts.resources);
    task_count = static_cast<int16_t>(counts.tasks);

    current_task = task_count > 0 ? 0 : -1;
    current_project = project_count > 0 ? 0 : -1;
    current_resource = resource_count > 0 ? 0 : -1;
    reset_outline_view(project_outline_mode ? kind_project : kind_resource);
    build_outline_list();

    conflicts_present = 0;
    for (int16_t t = 0; t < task_count; ++t) {
        if (get_flag_word(task_table[t].priority_conflict) == -1 ||
            get_flag_word(task_table[t].commit_conflict) == -1) {
            conflicts_present = -1;
            break;
        }
    }
    return 0;
}

void new_task_file() {
    clear_file_identity();
    file_settings = config.default_settings;
    if (task_table) std::memset(task_table, 0, 4);
    if (resource_table) std::memset(resource_table, 0, 4);
    if (project_table) std::memset(project_table, 0, 4);
    task_count = resource_count = project_count = 0;
    current_task = current_resource = current_project = -1;
    reset_outline_view(kind_empty);
    build_outline_list();
    conflicts_present = 0;
    file_changed = 0;
    redraw_screen();
    draw_outline(outline_top, true);
    draw_conflict_word();
}
