/*
 * Turns the argument words into a command_line, or into false with an error text. The parser's
 * run() reads the words from left to right, hands each to the file, long option or short option
 * code, and stops at the first failure. Rules that involve several options wait for
 * check_combination() after the last word, so the options and FILE may come in any order. Both
 * results are written straight into the caller's objects.
 */
#include "core/command_line.h"

#include <cstring>
#include <string_view>

#ifndef QUARN_VERSION
// Used when the build names no version. It has to be a string literal, since version_text() joins
// it with the text around it.
#define QUARN_VERSION "0"
#endif

namespace {

struct parser {
    int argc;
    const char* const* argv;
    command_line& out;
    std::string& error;
    // Index of the word being read, from 1 because argv[0] is the program. value_of() moves it too
    // when a value is a word of its own.
    int at = 1;
    // Tells a mode that was asked for from the default in `out`, so the first mode option cannot
    // clash with that default.
    bool mode_set = false;
    bool extra_files = false;

    // The result is false every time, so a caller can record the error and give up in one return
    // statement.
    bool fail(const std::string& why) {
        error = why;
        return false;
    }

    // Repeating a mode is allowed: with --report=outline --report=projects the later kind stands.
    // --calc --check fails, and the message names --check, the second one.
    bool set_mode(run_mode mode, std::string_view name) {
        if (mode_set && out.mode != mode)
            return fail("--" + std::string(name) + " cannot be combined with another mode");
        out.mode = mode;
        mode_set = true;
        return true;
    }

    // The value of an option that takes one: after '=' in the same word or
    // the next word.
    bool value_of(std::string_view name, std::string_view inline_value, bool has_inline,
                  std::string& value) {
        // A value after '=' is used even when it is empty, so "--config= FILE" fails below instead
        // of taking FILE as the path.
        if (has_inline) {
            value = inline_value;
        } else {
            if (at + 1 >= argc) return fail("--" + std::string(name) + " needs a value");
            // Moving `at` consumes the word, so run() does not read it again as a file or an
            // option. It is taken as it stands, even when it begins with '-'.
            value = argv[++at];
        }
        if (value.empty()) return fail("--" + std::string(name) + " needs a value");
        return true;
    }

    // The first file is kept and a further one is only noted. Whether that is an error depends on
    // the mode, which a later word may still set.
    bool file_argument(const char* word) {
        if (out.has_file) {
            extra_files = true;
            return true;
        }
        out.file = word;
        out.has_file = true;
        return true;
    }

