// F2 on the record forms, driven by keys: where new tasks and resources go,
// renames carried into the tasks, hours added and subtracted, the status
// of a task with progress, manual against automatic recalculation and a
// recalculation that cannot finish after a commit.
#include "core/commit_commands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/dispatch.h"
#include "core/form_commands.h"
#include "data/fields.h"
#include "data/tables.h"
#include "harness/screen_test.h"
#include "harness/task_fixture.h"
#include "platform/keyboard.h"
#include "sched/outline_list.h"
#include "sched/schedule.h"
#include "screen/form_model.h"
#include "screen/screen_state.h"
#include "screen/video.h"

namespace {

const key up = key::ext(scan::up);
const key down = key::ext(scan::down);
const key f2 = key::ext(scan::f2);
const key f9 = key::ext(scan::f9);
const key enter = '\r';
const key tab = '\t';

std::string label_of(const task_rec& t) {
    return text_field(t.label);
}

// The task labels with their resources in table order.
std::string task_order() {
    // Each entry ends in a blank, the last one too, so expected strings must do the same: "A1/A
    // A2/A C1/C ".
    std::string order;
    for (int t = 0; t < task_count; ++t)
        order += label_of(task_table[t]) + "/" + text_field(task_table[t].resource) + " ";
    return order;
}

// Writes a value into the open form's edit buffer as typing would leave it:
// the bytes after the text are NULs and the form counts as changed.
void put(int offset, int width, const char* value) {
    // Clearing the full width first removes what a longer old value would leave behind. The value
    // must not be longer than width, or the copy runs into the next field.
    std::memset(edit_buffer + offset, 0, static_cast<size_t>(width));
    std::memcpy(edit_buffer + offset, value, std::strlen(value));
    // The buffer is written without a keystroke, so the flag that typing would set has to be set
    // here. The program's flags use -1 for true.
    form_modified = -1;
}

// Starts the program on a small known plan and drives its forms. Most fields are filled straight
// in the edit buffer through put(), while keys go through the program's own handling, so opening,
// leaving and committing a form run the real code. Results are then read from the global tables
// and the screen.
class CommitForms : public screen_test {
  protected:
    // Resources A (tasks A1 A2), B (none), C (C1): the resource outline is
    // A, A1, A2, B, C, C1.
    // A case of a table starts the program afresh.
    void load_a_b_c(char manual_recalc = 'N') {
        // Program state is global, so it is cleared before the new configuration and plan are
        // written, and both files are in place when start() runs.
        reset_program_for_test();
        config_image c = test_config();
        c.manual_recalc[0] = manual_recalc;
        write_config(c);
        write_file("PLAN.TSK", resources_a_b_c().bytes());
        start("PLAN");
        // Three resources and three tasks make six lines. A failure here ends only this helper;
        // the calling test goes on.
        ASSERT_EQ(outline_count, 6) << dump();
    }

    // Moves with real Tab keys, so each field is left as a user would leave it. The guard ends the
    // loop after 40 tabs if the field is never reached, and the assertion then reports it.
    void tab_to_field(int n) {
        for (int guard = 0; current_field != n && guard < 40; ++guard)
            keys({tab});
        ASSERT_EQ(current_field, n);
    }

    // F9 on the highlighted line, a task for `resource` filled in, F2.
    void add_task_for(const char* resource, const char* label,
                      const char* commit_date = "") {
        keys({f9});
        ASSERT_EQ(form_id, form_add_task);
        put(0, 40, "New task");
        put(40, 10, label);
        put(add_task_resource, 10, resource);
        // The default empty date leaves six NULs, which means the task has no commit date.
        put(add_task_commit_date, 6, commit_date);
        // Hours are stored in hundredths without a point, right-justified: "  4000" is 40.00
        // hours.
        put(add_task_est_working_hours, 6, "  4000");
        keys({f2});
    }

