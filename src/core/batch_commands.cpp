/*
 * Carries out one command-line job on a task file and turns the result into an exit status.
 * run_batch() puts the parsed line and the two result strings into a batch_run, whose run() goes
 * through start-up, naming the file, one mode and the unlock. The modes share the global tables,
 * which load() fills, so start() and name_file() must have succeeded before it. Results gather in
 * `out` and an error in `message`; a failed step returns its status at once and the later ones do
 * not run.
 */
#include "core/batch_commands.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/recalc_commands.h"
#include "core/schedule_export.h"
#include "data/driver_file.h"
#include "data/config_file.h"
#include "data/fields.h"
#include "data/tables.h"
#include "data/task_file.h"
#include "data/task_file_watch.h"
#include "platform/clock.h"
#include "print/report.h"
#include "sched/calendar.h"
#include "sched/dates.h"
#include "sched/outline_list.h"
#include "sched/schedule.h"

#ifndef QUARN_SHARE_DIR
// Fallback for a build that sets no directory. It must be a string literal, because the hint below
// joins it with its neighbours at compile time.
#define QUARN_SHARE_DIR "/usr/local/share/quarn"
#endif

namespace {

// Holds references only, so the command line and both strings must outlive it. The steps return an
// exit status, and a caller hands on one that is not exit_done.
struct batch_run {
    const command_line& line;
    std::string& out;
    std::string& message;

    // Replaces the message instead of adding to it, and returns exit_failed so that a step can
    // report and leave in one statement.
    int fail(const std::string& why) {
        message = "quarn: " + why + "\n";
        return exit_failed;
    }

    // The system's reason is added only for a nonzero error number. With no message and ENOENT the
    // text reads like "PLAN: cannot be read (No such file or directory)".
    int fail_file(const file_outcome& outcome) {
        std::string why = line.file + ": " + (outcome.message ? outcome.message : "cannot be read");
        if (outcome.error_number != 0) why += std::string(" (") + std::strerror(outcome.error_number) + ")";
        return fail(why);
    }

    // Start-up as the screen's, without the screen.
    int start() {
        // The capacities are set before allocate_tables(), which is given no sizes of its own.
        task_capacity = 500;
        resource_capacity = 50;
        project_capacity = 100;
        // A null result means success; otherwise it is the text that opens the message. The status
        // of fail() is dropped here because lack of memory has its own, exit_abnormal.
        if (const char* table = allocate_tables()) {
            (void)fail(std::string(table) + " memory allocation failed");
            return exit_abnormal;
        }
        read_today();
        const std::string config_path =
            line.config_path.empty() ? std::string(configuration_file_name) : line.config_path;
        const file_outcome config = load_configuration_from(config_path);
        if (!config.ok()) {
            // Only a missing default file gets the hint about the shipped one. A path given with
            // --config is named in the message below, with the system's reason.
            if (config.error_number == ENOENT && line.config_path.empty())
                return fail("Configuration file QUARN.CFG not found\n" +
                            shipped_configuration_hint());
            return fail("Configuration file " + config_path + " cannot be read: " +
                        std::strerror(config.error_number));
        }
        build_working_calendar();
        return exit_done;
    }

    // Settles which file the later load, lock and save work on, as none of them is passed a name.
    int name_file() {
        const file_outcome named = normalise_task_path_from(line.file.c_str());
        return named.ok() ? exit_done : fail_file(named);
    }

    // The load of the screen's start-up, with Update resources when the
    // configuration asks for it. A failed Update resources puts everything
    // back, as on the screen, and the file goes on as it was loaded.
    int load() {
        const file_outcome loaded = load_task_file();
        if (!loaded.ok()) return fail_file(loaded);
        // The highlight goes to the first line, and its kind follows the outline mode, before the
        // list is built.
        outline_top = 0;
        outline_current = 0;
        outline_current_kind = project_outline_mode ? outline_kind::project : outline_kind::resource;
        outline_top_kind = outline_current_kind;
        build_outline_list();
        // start() built the calendar from the configuration alone; the task file brings calendar
        // settings of its own, so it is built again.
        build_working_calendar();
        if (config.auto_update[0] == 'Y') (void)update_resources_unshown();
        return exit_done;
    }

    int calc() {
        std::string holder;
        // The lock is taken before the load, so that reading, recalculating and saving all happen
        // under it. A holder that does not let go within calc_lock_wait_ms ends the run with the
        // file untouched.
        if (lock_task_file_waiting(holder, calc_lock_wait_ms) == lock_result::held_elsewhere)
            return fail(line.file + ": in use by another QUARN (" + holder +
                        "); not recalculated");
        int status = load();
        if (status != exit_done) return status;
        if (!calc_unshown())
            return fail(line.file + ": " + schedule_overflow_message + "; file not changed");
        // A program that ignores the lock can still write the file. This look just before the save
        // drops the new result instead of overwriting such a change.
        if (task_file_changed_on_disk())
            return fail(line.file + ": changed on disk while it was recalculated; not saved");
        const file_outcome saved = save_task_file();
        if (!saved.ok()) return fail_file(saved);
        return exit_done;
    }

