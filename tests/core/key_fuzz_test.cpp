// The whole program under random keys: seeded random key sequences go
// through key translation and dispatch on random task files, now and then
// with a short run of keys that reaches deeper (a print to a file or to
// the screen, an added task, move mode, a saved file). After every key the
// invariants that must always hold are checked: the counts within the
// tables' capacities; the outline list exactly what the tables and the
// outline options give (so a task whose resource label matches no
// resource is listed nowhere, and one whose label matches is listed under
// that resource); the highlight and the current records inside it;
// screen_id a screen that exists; the window stack bounded and empty on
// the outline. Quitting starts the program again; the DOS shell is a
// shell that ends at once; the printer ports are files of the test's
// directory.
//
// QUARN_KEY_FUZZ_KEYS sets the number of keys (a short run by default);
// QUARN_KEY_FUZZ_SEED the first seed. A seed that breaks an invariant
// prints its file seed and key sequence, ready to become a test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "data/fields.h"
#include "data/tables.h"
#include "harness/random_task_file.h"
#include "harness/screen_test.h"
#include "platform/keyboard.h"
#include "sched/outline_list.h"
#include "screen/form_model.h"
#include "screen/screen_state.h"
#include "screen/windows.h"

namespace {

long env_number(const char* name, long fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::strtol(value, nullptr, 10) : fallback;
}

// The outline list as the tables and the outline options give it, built
// here independently of the program: the resource outline lists each
// resource and, while tasks are shown, each task whose resource field
// equals its label; the project outline lists each project, then the
// resources with tasks in it (every resource while tasks are hidden), then
// the "All other" group of the tasks without a project.
std::vector<outline_entry> expected_outline(int projects = project_count) {
    std::vector<outline_entry> lines;
    const auto same = [](const char* a, const char* b) { return std::memcmp(a, b, 10) == 0; };
    const auto add = [&](outline_kind kind, int index) {
        lines.push_back(outline_entry{kind, static_cast<int16_t>(index)});
    };
    const auto resources_of = [&](auto in_group) {
        for (int r = 0; r < resource_count; ++r) {
            const size_t at = lines.size();
            add(outline_kind::resource, r);
            if (tasks_shown != -1) continue;
            bool any = false;
            for (int t = 0; t < task_count; ++t)
                if (same(task_table[t].resource, resource_table[r].label) && in_group(task_table[t])) {
                    add(outline_kind::task, t);
                    any = true;
                }
            if (!any) lines.resize(at);
        }
    };
    if (project_outline_mode != 1) {
        for (int r = 0; r < resource_count; ++r) {
            add(outline_kind::resource, r);
            if (tasks_shown != -1) continue;
            for (int t = 0; t < task_count; ++t)
                if (same(task_table[t].resource, resource_table[r].label)) add(outline_kind::task, t);
        }
        return lines;
    }
    for (int p = 0; p < projects; ++p) {
        add(outline_kind::project, p);
        resources_of([&](const task_rec& t) { return same(t.project, project_table[p].label); });
    }
    add(outline_kind::project, all_other_project);
    resources_of([](const task_rec& t) { return t.project[0] == '\0'; });
    return lines;
}

bool same_lines(const std::vector<outline_entry>& lines) {
    if (outline_count != static_cast<int>(lines.size())) return false;
    for (int i = 0; i < outline_count; ++i)
        if (outline_list[i].kind != lines[static_cast<size_t>(i)].kind ||
            outline_list[i].index != lines[static_cast<size_t>(i)].index)
            return false;
    return true;
}

// The first invariant that does not hold, in words; empty when all hold.
std::string broken_invariant() {
    if (task_count < 0 || task_count > task_capacity) return "task count outside the table";
    if (resource_count < 0 || resource_count > resource_capacity) return "resource count outside the table";
    if (project_count < 0 || project_count > project_capacity) return "project count outside the table";

    const bool known_screen = screen_id == screen_outline ||
                              (screen_id >= screen_menu_file && screen_id <= screen_help);
    if (!known_screen) return "screen_id " + std::to_string(screen_id) + " is no screen";
    if (window_depth() > window_stack_limit)
        return "window stack " + std::to_string(window_depth()) + " deep";
    if (screen_id == screen_outline && window_depth() != 0)
        return "on the outline with " + std::to_string(window_depth()) + " windows open";
    if (return_state_depth() > window_stack_limit) return "return states pile up";

    // While the add-project form is open its slot is already counted
    // (Esc gives it back), and the outline does not list it yet.
    const bool reserved_project = form_id == form_add_project && screen_id != screen_outline;
    std::vector<outline_entry> expected = expected_outline();
    if (reserved_project && !same_lines(expected)) expected = expected_outline(project_count - 1);
    if (outline_count != static_cast<int>(expected.size()))
        return "outline has " + std::to_string(outline_count) + " lines, the tables give " +
               std::to_string(expected.size());
    for (int i = 0; i < outline_count; ++i)
        if (outline_list[i].kind != expected[static_cast<size_t>(i)].kind ||
            outline_list[i].index != expected[static_cast<size_t>(i)].index)
            return "outline line " + std::to_string(i) + " is not what the tables give";
    if (outline_count > 0) {
        if (outline_current < 0 || outline_current >= outline_count) return "highlight outside the outline";
        if (outline_top < 0 || outline_top > outline_current ||
            outline_current - outline_top >= outline_rows)
            return "highlight not on the outline rows shown";
    }
    // The current records are records of the tables, or none (-1; the
    // "All other" group for the project).
    if (current_task < -1 || current_task >= task_count) return "current task outside the table";
    if (current_resource < -1 || current_resource >= resource_count)
        return "current resource outside the table";
    if (current_project != all_other_project && (current_project < -1 || current_project >= project_count))
        return "current project outside the table";
    return "";
}

std::string outline_text(const outline_entry* lines, size_t count) {
    std::string out;
    for (size_t i = 0; i < count; ++i)
        out += " " + std::to_string(static_cast<int>(lines[i].kind)) + ":" + std::to_string(lines[i].index);
    return out;
}

std::string key_text(const key& k) {
    std::ostringstream out;
    if (k.extended)
        out << "key::ext(0x" << std::hex << static_cast<int>(k.code) << ")";
    else if (k.code >= 32 && k.code < 127 && k.code != '\'' && k.code != '\\')
        out << "'" << static_cast<char>(k.code) << "'";
    else
        out << "key(char(" << static_cast<int>(k.code) << "))";
    return out.str();
}

// Random keys, weighted toward what reaches the program's screens.
class key_source {
  public:
    explicit key_source(unsigned seed) : random_(seed) {}

