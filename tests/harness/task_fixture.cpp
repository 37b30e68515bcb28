/*
 * Builds task file records in memory and writes them out as the bytes of a file. The add functions
 * start from a zeroed record, fill in the arguments and some defaults, and return a reference so
 * that a test can set further fields. Nothing is encoded until bytes is called, which takes the
 * counts from the vectors, so records may be added or changed up to then.
 */
#include "harness/task_fixture.h"

#include <cstdio>
#include <cstring>

#include "data/fields.h"

task_fixture::task_fixture() {
    std::memcpy(calendar.working_days, "NYYYYYN", 7);
    std::memcpy(calendar.hours_per_day, " 800", 4);
}

resource_rec& task_fixture::add_resource(const char* label, const char* name,
                                         const char* start_mmddyy, const char* rate) {
    resource_rec r{};
    set_text_field(r.name, name);
    set_text_field(r.label, label);
    set_text_field(r.start_date, start_mmddyy);
    set_text_field(r.hourly_rate, rate);
    // As a committed resource form leaves them: no unscheduled work, the
    // whole week for tasks.
    std::memcpy(r.total_unsch_hours, "    0", 5);
    std::memcpy(r.sch_task_eff, "10000", 5);
    resources.push_back(r);
    // This refers to the vector's own copy, and the next add_resource may move it, so finish with
    // one record before adding another. The same holds for projects and tasks.
    return resources.back();
}

project_rec& task_fixture::add_project(const char* label, const char* desc,
                                       const char* commit_mmddyy) {
    project_rec p{};
    set_text_field(p.description, desc);
    set_text_field(p.label, label);
    set_text_field(p.commit_date, commit_mmddyy);
    projects.push_back(p);
    return projects.back();
}

task_rec& task_fixture::add_task(const char* resource, const char* label, const char* desc,
                                 const char* est_hours, const char* project) {
    task_rec t{};
    set_text_field(t.description, desc);
    set_text_field(t.label, label);
    set_text_field(t.resource, resource);
    set_text_field(t.project, project);
    std::memcpy(t.priority, "50", 2);
    set_text_field(t.est_working_hours, est_hours);
    t.adjust_work_days[0] = 'Y';
    t.status[0] = 'I';
    // Month, day, year: 1 December 2026, the date resources_a_b_c also gives its resources as
    // their start.
    std::memcpy(t.date_entered, "120126", 6);
    tasks.push_back(t);
    return tasks.back();
}

std::string task_fixture::bytes() const {
    char counts[16];
    // Each count takes three digits up to 999; resources_a_b_c gives "000003003". The nine
    // characters and the terminator fit in counts, and the terminator is left out of the file.
    std::snprintf(counts, sizeof counts, "%3.3d%3.3d%3.3d", static_cast<int>(projects.size()),
                  static_cast<int>(resources.size()), static_cast<int>(tasks.size()));
    std::string out(counts, 9);
    char desc[40];
    set_text_field(desc, description.c_str());
    // Appended by length, so the field takes its full 40 bytes however short the description is.
    out.append(desc, 40);
    out.append(reinterpret_cast<const char*>(&calendar), sizeof calendar);
    // Records go out as raw memory, so the structs must match the file layout byte for byte. The
    // order of the three loops is that of the counts.
    for (const auto& p : projects)
        out.append(reinterpret_cast<const char*>(&p), sizeof p);
    for (const auto& r : resources)
        out.append(reinterpret_cast<const char*>(&r), sizeof r);
    for (const auto& t : tasks)
        out.append(reinterpret_cast<const char*>(&t), sizeof t);
    return out;
}

task_fixture resources_a_b_c() {
    task_fixture f;
    f.add_resource("A", "Resource A", "120126");
    f.add_resource("B", "Resource B", "120126");
    f.add_resource("C", "Resource C", "120126");
    f.add_task("A", "A1", "Task A1");
    f.add_task("A", "A2", "Task A2");
    f.add_task("C", "C1", "Task C1");
    return f;
}
