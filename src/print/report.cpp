/*
 * Lays out the printed reports by walking outline_list in order and sending each entry through a
 * report_writer. The outline report prints the list as it stands; the assignment reports rebuild
 * it for their own grouping, print the chosen groups, then put the mode and list back. Pages are
 * driven by the writer's lines_on_page, where 0 means that a page has not been started. ASCII data
 * skips headings, margins and footers, and repeats the group fields on each task line instead.
 */
#include "print/report.h"

#include <cstdio>
#include <cstring>

#include "data/fields.h"
#include "data/tables.h"
#include "platform/clock.h"
#include "sched/outline_list.h"

namespace {

// The footer's page line is laid out on a line of this many columns.
constexpr int page_line_width = 96;
// Holds for pages 1 to 99, as the number is padded to two places: page 3 gives "Page  3". Centred
// text gets (96 - 7) / 2 = 44 blanks before it, right-hand text 89.
constexpr int page_text_width = 7; // "Page nn"

enum class numbering { left, center, right, none };

// Any text other than the three names, a blank field included, gives centred numbers.
numbering numbering_of(const char (&field)[6]) {
    if (std::strncmp(field, "Left", 4) == 0) return numbering::left;
    if (std::strncmp(field, "Right", 5) == 0) return numbering::right;
    if (std::strncmp(field, "None", 4) == 0) return numbering::none;
    return numbering::center;
}

// The state of one report while it is written. `page` counts finished pages, and the two
// remembered indexes are used only for ASCII data, where a heading prints nothing itself but is
// kept for the tasks that follow.
struct report_run {
    report_writer w;
    const report_request& request;
    numbering page_numbering;
    int top_margin;
    int footer_at; // F: the footer starts when this many lines are on the page
    int page = 0;
    bool project_outline = false;
    int16_t remembered_project = -1;
    int16_t remembered_resource = -1;

    void title() {
        const char* description = file_identity.file_description;
        w.put_text(description, text_field_length(file_identity.file_description));
        switch (request.kind) {
        case report_type::outline:
            w.put_text(" - Task outline by ", 19);
            if (project_outline)
                w.put_text("Project ", 8);
            else
                w.put_text("Resource ", 9);
            break;
        case report_type::resource_assignments:
            w.put_text(" - Individual Task Assignments ", 31);
            break;
        case report_type::project_assignments:
            w.put_text(" - Project Assignments ", 23);
            break;
        }
        calendar_date d = clock_today();
        char date[16];
        // Two digits for each part make 14 characters and a NUL, which fits the 16 bytes; 5 March
        // 2024 gives "as of 03/05/24".
        int n = std::snprintf(date, sizeof date, "as of %02d/%02d/%02d", d.month % 100, d.day % 100,
                              d.year % 100);
        w.put_text(date, static_cast<size_t>(n));
    }

    // The detail pitch is switched off before the title pitch goes on and comes back afterwards,
    // so the two are not active together. The top margin lines are written through new_line and so
    // count towards the page's length.
    void page_head() {
        for (int i = 0; i < top_margin; ++i)
            w.new_line();
        w.put_code(w.codes.detail.off);
        w.put_code(w.codes.title.on);
        w.put_left_margin();
        title();
        w.new_line();
        w.put_code(w.codes.title.off);
        w.put_code(w.codes.detail.on);
        w.new_line();
    }

    // The page number line, the form feed, and a fresh page.
    void page_line() {
        // Counted before printing, so the first page is 1. Numbers are counted even when they are
        // not printed.
        ++page;
        char text[16];
        int n = std::snprintf(text, sizeof text, "Page %2.1i", page);
        switch (page_numbering) {
        case numbering::left:
            w.put_left_margin();
            w.put_text(text, static_cast<size_t>(n));
            break;
        case numbering::center:
            w.out.append((page_line_width - page_text_width) / 2, ' ');
            w.put_text(text, static_cast<size_t>(n));
            break;
        case numbering::right:
            w.out.append(page_line_width - page_text_width, ' ');
            w.put_text(text, static_cast<size_t>(n));
            break;
        case numbering::none:
            break;
        }
        w.new_line();
        w.out.push_back(w.codes.ff);
        // Marks the next page as not started, which head_line_if_page_starts and end_page test
        // for.
        w.lines_on_page = 0;
    }

    // The ordinary footer, once the page is full.
    void footer_check() {
        // The test for 0 lines matters when the margins leave no room: 10 lines with a bottom
        // margin of 9 make footer_at -1, and an empty page would otherwise count as full. A
        // heading adds at least two lines between checks, so a page can pass footer_at without
        // equalling it.
        if (w.ascii() || w.lines_on_page == 0 || w.lines_on_page < footer_at) return;
        w.new_line();
        page_line();
    }

    // Blank lines down to the footer and the page line. A page that the
    // footer has just ended is not followed by an empty one.
    void end_page() {
        if (w.lines_on_page == 0) return;
        while (w.lines_on_page < footer_at)
            w.new_line();
        page_line();
    }

    // The head waits for an entry to print, so a page ended by the last entry is not followed by
    // one holding only a title.
    void head_line_if_page_starts() {
        if (w.lines_on_page == 0 && !w.ascii()) page_head();
    }