    // The next keys: usually one, now and then (from the outline) a short
    // run that reaches a deeper screen.
    std::vector<key> next() {
        const int roll = pick(0, 999);
        if (roll < 40 && screen_id == screen_outline) return excursion();
        if (roll < 300) return {key::ext(pick_of(navigation))};
        if (roll < 430) return {key::ext(static_cast<uint8_t>(scan::f1 + pick(0, 9)))};
        if (roll < 530) return {key(static_cast<char>(pick_of(menu_letters)))};
        if (roll < 620) return {key('\r')};
        if (roll < 690) return {key(char(27))};
        if (roll < 730) return {key('\t')};
        if (roll < 750) return {key::ext(scan::shift_tab)};
        if (roll < 780) return {key(char(8))};
        if (roll < 800) return {key::ext(scan::del)};
        // Characters a form takes; never '/' or '.', so that a typed path
        // cannot lead out of the test's directory.
        return {key(static_cast<char>(pick_of(typed)))};
    }

  private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    template <size_t N> uint8_t pick_of(const uint8_t (&items)[N]) {
        return items[static_cast<size_t>(pick(0, static_cast<int>(N) - 1))];
    }

    std::vector<key> excursion() {
        const key f2 = key::ext(scan::f2), down = key::ext(scan::down), enter('\r');
        switch (pick(0, 6)) {
        case 0: // the outline printed to a file
            return {key::ext(scan::f8), down, down, enter, f2};
        case 1: // the outline printed to the screen, and looked through
            return {key::ext(scan::f8), down, enter, f2, key::ext(scan::pgdn), key::ext(scan::right)};
        case 2: // the outline sent to the printer (a file standing in for the port)
            return {key::ext(scan::f8), enter, f2};
        case 3: // a task added
            return {key::ext(scan::f9), 'N', 'E', 'W', key('\t'), 'R', '1', f2};
        case 4: // move mode
            return {key::ext(scan::f7), down, down, key::ext(scan::up), enter};
        case 5: // resource or project assignments to the screen or a file
            return {'P', pick(0, 1) == 0 ? key('R') : key('P'), enter, down, pick(0, 1) == 0 ? down : enter,
                    enter, f2};
        default: // saved
            return {key::ext(scan::f4)};
        }
    }

