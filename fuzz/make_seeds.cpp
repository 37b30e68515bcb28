// Writes the seed corpus of every fuzz target from real files: the
// shipped QUARN.CFG, drivers and demo task file (made at build time from
// share/), the test fixtures' task files and random task files of the
// tests' own generator, and the key strings of the terminals the decoder
// knows.
//
//   make_seeds SHARE_DIR CORPUS_DIR
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/records.h"
#include "data/task_file.h"
#include "harness/random_task_file.h"
#include "harness/task_fixture.h"

namespace fs = std::filesystem;

namespace {

// Root of the output. main() sets it before the first seed() call, and each target gets a
// directory of its own below it.
fs::path corpus;

// An input that cannot be opened ends the program with status 1, so callers need no check of their
// own.
std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "make_seeds: %s cannot be read\n", path.c_str());
        std::exit(1);
    }
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A file already there under the same name is replaced, so the seeds of one target need different
// names.
void seed(const char* target, const std::string& name, const std::string& bytes) {
    fs::create_directories(corpus / target);
    std::ofstream out(corpus / target / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The first task, resource and project of a task file, as the archive
// target reads them after its selector byte.
std::string first_records(const std::string& file, char selector) {
    task_file_counts counts;
    // Unreadable counts give an empty string without even the selector byte, so the archive seed
    // is then an empty file.
    if (!read_task_file_counts(file, counts)) return {};
    // Projects, resources and tasks follow the 40 bytes at description_at and the settings record,
    // so each offset needs the counts of the tables before it. With 2 projects and 3 resources the
    // tasks begin at head + 2 * sizeof(project_rec) + 3 * sizeof(resource_rec).
    const size_t head = counts.description_at + 40 + sizeof(settings_rec);
    const size_t projects = head;
    const size_t resources = projects + sizeof(project_rec) * static_cast<size_t>(counts.projects);
    const size_t tasks = resources + sizeof(resource_rec) * static_cast<size_t>(counts.resources);
    std::string out(1, selector);
    auto take = [&](size_t at, size_t n, bool present) {
        // A record that is absent or cut off by the end of the file becomes zero bytes of the same
        // size, which keeps the result at one fixed length.
        out += present && at + n <= file.size() ? file.substr(at, n) : std::string(n, '\0');
    };
    // The result holds task, resource, project, the reverse of their order in the file.
    take(tasks, sizeof(task_rec), counts.tasks > 0);
    take(resources, sizeof(resource_rec), counts.resources > 0);
    take(projects, sizeof(project_rec), counts.projects > 0);
    return out;
}

// The report target's head: kind, device, which record, outline, then the
// print options taken from a driver's defaults.
std::string report_head(int kind, int device, int which, int outline, const std::string& drv) {
    driver_rec d{};
    // Copies no more than the driver file holds; a short one leaves the rest of the record at
    // zero.
    std::memcpy(&d, drv.data(), std::min(drv.size(), sizeof d));
    print_options o{};
    // Each length is that of the destination field, so the driver's field must be at least as
    // wide.
    std::memcpy(o.out_device, d.out_device, sizeof o.out_device);
    std::memcpy(o.port, d.port, sizeof o.port);
    std::memcpy(o.out_name, d.out_name, sizeof o.out_name);
    std::memcpy(o.lines_per_page, d.lines_per_page, sizeof o.lines_per_page);
    std::memcpy(o.left_margin, d.left_margin, sizeof o.left_margin);
    std::memcpy(o.top_margin, d.top_margin, sizeof o.top_margin);
    std::memcpy(o.bottom_margin, d.bottom_margin, sizeof o.bottom_margin);
    std::memcpy(o.page_numbering, d.page_number, sizeof o.page_numbering);
    std::memcpy(o.lines_per_inch, d.lines_per_inch, sizeof o.lines_per_inch);
    std::memcpy(o.title_pitch, d.title_pitch, sizeof o.title_pitch);
    std::memcpy(o.headings_pitch, d.headings_pitch, sizeof o.headings_pitch);
    std::memcpy(o.detail_pitch, d.detail_pitch, sizeof o.detail_pitch);
    std::string out;
    // These four bytes and the raw options must match the layout of the struct report_head in
    // report_fuzz.cpp, which reads them back with one memcpy.
    for (int b : {kind, device, which, outline})
        out += static_cast<char>(b);
    out.append(reinterpret_cast<const char*>(&o), sizeof o);
    return out;
}

// Keys as xterm, rxvt, screen/tmux and the Linux console send them.
const char* const terminal_keys[] = {
    "a", "Z", "\r", "\n", "\t", "\x7f", "\x08", "\x1b", "\033a", "\x1b[A", "\x1b[B", "\x1bOC",
    "\x1bOD", "\x1b[H", "\x1b[F", "\x1b[1~", "\x1b[4~", "\x1b[5~", "\x1b[6~", "\x1b[2~",
    "\x1b[3~", "\x1b[Z", "\x1b\t", "\x1bOP", "\x1bOQ", "\x1bOR", "\x1bOS", "\x1b[15~",
    "\x1b[17~", "\x1b[24~", "\x1b[1;5H", "\x1b[1;5F", "\x1b[1;2A", "\x1b[1;3B", "\x1b[5;5~",
    "\x1b[7^", "\x1b[8^", "\x1b[2$", "\x1b[3@", "\x1bOa", "\x1bOd", "\x1b[[A", "\x1b[[E",
    "\x1b[11~", "\x1b[1;2P", "\x1b\x1b[A", "\xc3\xa9", "\x80", "\xff",
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_seeds SHARE_DIR CORPUS_DIR\n");
        return 2;
    }
    const fs::path share = argv[1];
    corpus = argv[2];
    const std::string demo = read(share / "DEMO.TSK");
    const std::string cfg = read(share / "QUARN.CFG");
    const std::string text_drv = read(share / "TEXT.DRV");
    const std::string dot_drv = read(share / "DOTMATRX.DRV");

    // The order counts: the fixed entries take indexes 0 to 4 and random_1 starts at 5, which the
    // random_3 report seed below relies on. demo_blank_counts swaps the nine count characters for
    // space-padded ones, so the demo file must have at least nine bytes.
    std::vector<std::pair<std::string, std::string>> task_files = {
        {"demo", demo},
        {"resources_a_b_c", resources_a_b_c().bytes()},
        {"empty", task_fixture().bytes()},
        {"demo_cut", demo.substr(0, demo.size() / 2)},
        {"demo_blank_counts", "  1  2  3" + demo.substr(9)},
    };
    for (unsigned s = 1; s <= 6; ++s)
        task_files.emplace_back("random_" + std::to_string(s), random_task_file(s, 10).bytes());

    for (const auto& [name, bytes] : task_files) {
        seed("task_file", name, bytes);
        // The selector is the length of the name, which varies it between seeds: "demo" gives 4,
        // "resources_a_b_c" gives 15.
        seed("archive", name, first_records(bytes, static_cast<char>(name.size())));
    }
    // The "#" head starts the target from patterned tables again.
    seed("task_file", "demo_on_patterned_tables", "#" + demo);

    seed("config", "shipped", cfg);
    seed("config", "shipped_calendar_only", cfg.substr(0, sizeof(settings_rec)));
    std::string fuzz_driver = cfg;
    // All eight bytes are written, zeros included, so nothing of the shipped name is left in them
    // behind FUZZ. The configuration must reach that far, as memcpy does not check.
    std::memcpy(fuzz_driver.data() + offsetof(config_image, printer_driver), "FUZZ\0\0\0\0", 8);
    seed("config", "shipped_naming_fuzz_driver", fuzz_driver);

    seed("driver", "text", text_drv);
    seed("driver", "dot_matrix", dot_drv);
    seed("driver", "dot_matrix_cut", dot_drv.substr(0, 200));

    const std::string* drivers[] = {&dot_drv, &text_drv};
    // Three kinds by four devices give twelve seeds. Only kind 2 sets the project outline bit;
    // even devices use the dot matrix driver and odd ones the text driver.
    for (int kind = 0; kind < 3; ++kind)
        for (int device = 0; device < 4; ++device)
            seed("report", "demo_" + std::to_string(kind) + "_" + std::to_string(device),
                 report_head(kind, device, kind, kind == 2 ? 1 : 0, *drivers[device % 2]) + demo);
    // Index 7 is random_3. Outline byte 2 has bit 1 set and bit 0 clear, so the target sets
    // tasks_shown to 0 with the project outline off.
    seed("report", "random_3", report_head(0, 2, 0, 2, dot_drv) + task_files[7].second);

    std::string all_keys;
    for (const char* k : terminal_keys)
        all_keys += k;
    // These three seeds carry the same joined keys and differ in their first two bytes alone.
    seed("decode", "xterm_more", std::string("\x7f\x20", 2) + all_keys);
    seed("decode", "linux_ctrl", std::string("\x7f\x09", 2) + all_keys);
    seed("decode", "terminfo_final", std::string("\x08\x10", 2) + all_keys);
    // The number is the position in terminal_keys, so a key inserted in the middle renames the
    // seeds after it.
    int n = 0;
    for (const char* k : terminal_keys)
        seed("decode", "key_" + std::to_string(n++), std::string("\x7f\x20", 2) + k);
    return 0;
}