    bool long_option(std::string_view word) {
        std::string_view name = word.substr(2);
        std::string_view inline_value;
        // The first '=' divides the word, so later ones belong to the value: "--config=a=b" gives
        // the name "config" and the value "a=b".
        const size_t equals = name.find('=');
        const bool has_inline = equals != std::string_view::npos;
        if (has_inline) {
            inline_value = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        // Stands to the left of && below, so that "--calc=1" fails before the mode is touched.
        auto no_value = [&]() {
            return !has_inline || fail("--" + std::string(name) + " takes no value");
        };
        std::string value;
        if (name == "help") return no_value() && set_mode(run_mode::help, name);
        if (name == "version") return no_value() && set_mode(run_mode::version, name);
        if (name == "calc") return no_value() && set_mode(run_mode::calc, name);
        if (name == "check") return no_value() && set_mode(run_mode::check, name);
        // The assignment is meant: it sets the flag and its value, true, is the result. When
        // no_value() fails, the flag stays as it was.
        if (name == "ascii") return no_value() && (out.ascii = true);
        if (name == "plain") return no_value() && (out.plain = true);
        if (name == "report") {
            if (!value_of(name, inline_value, has_inline, value)) return false;
            // An unknown kind returns before set_mode(), so the error names the bad value and not
            // a clash of modes.
            if (value == "outline") out.report = report_choice::outline;
            else if (value == "resources") out.report = report_choice::resources;
            else if (value == "projects") out.report = report_choice::projects;
            else return fail("--report is outline, resources or projects, not '" + value + "'");
            return set_mode(run_mode::report, name);
        }
        if (name == "export") {
            if (!value_of(name, inline_value, has_inline, value)) return false;
            if (value == "csv") out.format = export_format::csv;
            else if (value == "json") out.format = export_format::json;
            else if (value == "ical") out.format = export_format::ical;
            else return fail("--export is csv, json or ical, not '" + value + "'");
            return set_mode(run_mode::export_schedule, name);
        }
        if (name == "resource") {
            // The flag records that the option was given. Whether it suits the mode is left to
            // check_combination(), as --report may follow later in the line.
            out.has_resource = true;
            return value_of(name, inline_value, has_inline, out.resource_label);
        }
        if (name == "project") {
            out.has_project = true;
            return value_of(name, inline_value, has_inline, out.project_label);
        }
        if (name == "config") return value_of(name, inline_value, has_inline, out.config_path);
        return fail("unknown option --" + std::string(name));
    }

    // The whole word is compared, so short options cannot be joined: "-hV" is unknown.
    bool short_option(std::string_view word) {
        if (word == "-h") return set_mode(run_mode::help, "help");
        if (word == "-V") return set_mode(run_mode::version, "version");
        return fail("unknown option " + std::string(word));
    }

    // What belongs to one mode alone, and the file each mode needs.
    bool check_combination() {
        // The modes that run without a terminal. They alone need a file, refuse a second one and
        // accept --config.
        const bool batch = out.mode == run_mode::calc || out.mode == run_mode::check ||
                           out.mode == run_mode::report || out.mode == run_mode::export_schedule;
        if (out.mode != run_mode::report) {
            if (out.has_resource) return fail("--resource belongs to --report=resources");
            if (out.has_project) return fail("--project belongs to --report=projects");
            if (out.ascii) return fail("--ascii belongs to --report");
            if (out.plain) return fail("--plain belongs to --report");
        } else {
            // Being in report mode is not enough: --report=outline with --resource=A is refused
            // here, since a label narrows only its own kind of report.
            if (out.has_resource && out.report != report_choice::resources)
                return fail("--resource belongs to --report=resources");
            if (out.has_project && out.report != report_choice::projects)
                return fail("--project belongs to --report=projects");
            if (out.ascii && out.plain) return fail("--ascii and --plain exclude each other");
        }
        // An empty path can stand for "not given" because value_of() refuses an empty value.
        if (!out.config_path.empty() && !batch)
            return fail("--config belongs to --calc, --check, --report and --export");
        if (batch && !out.has_file) return fail("a task file is needed");
        if (batch && extra_files) return fail("one task file at a time");
        return true;
    }

    bool run() {
        bool options_ended = false;
        for (; at < argc; ++at) {
            const char* word = argv[at];
            // A lone "-" is a file name, and so is an empty word, whose first character is the
            // terminating zero. After "--" this holds for every word, even one like "--calc".
            if (options_ended || word[0] != '-' || std::strcmp(word, "-") == 0) {
                if (!file_argument(word)) return false;
                continue;
            }
            if (std::strcmp(word, "--") == 0) {
                options_ended = true;
                continue;
            }
            // The word has a '-' and at least one more character by now, so word[1] tells long
            // from short.
            const bool ok = word[1] == '-' ? long_option(word) : short_option(word);
            if (!ok) return false;
        }
        // Help and version need no file and skip the rules on combinations. Each word still had to
        // parse, so "--help --bogus" is an error.
        if (out.mode == run_mode::help || out.mode == run_mode::version) return true;
        return check_combination();
    }
};

} // namespace

bool parse_command_line(int argc, const char* const* argv, command_line& parsed,
                        std::string& error) {
    // Both results are reset first, so nothing from an earlier call remains. After a failure
    // `parsed` holds whatever was read before the bad word, so a caller should use it only on
    // true.
    parsed = command_line{};
    error.clear();
    parser p{argc, argv, parsed, error};
    return p.run();
}

// The pieces form one literal that lasts as long as the program, so the caller must not free it.
// The names and kinds are repeated by hand from long_option() and the statuses from
// batch_commands.h, so a change there needs one here.
const char* usage_text() {
    return "Usage: quarn [FILE]\n"
           "       quarn --calc [--config PATH] FILE\n"
           "       quarn --check [--config PATH] FILE\n"
           "       quarn --report=outline|resources|projects [--resource=LABEL]\n"
           "             [--project=LABEL] [--ascii | --plain] [--config PATH] FILE\n"
           "       quarn --export=csv|json|ical [--config PATH] FILE\n"
           "\n"
           "Without an option QUARN opens the task file FILE (or none) on the full screen.\n"
           "The options work on FILE without a terminal:\n"
           "  --calc               recalculate as Calc does and save the file\n"
           "  --check              recalculate in memory and list the commit-date and\n"
           "                       priority conflicts, one per line (exit status 2 when\n"
           "                       there are any)\n"
           "  --report=KIND        write the outline, resource assignments or project\n"
           "                       assignments report to standard output, as Print\n"
           "                       would send it to the printer\n"
           "  --resource=LABEL     the one resource of --report=resources\n"
           "  --project=LABEL      the one project of --report=projects\n"
           "  --ascii              the report as ASCII data\n"
           "  --plain              the report without the printer's control codes\n"
           "  --export=FORMAT      the computed schedule as csv, json or ical\n"
           "  --config PATH        read PATH instead of QUARN.CFG (its directory holds\n"
           "                       the printer driver)\n"
           "  -h, --help           show this text\n"
           "  -V, --version        show the version\n"
           "  --                   end of the options: a FILE may then start with '-'\n"
           "\n"
           "Exit status: 0 done, 1 an error (the message on standard error), 2 --check\n"
           "found conflicts, 3 abnormal termination.\n";
}

// The line feed is part of the text, so it can be written out as it is.
const char* version_text() {
    return "quarn " QUARN_VERSION "\n";
}
