// The command line as Unix users expect it: each option's mode and values,
// "--" and ./NAME for files that look like options, and the mistakes that
// are refused with a reason.
#include "core/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What one call of the parser yields. The line and the error are filled through references, and
// each test looks at the part that matches ok.
struct parsed_line {
    bool ok;
    command_line line;
    std::string error;
};

// Takes the words by value because it puts the program name in front, where argv[0] would be. No
// null pointer follows the last word, so the parser has to go by the count.
parsed_line parse(std::vector<const char*> words) {
    words.insert(words.begin(), "quarn");
    parsed_line result;
    result.ok = parse_command_line(static_cast<int>(words.size()), words.data(), result.line,
                                   result.error);
    return result;
}

TEST(CommandLine, EachModeWithItsFileAndValues) {
    struct row {
        std::vector<const char*> words;
        run_mode mode;
        // A null pointer and "" differ: {} expects has_file to be false, while {""} expects it to
        // be true with an empty name.
        const char* file; // nullptr: none
    } rows[] = {
        {{}, run_mode::screen, nullptr},
        {{"PLAN"}, run_mode::screen, "PLAN"},
        {{"PLAN", "EXTRA"}, run_mode::screen, "PLAN"}, // as before: the first argument
        {{""}, run_mode::screen, ""},
        {{"-"}, run_mode::screen, "-"},
        {{"--", "--help"}, run_mode::screen, "--help"},
        {{"./--help"}, run_mode::screen, "./--help"},
        {{"--help"}, run_mode::help, nullptr},
        {{"-h"}, run_mode::help, nullptr},
        {{"--version"}, run_mode::version, nullptr},
        {{"-V", "PLAN"}, run_mode::version, "PLAN"},
        {{"--calc", "PLAN"}, run_mode::calc, "PLAN"},
        {{"PLAN", "--calc"}, run_mode::calc, "PLAN"},
        {{"--check", "--", "-odd.tsk"}, run_mode::check, "-odd.tsk"},
        {{"--report=outline", "PLAN"}, run_mode::report, "PLAN"},
        {{"--report", "projects", "PLAN"}, run_mode::report, "PLAN"},
        {{"--export=ical", "PLAN"}, run_mode::export_schedule, "PLAN"},
        {{"--export", "json", "--config", "/etc/q/QUARN.CFG", "PLAN"}, run_mode::export_schedule,
         "PLAN"},
    };
    for (const row& r : rows) {
        std::string shown;
        // Joins the words into the trace, so that a failure names the command line and not just a
        // row.
        for (const char* w : r.words)
            shown += std::string(w) + " ";
        SCOPED_TRACE(shown);
        parsed_line p = parse(r.words);
        // A refused line ends the whole test here, since its mode and file would mean nothing.
        ASSERT_TRUE(p.ok) << p.error;
        EXPECT_EQ(p.line.mode, r.mode);
        EXPECT_EQ(p.line.has_file, r.file != nullptr);
        // Comparing a std::string with a null pointer is undefined, so rows without a file stop at
        // has_file.
        if (r.file != nullptr) {
            EXPECT_EQ(p.line.file, r.file);
        }
    }
}

// Values are given both as a separate word and after "=", as in "--resource ANN" and
// "--project=WEB", and both spellings must store the same plain text.
TEST(CommandLine, ReportAndExportValuesAreRead) {
    parsed_line p = parse({"--report=resources", "--resource", "ANN", "--plain", "PLAN"});
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.line.report, report_choice::resources);
    EXPECT_TRUE(p.line.has_resource);
    EXPECT_EQ(p.line.resource_label, "ANN");
    EXPECT_TRUE(p.line.plain);
    EXPECT_FALSE(p.line.ascii);

    // The whole result is replaced, so no option of the previous line can satisfy the checks
    // below.
    p = parse({"--report=projects", "--project=WEB", "--ascii", "PLAN"});
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.line.report, report_choice::projects);
    EXPECT_EQ(p.line.project_label, "WEB");
    EXPECT_TRUE(p.line.ascii);

    p = parse({"--export=csv", "--config=cfg/QUARN.CFG", "PLAN"});
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.line.format, export_format::csv);
    EXPECT_EQ(p.line.config_path, "cfg/QUARN.CFG");
}

TEST(CommandLine, MistakesAreRefusedWithTheirReason) {
    struct row {
        std::vector<const char*> words;
        // A part of the message is enough. In {"--report", "PLAN"} the option takes PLAN as its
        // value, so the reason lists the reports and does not ask for a file.
        const char* reason;
    } rows[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"-x", "PLAN"}, "unknown option -x"},
        {{"--calc"}, "a task file is needed"},
        {{"--calc", "A", "B"}, "one task file at a time"},
        {{"--calc", "--check", "PLAN"}, "cannot be combined"},
        {{"--report=pie", "PLAN"}, "--report is outline, resources or projects"},
        {{"--report", "PLAN"}, "--report is outline, resources or projects"},
        {{"--report"}, "--report needs a value"},
        {{"--export=xml", "PLAN"}, "--export is csv, json or ical"},
        {{"--export=", "PLAN"}, "--export needs a value"},
        {{"--calc=yes", "PLAN"}, "--calc takes no value"},
        {{"--resource=ANN", "--calc", "PLAN"}, "--resource belongs to --report=resources"},
        {{"--report=outline", "--resource=ANN", "PLAN"}, "--resource belongs"},
        {{"--report=resources", "--project=WEB", "PLAN"}, "--project belongs"},
        {{"--report=outline", "--ascii", "--plain", "PLAN"}, "exclude each other"},
        {{"--ascii", "PLAN"}, "--ascii belongs to --report"},
        {{"--config", "QUARN.CFG", "PLAN"}, "--config belongs"},
        {{"--config"}, "--config needs a value"},
    };
    for (const row& r : rows) {
        std::string shown;
        for (const char* w : r.words)
            shown += std::string(w) + " ";
        SCOPED_TRACE(shown);
        parsed_line p = parse(r.words);
        // Not fatal, so one wrongly accepted line does not hide the rows after it.
        EXPECT_FALSE(p.ok);
        // The message is searched, not compared, which lets rows give fragments such as "exclude
        // each other"; the full text is printed on failure.
        EXPECT_NE(p.error.find(r.reason), std::string::npos) << p.error;
    }
}

} // namespace