    void project_line(int16_t project) {
        if (w.ascii()) {
            remembered_project = project;
            return;
        }
        w.new_line();
        w.put_left_margin();
        w.write_project_line(project);
        w.new_line();
    }

    void resource_line(int16_t resource) {
        if (w.ascii()) {
            remembered_resource = resource;
            return;
        }
        w.new_line();
        w.put_left_margin();
        w.write_resource_line(resource, project_outline);
        w.new_line();
    }

    // ASCII data prefixes every task with its resource (and project) fields.
    void task_line(int16_t task) {
        if (w.ascii()) {
            if (project_outline) w.write_project_line(remembered_project);
            w.write_resource_line(remembered_resource, project_outline);
        } else {
            w.put_left_margin();
        }
        w.write_task_line(task, project_outline);
        w.new_line();
    }

    void outline_report() {
        for (int16_t i = 0; i < outline_count; ++i) {
            const outline_entry& line = outline_list[i];
            // Skipped before the page head, so an empty entry cannot start a page.
            if (line.kind == outline_kind::empty) continue;
            head_line_if_page_starts();
            switch (line.kind) {
            case outline_kind::project:
                project_line(line.index);
                break;
            case outline_kind::resource:
                resource_line(line.index);
                break;
            case outline_kind::task:
                task_line(line.index);
                break;
            case outline_kind::empty:
                break;
            }
            footer_check();
        }
        if (!w.ascii()) end_page();
    }

    // A request equal to the table's count means every group. Otherwise the first 10 characters of
    // the labels are compared, not the indexes, so entries sharing a label are chosen together.
    bool group_chosen(const outline_entry& line) const {
        if (request.kind == report_type::resource_assignments) {
            if (request.resource == resource_count) return true;
            if (request.resource < 0 || request.resource > resource_count) return false;
            return std::strncmp(resource_table[line.index].label,
                                resource_table[request.resource].label, 10) == 0;
        }
        if (request.project == project_count) return true;
        // Tested before the label comparison, so this index is not used to look into
        // project_table. Such a group is printed only when all projects are asked for.
        if (line.index == all_other_project) return false;
        if (request.project < 0 || request.project > project_count) return false;
        return std::strncmp(project_table[line.index].label, project_table[request.project].label,
                            10) == 0;
    }

    // One group per resource (or project), each numbered from page 1, its
    // title only on its first page.
    void assignments_report() {
        const outline_kind group_kind = request.kind == report_type::resource_assignments
                                            ? outline_kind::resource
                                            : outline_kind::project;
        bool in_group = false;
        for (int16_t i = 0; i < outline_count; ++i) {
            const outline_entry& line = outline_list[i];
            if (line.kind == group_kind) {
                // Closes the previous group's page before the next group is looked at, whether or
                // not that one is chosen. Entries of a group not chosen are passed over because
                // in_group is then false.
                if (in_group && !w.ascii()) end_page();
                in_group = false;
                if (group_chosen(line)) {
                    page = 0;
                    in_group = true;
                    head_line_if_page_starts();
                    if (group_kind == outline_kind::resource)
                        resource_line(line.index);
                    else
                        project_line(line.index);
                    if (!w.ascii()) w.new_line();
                }
            } else if (in_group && line.kind == outline_kind::resource) {
                resource_line(line.index);
            } else if (in_group && line.kind == outline_kind::task) {
                task_line(line.index);
            }
            footer_check();
        }
        if (in_group && !w.ascii()) end_page();
    }
};

} // namespace

int32_t generate_report(const report_request& request, const print_options& options,
                        std::string& out) {
    report_writer writer{out, request.device, convert_report_codes(driver, options)};
    writer.left_margin = static_cast<int>(read_integer_field(options.left_margin));
    // Two lines are held back for the footer's blank line and page line. With 66 lines per page
    // and a bottom margin of 6, footer_at is 58; the two footer lines bring the page to 60 and
    // leave 6.
    report_run run{writer, request, numbering_of(options.page_numbering),
                   static_cast<int>(read_integer_field(options.top_margin)),
                   static_cast<int>(read_integer_field(options.lines_per_page) -
                                    read_integer_field(options.bottom_margin) - 2)};

    // The run holds its own copy of the writer, so the line count has to be read from here and not
    // from `writer`.
    report_writer& w = run.w;
    w.put_code(w.codes.initialize);
    w.put_code(options.lines_per_inch[0] == '8' ? w.codes.lpi8 : w.codes.lpi6);

    if (request.kind == report_type::outline) {
        run.project_outline = project_outline_mode != 0;
        run.outline_report();
        return w.line_count;
    }

    // build_outline_list follows project_outline_mode, so the mode is set before the rebuild.
    // After printing, the mode is put back and the list built again, so the rest of the program
    // finds the two in agreement; a return added in between would have to do the same.
    const int16_t saved_mode = project_outline_mode;
    project_outline_mode = request.kind == report_type::project_assignments ? 1 : 0;
    run.project_outline = project_outline_mode != 0;
    build_outline_list();
    run.assignments_report();
    project_outline_mode = saved_mode;
    build_outline_list();
    return w.line_count;
}