    // Recalculates like calc() but takes no lock and saves nothing. A task with both conflicts
    // gives two lines and counts twice, though the status depends only on whether there was one at
    // all.
    int check() {
        int status = load();
        if (status != exit_done) return status;
        if (!calc_unshown()) return fail(line.file + ": " + schedule_overflow_message);
        int conflicts = 0;
        for (int16_t t = 0; t < task_count; ++t) {
            const task_rec& task = task_table[t];
            const std::string name = field_utf8(task.resource, sizeof task.resource) + "/" +
                                     field_utf8(task.label, sizeof task.label) + ": ";
            const std::string description = field_utf8(task.description, sizeof task.description);
            // A flag word of -1 marks a conflict; another value adds no line.
            if (get_flag_word(task.commit_conflict) == -1) {
                out += name + "commit date conflict: " + description + "\n";
                ++conflicts;
            }
            if (get_flag_word(task.priority_conflict) == -1) {
                out += name + "priority conflict: " + description + "\n";
                ++conflicts;
            }
        }
        return conflicts > 0 ? exit_conflicts : exit_done;
    }

    // The index of the record labelled `label` (exactly, else ignoring
    // letter case); -1 when there is none.
    template <typename Record>
    static int16_t find_label(const Record* table, int16_t count, const std::string& label) {
        // The exact pass covers the whole table before letter case is ignored. With the labels ANN
        // and Ann in that order, "Ann" finds index 1, while "ann" matches neither exactly and gets
        // index 0.
        for (int pass = 0; pass < 2; ++pass)
            for (int16_t i = 0; i < count; ++i) {
                const std::string have = text_field(table[i].label);
                if (have == label) return i;
                // The sizes must agree first, because std::equal reads as many characters from
                // `label` as `have` holds.
                if (pass == 1 && have.size() == label.size() &&
                    std::equal(have.begin(), have.end(), label.begin(), [](char a, char b) {
                        // toupper() is undefined for negative values, which a plain char above 127
                        // can have, hence the casts.
                        return std::toupper(static_cast<unsigned char>(a)) ==
                               std::toupper(static_cast<unsigned char>(b));
                    }))
                    return i;
            }
        return -1;
    }

    int report() {
        int status = load();
        if (status != exit_done) return status;
        report_request request;
        request.device = line.ascii   ? report_device::ascii_data
                         : line.plain ? report_device::print_file
                                      : report_device::printer;
        // An index equal to the count names no record. It stays when no label is given, so the
        // report is not narrowed to one resource or project.
        request.resource = resource_count;
        request.project = project_count;
        switch (line.report) {
        case report_choice::outline: request.kind = report_type::outline; break;
        case report_choice::resources:
            request.kind = report_type::resource_assignments;
            if (line.has_resource) {
                request.resource = find_label(resource_table, resource_count, line.resource_label);
                // Without this test the -1 of find_label() would go into the request as an index.
                if (request.resource < 0)
                    return fail(line.file + ": no resource labelled " + line.resource_label);
            }
            break;
        case report_choice::projects:
            request.kind = report_type::project_assignments;
            if (line.has_project) {
                request.project = find_label(project_table, project_count, line.project_label);
                if (request.project < 0)
                    return fail(line.file + ": no project labelled " + line.project_label);
            }
            break;
        }
        (void)generate_report(request, print_options_of(driver), out);
        return exit_done;
    }

    // DTSTAMP is now, or SOURCE_DATE_EPOCH when that is set (for output
    // that is the same from one run to the next). A value whose date falls
    // outside the years 1 to 9999 has no DTSTAMP form (and the largest
    // would overflow the day count), so it counts as not set.
    static int64_t stamp_time() {
        constexpr long long first_second = -62135596800LL; // 0001-01-01T00:00:00Z
        constexpr long long last_second = 253402300799LL;  // 9999-12-31T23:59:59Z
        if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
            char* end = nullptr;
            // strtoll() sets errno only on failure, so an old value has to be cleared. The test
            // below also refuses an empty string (end == epoch) and trailing text such as "12x";
            // both fall through to the clock.
            errno = 0;
            const long long value = std::strtoll(epoch, &end, 10);
            if (errno == 0 && end != epoch && *end == '\0' && value >= first_second &&
                value <= last_second)
                return value;
        }
        return static_cast<int64_t>(clock_now());
    }

    int export_schedule() {
        int status = load();
        if (status != exit_done) return status;
        switch (line.format) {
        case export_format::csv: export_csv(out); break;
        case export_format::json: export_json(out); break;
        case export_format::ical: export_ical(out, stamp_time()); break;
        }
        return exit_done;
    }

    int run() {
        // Both steps come before any lock is asked for, so their failures can return without the
        // unlock at the end.
        int status = start();
        if (status == exit_done) status = name_file();
        if (status != exit_done) return status;
        switch (line.mode) {
        case run_mode::calc: status = calc(); break;
        case run_mode::check: status = check(); break;
        case run_mode::report: status = report(); break;
        case run_mode::export_schedule: status = export_schedule(); break;
        default: status = fail("nothing to do"); break;
        }
        // Every mode passes here, failed ones included, so the early returns in calc() need no
        // unlock of their own.
        unlock_task_file();
        return status;
    }
};

} // namespace

std::string shipped_configuration_hint() {
    return "The shipped one is " QUARN_SHARE_DIR "/QUARN.CFG: copy it into this directory.";
}

int run_batch(const command_line& line, std::string& out, std::string& message) {
    // `message` is written only on failure; after a success it still holds what the caller had in
    // it.
    batch_run run{line, out, message};
    return run.run();
}