    static constexpr uint8_t navigation[] = {scan::up,   scan::down, scan::left,      scan::right,
                                             scan::pgup, scan::pgdn, scan::home,      scan::end,
                                             scan::ctrl_home, scan::ctrl_end};
    static constexpr uint8_t menu_letters[] = {'F', 'E', 'A', 'D', 'R', 'C', 'P'};
    static constexpr uint8_t typed[] = {'A', 'B', 'N', 'R', 'T', 'P', 'Y', 'N', 'I', 'a', 'z',
                                        '0', '1', '2', '5', '9', ' ', '+', '-', '*'};
    std::mt19937 random_;
};

// The environment variables the fuzzer sets for its run, and puts back.
constexpr const char* fuzz_environment[] = {"SHELL",      "QUARN_LPT1", "QUARN_LPT2", "QUARN_LPT3",
                                            "QUARN_COM1", "QUARN_COM2"};

class KeyFuzz : public screen_test {
  protected:
    void SetUp() override {
        screen_test::SetUp();
        for (const char* name : fuzz_environment) {
            const char* value = std::getenv(name);
            saved_.emplace_back(value != nullptr, value != nullptr ? value : "");
        }
        setenv("SHELL", "/bin/true", 1); // File, DOS shell: a shell that ends at once
        // Every port is a plain file of the test's directory, so that a
        // report sent to the printer never reaches a real device.
        for (size_t i = 1; i < std::size(fuzz_environment); ++i) {
            const std::string port = dir() + "/" + std::string(fuzz_environment[i] + 6) + ".OUT";
            write_file(std::string(fuzz_environment[i] + 6) + ".OUT", "");
            setenv(fuzz_environment[i], port.c_str(), 1);
        }
        // A printer driver, as the shipped configuration names one, so that
        // the print forms open filled in and a report can be made.
        driver_rec d{};
        set_text_field(d.driver_name, "FUZZ");
        set_text_field(d.out_device, "Printer");
        set_text_field(d.port, "LPT1");
        set_text_field(d.out_name, "REPORT");
        set_text_field(d.lines_per_page, "66");
        set_text_field(d.left_margin, " 5");
        set_text_field(d.top_margin, " 3");
        set_text_field(d.bottom_margin, " 3");
        set_text_field(d.page_number, "Center");
        set_text_field(d.lines_per_inch, "6");
        set_text_field(d.title_pitch, "Expanded");
        set_text_field(d.headings_pitch, "10 pitch");
        set_text_field(d.detail_pitch, "12 pitch");
        set_text_field(d.code_initialize, "1B40");
        write_file("FUZZ.DRV", std::string(reinterpret_cast<const char*>(&d), sizeof d));
        config_image c = test_config();
        set_text_field(c.printer_driver, "FUZZ");
        write_config(c);
    }
    void TearDown() override {
        for (size_t i = 0; i < std::size(fuzz_environment); ++i) {
            if (saved_[i].first)
                setenv(fuzz_environment[i], saved_[i].second.c_str(), 1);
            else
                unsetenv(fuzz_environment[i]);
        }
        screen_test::TearDown();
    }

    std::vector<std::pair<bool, std::string>> saved_;
};

TEST_F(KeyFuzz, random_keys_on_random_files_keep_every_invariant) {
    const long total = env_number("QUARN_KEY_FUZZ_KEYS", 20000);
    const auto first_seed = static_cast<unsigned>(env_number("QUARN_KEY_FUZZ_SEED", 1));
    constexpr long keys_per_file = 1500;

    long typed = 0, files = 0, restarts = 0;
    long on_screen[screen_help + 1] = {};
    for (unsigned seed = first_seed; typed < total; ++seed, ++files) {
        write_file("RAND.TSK", random_task_file(seed).bytes());
        restart("RAND");
        key_source source(seed);
        std::vector<key> sequence;
        for (long n = 0; n < keys_per_file && typed < total;) {
            for (const key& k : source.next()) {
                sequence.push_back(k);
                keys({k});
                ++n;
                ++typed;
                if (quit()) {
                    // Exit ends the program: it starts again on the file as
                    // it is now (saved, or as written).
                    restart("RAND");
                    ++restarts;
                }
                ++on_screen[std::clamp<int>(screen_id, 0, screen_help)];
                const std::string broken = broken_invariant();
                if (!broken.empty()) {
                    std::string listing;
                    for (size_t i = 0; i < sequence.size(); ++i)
                        listing += (i % 8 == 0 ? "\n    " : " ") + key_text(sequence[i]) + ",";
                    FAIL() << "seed " << seed << " (random_task_file(" << seed << ")), key "
                           << sequence.size() << ": " << broken << "\nkeys:" << listing << dump()
                           << "highlight " << outline_current << ", top " << outline_top
                           << "; current task " << current_task << " of " << task_count
                           << ", resource " << current_resource << " of " << resource_count
                           << ", project " << current_project << " of " << project_count
                           << "\noutline: " << outline_text(outline_list, static_cast<size_t>(outline_count))
                           << "\ntables give: "
                           << outline_text(expected_outline().data(), expected_outline().size());
                }
            }
        }
    }
    std::printf("key fuzz: %ld keys on %ld random files, %ld restarts after Exit; keys ending on"
                " outline %ld, menus %ld, forms %ld, choice lists %ld, pop-ups %ld, messages %ld,"
                " move mode %ld, report view %ld, help %ld\n",
                typed, files, restarts, on_screen[screen_outline],
                on_screen[2] + on_screen[3] + on_screen[4] + on_screen[5] + on_screen[6] +
                    on_screen[7] + on_screen[8],
                on_screen[screen_form], on_screen[screen_choice], on_screen[screen_popup],
                on_screen[screen_message], on_screen[screen_move], on_screen[screen_report],
                on_screen[screen_help]);
    // What the run left in its directory: the reports printed to files and
    // to the printer's stand-in show that printing was reached.
    std::string left;
    for (const auto& entry : std::filesystem::directory_iterator(dir()))
        left += " " + entry.path().filename().string() + " (" +
                 std::to_string(entry.is_regular_file() ? entry.file_size() : 0) + ")";
    std::printf("key fuzz: files left:%s\n", left.c_str());
}

} // namespace
