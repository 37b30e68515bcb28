/*
 * Checks how task, resource and project records become fixed-width text in the shared line_buffer,
 * and when a task's warning flags are on. The formatting tests fill the global tables, call a
 * formatter or line builder, then read back characters and line_length. A field formatter appends
 * at line_length, puts a NUL behind the field and leaves the length on that NUL. The line builders
 * step over it, so finished lines hold NULs as separators and expected positions are sums of field
 * widths plus one per field. Tables and field choices are global, so each test starts from a
 * reset.
 */
#include "screen/line_format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "display_fixture.h"

using fixture::put;

namespace {

// Builds the string from a pointer and a count, so NUL separators inside the range are kept and
// can be compared. Reading as a C string would stop at the first one.
std::string buffer_text(int from, int count) {
    return std::string(line_buffer + from, static_cast<size_t>(count));
}

// One task with every field set; a second task left empty.
void make_tasks() {
    // The reset has to come first: it empties the tables that the lines below fill, and task 1
    // relies on it for its blank fields.
    fixture::reset_tables();
    task_rec& t = task_table[0];
    put(t.description, "Write the quarterly report for the board of directors"); // 53 chars
    put(t.label, "RPT");
    put(t.number, "0123456789");
    put(t.classification, "Admin");
    put(t.resource, "ANNE");
    put(t.project, "Q3");
    put(t.chargeback, "CB-7");
    put(t.priority, " 3");
    // Hours and costs are stored as digits without a decimal point, the last two being the
    // decimals. "  1250" is shown as "  12.50" and the cost " 123456" further down as " 1234.56",
    // one character wider than stored.
    put(t.act_working_hours, "  1250");
    put(t.ot_working_hours, "   075");
    put(t.percent_complete, "5");
    put(t.commit_date, "093095");
    put(t.adjust_work_days, "Y");
    put(t.status, "I");
    put(t.actual_completion, "");
    put(t.date_entered, "010295");
    put(t.est_working_hours, "  4000");
    put(t.adj_hrs_remaining, "  3500");
    put(t.age, " 12");
    put(t.est_start, "100295");
    put(t.est_end, "101395");
    put(t.predicted_cost, " 123456");
    put(t.incurred_cost, "     50");
    put(t.est_final_cost, "1234567");
    // Counts the empty task too, which makes index 1 valid and index 2 the first one out of range.
    task_count = 2;
}

struct field_case {
    int field;
    const char* expected;
};

TEST(FormatTaskField, EachFieldHasItsFormatAndWidth) {
    make_tasks();
    // The expected strings carry the widths as well: the loop takes each width from the length of
    // the string, so trailing blanks matter. The 24 widths add up to 207.
    const field_case cases[] = {
        {0, "Write the quarterly report for the board"}, // cut at 40
        {1, "RPT       "},
        {2, "0123456789"},
        {3, "Admin          "},
        {4, "ANNE      "},
        {5, "Q3        "},
        {6, "CB-7      "},
        {7, " 3"},
        {8, "  12.50"},
        {9, "   0.75"},
        {10, "  5"}, // right-justified like age
        {11, "09/30/95"},
        {12, "Y"},
        {13, "I"},
        {14, "  /  /  "}, // empty date: only the slashes
        {15, "01/02/95"},
        {16, "  40.00"},
        {17, "  35.00"},
        {18, " 12"},
        {19, "10/02/95"},
        {20, "10/13/95"},
        {21, " 1234.56"},
        {22, "     .50"},
        {23, "12345.67"},
    };
    for (const auto& c : cases) {
        // Starts each field at position 0 of a blank buffer, so the checks can use the field's
        // width directly as the position of its NUL.
        clear_line_buffer();
        format_task_field(0, c.field);
        int width = static_cast<int>(std::strlen(c.expected));
        EXPECT_EQ(line_length, width) << "field " << c.field;
        // The width reported for a field must equal what formatting it appends. Neither includes
        // the NUL.
        EXPECT_EQ(task_field_width(c.field), width) << "field " << c.field;
        EXPECT_EQ(buffer_text(0, width), c.expected) << "field " << c.field;
        EXPECT_EQ(line_buffer[width], '\0') << "field " << c.field;
        // One cell past the NUL must still hold the blank from clear_line_buffer, which shows that
        // the formatter wrote no further than its separator.
        EXPECT_EQ(line_buffer[width + 1], ' ') << "field " << c.field;
    }
}

TEST(FormatTaskField, EmptyFieldsArePaddedWithBlanks) {
    make_tasks();
    // Empty input still takes up the full width: the decimal point and the date slashes stay at
    // their fixed places with blanks around them. Field 8 gives four blanks, the point and two
    // blanks, 7 characters in all.
    const field_case cases[] = {
        {0, "                                        "},
        {8, "    .  "},
        {21, "     .  "},
        {11, "  /  /  "},
        {18, "   "},
    };
    for (const auto& c : cases) {
        clear_line_buffer();
        format_task_field(1, c.field);
        EXPECT_EQ(buffer_text(0, line_length), c.expected) << "field " << c.field;
    }
}

// The literal is written in two pieces because "\0" followed directly by "34" would be read as the
// single octal escape \034. The copy takes exactly six bytes, without the literal's own
// terminator. The "12" moves right within its four places, and "34" comes from bytes 4 and 5.
TEST(FormatTaskField, NulInsideANumberStopsOnlyThatPart) {
    make_tasks();
    // "12" then NULs: the integer part stops at the NUL, the decimals are
    // read from their own position.
    std::memcpy(task_table[0].act_working_hours,
                "12\0\0"
                "34",
                6);
    clear_line_buffer();
    format_task_field(0, 8);
    EXPECT_EQ(buffer_text(0, 7), "  12.34");
}

TEST(FormatTaskField, OutOfRangeAppendsNothing) {
    make_tasks();
    // Task 0 exists, so there only the field number is wrong; -1 and 2 lie just outside the two
    // tasks. Fields -1 and 24 are the neighbours of the valid range 0 to 23.
    for (int16_t task : {int16_t{0}, int16_t{-1}, int16_t{2}}) {
        for (int field : {-1, 24, 99}) {
            clear_line_buffer();
            // A start other than 0 tells a length left alone from one that was set back to zero.
            line_length = 5;
            format_task_field(task, field);
            EXPECT_EQ(line_length, 5);
            EXPECT_EQ(buffer_text(0, 20), std::string(20, ' '));
        }
    }
    clear_line_buffer();
    // Here the field is valid and only the task is out of range.
    format_task_field(5, 0); // beyond task_count
    EXPECT_EQ(line_length, 0);
}

TEST(FormatTaskField, NextFieldOverwritesTheSeparatorUnlessSkipped) {
    make_tasks();
    clear_line_buffer();
    // The label fills positions 0 to 9 with its NUL at 10, and line_length stays 10. The priority
    // therefore lands on 10 and 11 and replaces the NUL, leaving no gap between the fields.
    format_task_field(0, 1);
    format_task_field(0, 7);
    EXPECT_EQ(buffer_text(0, 12), "RPT        3");
    EXPECT_EQ(line_buffer[12], '\0');

    clear_line_buffer();
    format_task_field(0, 1);
    // Stepping over the NUL keeps it as the separator, so the priority moves to positions 11 and
    // 12. A caller that joins fields into a line has to do this after each one.
    ++line_length;
    format_task_field(0, 7);
    EXPECT_EQ(line_buffer[10], '\0');
    EXPECT_EQ(buffer_text(11, 2), " 3");
}

TEST(BuildTaskLine, AllFieldsGive231Characters) {
    make_tasks();
    fixture::show(config.task_fields_shown, "YYYYYYYYYYYYYYYYYYYYYYYY");
    build_task_line(0);
    // The 24 fields take 207 characters and each has one separator, which gives 231. The last
    // field is 8 wide and so starts at 231 - 1 - 8 = 222.
    EXPECT_EQ(line_length, 231);
    EXPECT_EQ(buffer_text(0, 40), "Write the quarterly report for the board");
    EXPECT_EQ(line_buffer[40], '\0');
    EXPECT_EQ(buffer_text(41, 10), "RPT       ");
    // The last field, est_final_cost, ends at 230 with its separator.
    EXPECT_EQ(buffer_text(222, 8), "12345.67");
    EXPECT_EQ(line_buffer[230], '\0');
    EXPECT_EQ(line_buffer[231], ' ');
}

TEST(BuildTaskLine, OnlySelectedFieldsInFieldOrder) {
    make_tasks();
    // The choices are set out of order on purpose: field 1 must still come before field 13. The
    // label with its NUL takes 11 characters and the status with its NUL takes 2, hence 13.
    config.task_fields_shown[13] = 'Y';
    config.task_fields_shown[1] = 'Y';
    config.task_fields_shown[18] = 'y'; // only 'Y' selects
    build_task_line(0);
    EXPECT_EQ(line_length, 13);
    EXPECT_EQ(buffer_text(0, 12), std::string("RPT       ") + '\0' + "I");

    // After the reset no field is chosen, so the line must have length 0, even though task 0
    // exists and the line before had 13 characters.
    fixture::reset_tables();
    task_count = 1;
    build_task_line(0);
    EXPECT_EQ(line_length, 0);
}

TEST(BuildResourceLine, AllChoicesGive373CharactersWithAlternatingSlots) {
    fixture::reset_tables();
    resource_rec& r = resource_table[0];
    put(r.name, "Anne Archer");
    put(r.label, "ANNE");
    put(r.number, "17");
    put(r.start_date, "010295");
    put(r.hourly_rate, "04550");
    // Gives each slot its own text and hours, so a slot drawn at the wrong place is noticed. Slot
    // 1 stores "0125", which is shown as "01.25".
    for (int k = 0; k < 10; ++k) {
        std::string desc = "Slot " + std::to_string(k) + " description that is long";
        set_text_field(r.unsch[k].desc, desc.c_str());
        std::string hours = "0" + std::to_string(k) + "25";
        set_text_field(r.unsch[k].hours, hours.c_str());
    }
    put(r.total_unsch_hours, "01250");
    put(r.sch_task_eff, "  100");
    resource_count = 1;
    fixture::show(config.resource_fields_shown, "YYYYYYYYY");

    build_resource_line(0);
    // The heading takes 10, the name 41, label and number 11 each, the date 9 and the rate 7,
    // which puts slot 0 at 89. Ten slots of 21 + 6 characters reach 359, and the two closing
    // values of 7 each end at 373. All but the heading include their separator.
    EXPECT_EQ(line_length, 373);
    EXPECT_EQ(buffer_text(0, 21), "RESOURCE: Anne Archer");
    EXPECT_EQ(buffer_text(51, 4), "ANNE");
    EXPECT_EQ(buffer_text(73, 8), "01/02/95");
    EXPECT_EQ(buffer_text(82, 6), "045.50");
    // Slot 0: description cut to 20, then its hours; then slot 1.
    EXPECT_EQ(buffer_text(89, 20), "Slot 0 description t");
    EXPECT_EQ(line_buffer[109], '\0');
    EXPECT_EQ(buffer_text(110, 5), "00.25");
    EXPECT_EQ(buffer_text(116, 20), "Slot 1 description t");
    EXPECT_EQ(buffer_text(137, 5), "01.25");
    EXPECT_EQ(buffer_text(359, 6), "012.50");
    EXPECT_EQ(buffer_text(366, 6), "  1.00");
}

TEST(BuildResourceLine, ChoicesSelectTheirItems) {
    fixture::reset_tables();
    put(resource_table[0].label, "BOB");
    put(resource_table[0].unsch[0].hours, "0130");
    put(resource_table[0].unsch[9].hours, "0200");
    resource_count = 1;
    config.resource_fields_shown[1] = 'Y';
    config.resource_fields_shown[6] = 'Y'; // every slot's hours, none of the descriptions
    build_resource_line(0);
    // The heading's 10 characters appear although the name is not chosen. The label adds 11 and
    // the ten hour values add 6 each, so slot n starts at 21 + 6n and slot 9 at 75.
    EXPECT_EQ(line_length, 10 + 11 + 10 * 6);
    EXPECT_EQ(buffer_text(10, 3), "BOB");
    EXPECT_EQ(buffer_text(21, 5), "01.30");
    EXPECT_EQ(buffer_text(27, 5), "  .  ");
    EXPECT_EQ(buffer_text(75, 5), "02.00");

    // Maps the 27 line items to the 9 choices. Items 5 to 24 are the ten slots, alternating
    // description (choice 5) and hours (choice 6), so one choice governs ten items.
    const int choices[resource_item_count] = {0, 1, 2, 3, 4, 5, 6, 5, 6, 5, 6, 5, 6, 5,
                                              6, 5, 6, 5, 6, 5, 6, 5, 6, 5, 6, 7, 8};
    for (int item = 0; item < resource_item_count; ++item)
        EXPECT_EQ(resource_item_choice(item), choices[item]) << "item " << item;
    // Item 27 is the first past the end: it has no choice and no width.
    EXPECT_EQ(resource_item_choice(27), -1);
    EXPECT_EQ(resource_item_width(27), 0);
}

TEST(BuildProjectLine, FieldsAndTheAllOtherGroup) {
    fixture::reset_tables();
    project_rec& p = project_table[0];
    put(p.description, "Quarter three");
    put(p.label, "Q3");
    put(p.commit_date, "123195");
    put(p.est_final_cost, "0009999");
    project_count = 1;
    fixture::show(config.project_fields_shown, "YYYYYYYYYY");

    build_project_line(0);
    // The sum follows the line: heading, description, label, number, four items of 9 beginning
    // with the commit date at 73, and three costs of 9 beginning at 109. The last cost therefore
    // starts at 127.
    EXPECT_EQ(line_length, 10 + 41 + 11 + 11 + 4 * 9 + 3 * 9);
    EXPECT_EQ(buffer_text(0, 9), "PROJECT: ");
    EXPECT_EQ(line_buffer[9], '\0');
    EXPECT_EQ(buffer_text(10, 13), "Quarter three");
    EXPECT_EQ(buffer_text(73, 8), "12/31/95");
    EXPECT_EQ(buffer_text(127, 8), "00099.99");

    // The group header shows no project fields whatever the choices say.
    build_project_line(all_other_project);
    // The text fills 10 to 42 and its NUL is at 43; the length also covers the blank at 44.
    EXPECT_EQ(line_length, 45);
    EXPECT_EQ(buffer_text(10, 33), "All other, not linked to projects");
    EXPECT_EQ(line_buffer[43], '\0');
    EXPECT_EQ(buffer_text(44, 10), std::string(10, ' '));
}

TEST(TaskFlags, ConflictsAndAgeWarning) {
    fixture::reset_tables();
    task_count = 1;
    task_rec& t = task_table[0];
    // A flag word of -1 means set. The commit flag must stay off while only the priority word is
    // set, since the two are independent.
    set_flag_word(t.priority_conflict, -1);
    EXPECT_TRUE(task_priority_flag(0));
    EXPECT_FALSE(task_commit_flag(0));
    set_flag_word(t.commit_conflict, -1);
    EXPECT_TRUE(task_commit_flag(0));

    struct age_case {
        const char* level;
        const char* age;
        char status;
        bool warned;
    };
    // An age equal to the level already warns, and the comparison is by number: 150 is above 10.
    // Status 'A', a level of zero and an empty or non-numeric level or age give no warning.
    const age_case cases[] = {
        {" 10", " 10", 'I', true},  {" 10", "  9", 'I', false}, {" 10", "150", 'I', true},
        {" 10", " 50", 'A', false}, {"  0", " 50", 'I', false}, {"", " 50", 'I', false},
        {"x10", " 50", 'I', false}, {" 10", "abc", 'I', false}, {"  1", "  1", 'I', true},
    };
    for (const auto& c : cases) {
        // Task 0 is reused, so each case writes level, age and status before asking for the flag.
        put(config.age_warning_level, c.level);
        put(t.age, c.age);
        t.status[0] = c.status;
        EXPECT_EQ(task_age_flag(0), c.warned)
            << "level '" << c.level << "' age '" << c.age << "' status " << c.status;
    }
}

} // namespace