    // Looks at the drawn colour of one cell of the bottom row, not at recalc_pending, so it also
    // proves that the bar was repainted.
    bool calc_lit() const { return attr(25, 57) == role_attribute(role_bar_alert); }
};

TEST_F(CommitForms, ANewTaskGoesWhereItsResourceWorksThrough) {
    struct {
        const char* name;
        // The outline line highlighted before F9, counted from 0 in A, A1, A2, B, C, C1: 1 is A1
        // and 5 is C1.
        int line;
        const char* resource;
        const char* order;
    } cases[] = {
        {"on the resource's own line: first of its tasks", 0, "A", "N/A A1/A A2/A C1/C "},
        {"on a task of that resource: right after it", 1, "A", "A1/A N/A A2/A C1/C "},
        {"for another resource: after its last task", 5, "A", "A1/A A2/A N/A C1/C "},
        {"for a resource with no tasks: at the end", 0, "B", "A1/A A2/A C1/C N/B "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        load_a_b_c();
        go_to_line(c.line);
        add_task_for(c.resource, "N");
        EXPECT_EQ(screen_id, screen_outline) << dump();
        EXPECT_EQ(task_order(), c.order);
        // The index is used on the table next, so a negative "no task" value has to stop the test
        // here.
        ASSERT_GE(current_task, 0);
        const task_rec& added = task_table[current_task];
        EXPECT_EQ(label_of(added), "N");
        EXPECT_EQ(added.status[0], 'I');
        EXPECT_EQ(text_field(added.est_working_hours), "  4000");
        EXPECT_NE(text_field(added.date_entered), "") << "the date the form was filled with";
        EXPECT_NE(text_field(added.est_end), "") << "scheduled at once";
        // The highlight is on the new task's line.
        EXPECT_EQ(outline_list[outline_current].kind, outline_kind::task);
        // The outline holds table indexes, so after the insertion it must have been rebuilt for
        // this to point at the new task.
        EXPECT_EQ(outline_list[outline_current].index, current_task);
        EXPECT_EQ(recalc_pending, 0);
        EXPECT_FALSE(calc_lit());
    }
}

TEST_F(CommitForms, ManualRecalcSchedulesTheNewTaskAloneAndChecksNoConflicts) {
    // The new task is due on its first day but takes five: a commit conflict
    // that only a conflict check finds.
    for (char manual : {'N', 'Y'}) {
        SCOPED_TRACE(manual);
        load_a_b_c(manual);
        // Taken before the insertion. The new task goes in at index 0, so C1 moves from 2 to 3 and
        // A1 from 0 to 1 in the checks below.
        const std::string c1_end = text_field(task_table[2].est_end);
        const std::string a1_start = text_field(task_table[0].est_start);
        go_to_line(0);
        add_task_for("A", "N", "120126");
        EXPECT_EQ(task_order(), "N/A A1/A A2/A C1/C ");
        EXPECT_NE(text_field(task_table[0].est_end), "") << "the new task is scheduled";
        if (manual == 'N') {
            EXPECT_EQ(recalc_pending, 0);
            EXPECT_FALSE(calc_lit());
            EXPECT_EQ(conflicts_present, -1);
            EXPECT_NE(text_field(task_table[0].commit_conflict), "");
        } else {
            EXPECT_EQ(recalc_pending, -1);
            EXPECT_TRUE(calc_lit()) << dump();
            EXPECT_EQ(conflicts_present, 0);
            EXPECT_EQ(text_field(task_table[0].commit_conflict), "");
            // The tasks after it keep their old schedule until Calc.
            EXPECT_EQ(text_field(task_table[1].est_start), a1_start);
        }
        // C1 belongs to another resource, so its end must stay the same in both modes.
        EXPECT_EQ(text_field(task_table[3].est_end), c1_end);
    }
}

TEST_F(CommitForms, AResourceAddedOnTheFirstResourceBecomesTheSecond) {
    load_a_b_c();
    go_to_line(0);
    // Runs the command directly instead of walking through the menus; the form it opens is then
    // driven by keys.
    dispatch_command(command::add_resource);
    ASSERT_EQ(form_id, form_add_resource);
    put(0, 40, "New resource");
    put(40, 10, "N");
    keys({f2});
    EXPECT_EQ(screen_id, screen_outline) << dump();
    ASSERT_EQ(resource_count, 4);
    EXPECT_EQ(text_field(resource_table[1].label), "N");
    EXPECT_EQ(text_field(resource_table[2].label), "B");
    // The cast matters: where plain char is signed, the byte 0xFF would compare as -1 and never
    // equal 0xFF.
    EXPECT_EQ(static_cast<unsigned char>(resource_table[1].edit_marker[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(resource_table[1].edit_marker[1]), 0xFF);
    EXPECT_EQ(current_resource, 1);
    EXPECT_EQ(outline_list[outline_current].kind, outline_kind::resource);
    EXPECT_EQ(outline_list[outline_current].index, 1);
    // The table index is 1 but the outline line is 3, because A's two tasks are listed between A
    // and N.
    EXPECT_EQ(outline_current, 3) << "A, A1, A2, N";
    EXPECT_EQ(file_changed, -1);
}

TEST_F(CommitForms, RenamingAResourceCarriesTheNewLabelIntoItsTasksOnly) {
    config_image c = test_config();
    write_config(c);
    task_fixture f;
    f.add_resource("A", "Resource A", "120126");
    f.add_resource("C", "Resource C", "120126");
    f.add_task("A", "A1", "Task A1");
    f.add_task("C", "C1", "Task C1");
    // "A" with other bytes after its end is not the label A.
    task_rec& odd = f.add_task("A", "AX", "Task AX");
    // Byte 5 lies past the end of the text "A" but inside the ten-byte field. The rename matches
    // whole fields, so this task is not taken for one of A's.
    odd.resource[5] = 'x';
    write_file("PLAN.TSK", f.bytes());
    start("PLAN");
    go_to_line(0);
    keys({enter});
    ASSERT_EQ(form_id, form_edit_resource);
    put(40, 10, "Z");
    keys({f2});
    EXPECT_EQ(screen_id, screen_outline) << dump();
    EXPECT_EQ(text_field(resource_table[0].label), "Z");
    EXPECT_EQ(text_field(task_table[0].resource), "Z");
    EXPECT_EQ(text_field(task_table[1].resource), "C");
    // The raw bytes are checked because the text alone would not show whether the byte past its
    // end survived.
    EXPECT_EQ(task_table[2].resource[0], 'A');
    EXPECT_EQ(task_table[2].resource[5], 'x');
}

TEST_F(CommitForms, RenamingAProjectCarriesTheNewLabelIntoItsTasks) {
    task_fixture f;
    f.add_project("P", "Project P");
    f.add_project("Q", "Project Q");
    f.add_resource("A", "Resource A", "120126");
    f.add_task("A", "A1", "Task A1", "   800", "P");
    f.add_task("A", "A2", "Task A2", "   800", "Q");
    f.add_task("A", "A3", "Task A3", "   800", "P");
    write_file("PLAN.TSK", f.bytes());
    start("PLAN");
    // The edit command opens the project with this index. It is set by hand because no outline
    // line was chosen.
    current_project = 0;
    dispatch_command(command::edit_project);
    ASSERT_EQ(form_id, form_edit_project);
    put(40, 10, "R");
    keys({f2});
    EXPECT_EQ(screen_id, screen_outline) << dump();
    EXPECT_EQ(text_field(project_table[0].label), "R");
    // The first and third task carried P and must follow the rename; the second carried Q and must
    // not.
    EXPECT_EQ(text_field(task_table[0].project), "R");
    EXPECT_EQ(text_field(task_table[1].project), "Q");
    EXPECT_EQ(text_field(task_table[2].project), "R");
}

TEST_F(CommitForms, AProjectAddedIsAppendedAndRolledUp) {
    for (char manual : {'N', 'Y'}) {
        SCOPED_TRACE(manual);
        load_a_b_c(manual);
        dispatch_command(command::add_project);
        ASSERT_EQ(form_id, form_add_project);
        put(0, 40, "Project P");
        put(40, 10, "P");
        keys({f2});
        EXPECT_EQ(screen_id, screen_outline) << dump();
        ASSERT_EQ(project_count, 1);
        EXPECT_EQ(text_field(project_table[0].label), "P");
        // Even a project without tasks makes a recalculation due: it is done at once in automatic
        // mode and left pending in manual mode.
        EXPECT_EQ(recalc_pending, manual == 'N' ? 0 : -1);
    }
}

TEST_F(CommitForms, HoursAreAddedAndSubtractedInTheTaskEditForm) {
    struct {
        const char* name;
        // The hours before and after are raw field bytes in hundredths, while the typed value has
        // a decimal point: 1250 + 125 = 1375, and 250 - 500 = -250, padded to six characters.
        const char* hours;
        const char* typed;
        const char* stored;
    } cases[] = {
        {"12.50 + 1.25", "  1250", "1.25", "  1375"},
        {"2.50 - 5.00", "   250", "-5.00", "  -250"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        load_a_b_c();
        go_to_line(1);
        keys({enter});
        ASSERT_EQ(form_id, form_edit_task);
        // The cursor must be on the actual hours, because "+" opens the add and subtract form from
        // that field.
        tab_to_field(9);
        const int hours_at = field_offset_of(9);
        // Copies exactly six bytes, so the field is full and has no NUL after it.
        std::memcpy(edit_buffer + hours_at, c.hours, 6);
        put(field_offset_of(11), 3, " 10");
        type("+");
        ASSERT_EQ(form_id, form_add_subtract_hours) << dump();
        type(c.typed);
        keys({f2});
        ASSERT_EQ(form_id, form_edit_task) << dump();
        // Only the edit buffer has changed so far; the task table gets the sum when the task form
        // itself is committed.
        EXPECT_EQ(std::string(edit_buffer + hours_at, 6), c.stored);
        EXPECT_EQ(current_field, 10) << "the cursor goes on to the next field";
        EXPECT_EQ(screen_id, screen_form);
        EXPECT_EQ(progress_entered, -1);
    }
    // The sum is stored when the form is committed, with the task active.
    load_a_b_c();
    go_to_line(1);
    keys({enter});
    tab_to_field(9);
    std::memcpy(edit_buffer + field_offset_of(9), "  1250", 6);
    put(field_offset_of(11), 3, " 10");
    type("+");
    type("1.25");
    // The first F2 closes the hours form and puts the sum in the field, the second commits the
    // task form.
    keys({f2, f2});
    EXPECT_EQ(screen_id, screen_outline) << dump();
    EXPECT_EQ(std::string(task_table[0].act_working_hours, 6), "  1375");
    EXPECT_EQ(task_table[0].status[0], 'A');

    // A negative sum is refused by the form's own check.
    load_a_b_c();
    go_to_line(1);
    keys({enter});
    tab_to_field(9);
    std::memcpy(edit_buffer + field_offset_of(9), "   250", 6);
    put(field_offset_of(11), 3, " 10");
    type("+");
    type("-5.00");
    // The hours form accepts -2.50; it is the second F2, on the task form, that is refused.
    keys({f2, f2});
    EXPECT_EQ(form_id, form_edit_task);
    EXPECT_TRUE(screen_contains("Actual working hours must be greater than 0")) << dump();
    EXPECT_EQ(text_field(task_table[0].act_working_hours), "") << "nothing stored";
}

TEST_F(CommitForms, ASumTheHoursFieldCannotHoldIsRefused) {
    load_a_b_c();
    go_to_line(1);
    keys({enter});
    tab_to_field(9);
    // 9999.00 hours is still within the field. Adding 1.00 gives 1000000 hundredths, seven digits
    // for six places.
    std::memcpy(edit_buffer + field_offset_of(9), "999900", 6);
    type("+");
    type("1.00");
    keys({f2});
    EXPECT_TRUE(screen_contains("Hours must be less than 10000")) << dump();
    EXPECT_EQ(std::string(edit_buffer + field_offset_of(9), 6), "999900");
    // Enter dismisses the message and leads back to the task form, not to the hours form.
    keys({enter});
    EXPECT_EQ(form_id, form_edit_task);
    EXPECT_EQ(screen_id, screen_form);
}

TEST_F(CommitForms, ProgressMakesATaskActiveAndADescriptionAloneDoesNot) {
    struct {
        const char* name;
        bool progress;
        char status;
    } cases[] = {
        {"actual hours typed", true, 'A'},
        {"description only", false, 'I'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        load_a_b_c();
        go_to_line(1);
        keys({enter});
        ASSERT_EQ(form_id, form_edit_task);
        if (c.progress) {
            tab_to_field(9);
            // Typed as a key and not put into the buffer, so that the program itself notices the
            // progress.
            type("2");
            put(field_offset_of(11), 3, " 20");
        } else {
            put(0, 40, "Renamed task");
        }
        keys({f2});
        EXPECT_EQ(screen_id, screen_outline) << dump();
        EXPECT_EQ(task_table[0].status[0], c.status);
        // The default here is automatic recalculation, so the commit leaves nothing pending in
        // either case.
        EXPECT_EQ(recalc_pending, 0);
    }
}

TEST_F(CommitForms, EditingWithManualRecalcLeavesCalcLitAndTheScheduleAsItWas) {
    load_a_b_c('Y');
    const std::string a2_end = text_field(task_table[1].est_end);
    go_to_line(1);
    keys({enter});
    // The task form's buffer has the layout of task_rec, so a member's offset is also its place in
    // the buffer.
    put(offsetof(task_rec, est_working_hours), 6, "  8000");
    keys({f2});
    EXPECT_EQ(screen_id, screen_outline);
    EXPECT_EQ(std::string(task_table[0].est_working_hours, 6), "  8000");
    // A2 comes after A1 on the same resource, so its unchanged end shows that the longer A1 was
    // not scheduled through.
    EXPECT_EQ(text_field(task_table[1].est_end), a2_end);
    EXPECT_EQ(recalc_pending, -1);
    EXPECT_TRUE(calc_lit()) << dump();
}

TEST_F(CommitForms, ACommitWhoseRecalculationFailsKeepsOnlyWhatItStored) {
    // The fifth task runs off the calendar at 4.00 hours a day.
    task_fixture f;
    std::memcpy(f.calendar.hours_per_day, " 400", 4);
    f.add_resource("A", "Resource A", "120126");
    for (const char* label : {"T1", "T2", "T3", "T4"})
        f.add_task("A", label, "Task", "   800");
    // 9999.99 hours at 4.00 a day need about 2500 working days, on top of the four tasks before
    // it.
    f.add_task("A", "T5", "Task", "999999");
    write_file("PLAN.TSK", f.bytes());
    start("PLAN");
    // Whole records are copied after loading, so later comparisons see each byte a failed
    // recalculation might have touched.
    const std::vector<task_rec> before(task_table, task_table + task_count);
    const resource_rec resource = resource_table[0];

    go_to_line(1);
    keys({enter});
    ASSERT_EQ(form_id, form_edit_task);
    put(0, 40, "Renamed");
    keys({f2});
    EXPECT_EQ(screen_id, screen_message) << dump();
    EXPECT_TRUE(screen_contains(schedule_overflow_message)) << dump();
    EXPECT_EQ(text_field(task_table[0].description), "Renamed") << "the commit stays stored";
    // The old record with only the new description put in. If the comparison below holds, the
    // commit changed nothing else in this task.
    task_rec expected = before[0];
    std::memcpy(expected.description, task_table[0].description, sizeof expected.description);
    EXPECT_EQ(std::memcmp(&task_table[0], &expected, sizeof expected), 0);
    // T1 to T4 can be scheduled before T5 fails, so partial results would show up here if they
    // were written to the table.
    for (int t = 1; t < task_count; ++t)
        EXPECT_EQ(std::memcmp(&task_table[t], &before[static_cast<size_t>(t)], sizeof(task_rec)), 0)
            << t;
    EXPECT_EQ(std::memcmp(&resource_table[0], &resource, sizeof resource), 0);
    // Recalculation is automatic here, yet it stays pending because it failed, and the bar keeps
    // telling the user so.
    EXPECT_EQ(recalc_pending, -1);
    EXPECT_TRUE(calc_lit());
    keys({enter});
    EXPECT_EQ(screen_id, screen_outline);
}

TEST_F(CommitForms, TheSavePromptAnsweredNoEndsWithoutSaving) {
    // 'N' ends without writing.
    load_a_b_c();
    const std::string saved = read_file("PLAN.TSK");
    // Marks the plan as changed without an edit, so that there is something the answer 'N'
    // discards.
    file_changed = -1;
    open_exit_form();
    put(0, 1, "N");
    keys({f2});
    EXPECT_TRUE(quit());
    EXPECT_EQ(read_file("PLAN.TSK"), saved);
}

TEST_F(CommitForms, TheSavePromptAnsweredYesSavesAndEnds) {
    load_a_b_c();
    const std::string saved = read_file("PLAN.TSK");
    // A real difference is needed: without it the saved file could equal the old one and prove
    // nothing.
    set_text_field(file_identity.file_description, "Changed");
    file_changed = -1;
    open_exit_form();
    // No answer is put in: the form opens with one that saves, so F2 alone is enough.
    keys({f2});
    EXPECT_TRUE(quit());
    EXPECT_NE(read_file("PLAN.TSK"), saved);
    EXPECT_NE(read_file("PLAN.TSK").find("Changed"), std::string::npos);
}

TEST_F(CommitForms, TheSavePromptKeepsAnUnnamedFileOpen) {
    // Started without a file name, so there is no name to save under and the program must not end.
    start();
    file_changed = -1;
    open_exit_form();
    keys({f2});
    EXPECT_FALSE(quit());
    EXPECT_TRUE(screen_contains("Must enter file description and name")) << dump();
    keys({enter});
    EXPECT_EQ(form_id, form_exit);
    EXPECT_EQ(screen_id, screen_form);
}

TEST_F(CommitForms, FileDetailsRenameTheFileForTheNextSave) {
    load_a_b_c();
    dispatch_command(command::file_details);
    ASSERT_EQ(form_id, form_file_details);
    put(0, 40, "Renamed plan");
    // The name field holds eight characters without the extension; ".TSK" is added when the path
    // is built.
    put(80, 8, "OTHER");
    keys({f2});
    EXPECT_EQ(screen_id, screen_outline) << dump();
    EXPECT_EQ(text_field(file_identity.file_description), "Renamed plan");
    EXPECT_EQ(text_field(file_identity.file_name), "OTHER");
    EXPECT_NE(std::string(task_file_path).find("OTHER.TSK"), std::string::npos) << task_file_path;
    EXPECT_TRUE(screen_contains("OTHER.TSK")) << dump();
}

TEST_F(CommitForms, LoadingFromTheFormReplacesTheFileOrStaysOpen) {
    load_a_b_c();
    task_fixture other;
    other.add_resource("X", "Resource X", "120126");
    write_file("OTHER.TSK", other.bytes());
    dispatch_command(command::file_load);
    ASSERT_EQ(form_id, form_load_file);
    // No such file was written, so the load must fail and leave the form open for another name.
    put(40, 8, "MISSING");
    keys({f2});
    EXPECT_EQ(form_id, form_load_file) << dump();
    EXPECT_NE(screen_id, screen_outline);
    keys({enter});
    put(40, 8, "OTHER");
    keys({f2});
    EXPECT_EQ(screen_id, screen_outline) << dump();
    // One resource and no tasks: the tables were replaced, and nothing of A, B and C was merged
    // in.
    EXPECT_EQ(resource_count, 1);
    EXPECT_EQ(task_count, 0);
    EXPECT_TRUE(screen_contains("OTHER.TSK")) << dump();
}

TEST_F(CommitForms, AFailingFieldKeepsTheFormOpenAndStoresNothing) {
    load_a_b_c();
    go_to_line(0);
    keys({f9});
    // Only the hours are filled in, so the missing description is the first thing the check finds,
    // and the cursor goes to its field.
    put(add_task_est_working_hours, 6, "  4000");
    keys({f2});
    EXPECT_EQ(task_count, 3);
    EXPECT_TRUE(screen_contains("Description is required")) << dump();
    keys({enter});
    EXPECT_EQ(form_id, form_add_task);
    EXPECT_EQ(current_field, 1);
}

} // namespace

namespace {

// Leaving the file forms with Esc keeps the open file's name: a name typed
// and then abandoned must not become the name the next Save writes to.
TEST_F(CommitForms, EscFromTheFileFormsKeepsTheOpenFilesName) {
    for (command opening : {command::file_load, command::file_details}) {
        SCOPED_TRACE(static_cast<int>(opening));
        load_a_b_c();
        // Copied into a string, because the global path is rebuilt while the form is open.
        const std::string path = task_file_path;
        dispatch_command(opening);
        // The two forms place the name differently: offset 40 and field 2 when loading, offset 80
        // and field 3 in the file details.
        const int name_at = opening == command::file_load ? 40 : 80;
        const int name_field = opening == command::file_load ? 2 : 3;
        tab_to_field(name_field);
        put(name_at, 8, "OTHER");
        keys({tab}); // the path is rebuilt from the fields
        keys({'\x1b'});
        EXPECT_EQ(screen_id, screen_outline) << dump();
        EXPECT_EQ(std::string(task_file_path), path);
        EXPECT_EQ(text_field(file_identity.file_name), "PLAN");
        EXPECT_TRUE(screen_contains("PLAN.TSK")) << dump();
    }
}

} // namespace

namespace {

TEST_F(CommitForms, TheFilesCalendarReschedulesAtOnceOnlyWithAutomaticRecalc) {
    for (char manual : {'N', 'Y'}) {
        SCOPED_TRACE(manual);
        load_a_b_c(manual);
        // A full Calc first, so that the end noted below comes from a complete schedule in manual
        // mode too.
        keys({key::ext(scan::f5)});
        const std::string a1_end = text_field(task_table[0].est_end);
        dispatch_command(command::edit_calendar);
        ASSERT_EQ(form_id, form_custom_calendar);
        // This form edits the settings record in its own layout, hence the offset from
        // settings_rec.
        put(offsetof(settings_rec, hours_per_day), 4, " 400");
        keys({f2});
        EXPECT_EQ(screen_id, screen_outline) << dump();
        EXPECT_EQ(std::string(file_settings.hours_per_day, 4), " 400");
        if (manual == 'N') {
            EXPECT_NE(text_field(task_table[0].est_end), a1_end) << "twice the days at 4.00";
            EXPECT_FALSE(calc_lit());
        } else {
            EXPECT_EQ(text_field(task_table[0].est_end), a1_end);
            EXPECT_TRUE(calc_lit());
        }
    }
}

TEST_F(CommitForms, ATaskGivenAnotherResourceIsShownUnderItWithoutMovingInTheTable) {
    for (char manual : {'N', 'Y'}) {
        SCOPED_TRACE(manual);
        load_a_b_c(manual);
        go_to_line(1); // A1
        keys({enter});
        ASSERT_EQ(form_id, form_edit_task);
        put(offsetof(task_rec, resource), 10, "C");
        keys({f2});
        EXPECT_EQ(screen_id, screen_outline) << dump();
        // A1 has a new resource but keeps index 0; only the outline groups tasks by resource.
        EXPECT_EQ(task_order(), "A1/C A2/A C1/C ");
        EXPECT_EQ(outline_list[outline_current].kind, outline_kind::task);
        EXPECT_EQ(outline_list[outline_current].index, 0);
        // Counted from 0. A1 comes ahead of C1 under C because the tasks of a resource are listed
        // in table order.
        EXPECT_EQ(outline_current, 4) << "A, A2, B, C, A1";
    }
}

} // namespace
