/*
 * Draws a whole task file from one seeded generator: first the calendar, then how many records
 * there are, then the projects, resources and tasks. All draws share g, so their order is part of
 * what a seed means, and a draw added or moved changes what follows it. Records are added with
 * little more than a name and then filled in place through the reference that the add call
 * returns.
 */
#include "harness/random_task_file.h"

#include <cstring>
#include <string>

#include "data/fields.h"
#include "harness/working_set_generator.h"

task_fixture random_task_file(unsigned seed, int odd) {
    working_set_generator g(seed);
    g.odd_dates = odd;
    g.odd_numbers = odd;
    task_fixture f;
    f.description = "RANDOM " + std::to_string(seed);
    // Replaces the Monday-Friday week set by the fixture's constructor with one of seven working
    // days.
    if (g.chance(20)) std::memcpy(f.calendar.working_days, "YYYYYYY", 7);
    if (g.chance(30)) g.date(f.calendar.holiday[0].date, 2026);

    const int projects = g.pick(0, 5);
    const int resources = g.pick(0, 8);
    const int tasks = g.pick(0, 40);
    for (int p = 0; p < projects; ++p) {
        // The reference points into the fixture's vector, so it is good only until the next
        // add_project.
        project_rec& pr = f.add_project("", ("Project " + std::to_string(p)).c_str());
        g.label(pr.label, 'P', 7);
        if (g.chance(40)) g.date(pr.commit_date, 2027);
    }
    for (int r = 0; r < resources; ++r) {
        resource_rec& rr = f.add_resource("", ("Resource " + std::to_string(r)).c_str(), "");
        g.label(rr.label, 'R', 10);
        g.date(rr.start_date, 2026, 0);
        g.number(rr.hourly_rate, 0, 99999);
        if (g.chance(20)) g.number(rr.unsch[0].hours, 0, 4000);
    }
    for (int t = 0; t < tasks; ++t) {
        task_rec& tr = f.add_task("", "", ("Task " + std::to_string(t)).c_str());
        g.label(tr.label, 'T', 60);
        g.label(tr.resource, 'R', 12); // now and then a resource that is not there
        if (g.chance(60))
            g.label(tr.project, 'P', 9);
        else
            std::memset(tr.project, 0, sizeof tr.project);
        g.number(tr.est_working_hours, 0, 20000);
        if (g.chance(30)) {
            g.number(tr.act_working_hours, 0, 5000);
            g.number(tr.percent_complete, 0, 100);
        }
        g.number(tr.priority, 0, 99);
        // Overrides the 'I' that add_task put there.
        tr.status[0] = g.chance(80) ? 'A' : 'I';
        g.date(tr.date_entered, 2026, 0);
        if (g.chance(20)) g.date(tr.commit_date, 2027);
        if (g.chance(10)) g.date(tr.actual_completion, 2026, 0);
    }
    return f;
}
