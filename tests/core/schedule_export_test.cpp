// The export writers on text that tests their quoting: long lines of
// letters that take two bytes in UTF-8 (iCalendar folds between whole
// letters), and the characters each format must escape.
#include "core/schedule_export.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/fields.h"
#include "data/tables.h"
#include "export_readers.h"
#include "harness/test_tables.h"

namespace {

class ScheduleExport : public ::testing::Test {
  protected:
    test_tables tables{10, 2, 2};
    void SetUp() override {
        data_layer.config = config_image{};
        resource_count = 1;
        set_text_field(resource_table[0].label, "ANN");
        set_text_field(resource_table[0].name, "Ann");
    }
    task_rec& add_task(const char* label, const char* description) {
        task_rec& t = task_table[task_count++];
        t = task_rec{};
        set_text_field(t.resource, "ANN");
        set_text_field(t.label, label);
        set_text_field(t.description, description);
        return t;
    }
};

TEST_F(ScheduleExport, ICalendarFoldsBetweenWholeUtf8Letters) {
    // 40 letters of two bytes each: the SUMMARY runs over 75 octets, and
    // with each offset of the label a fold point lands inside a letter.
    const std::string letters(40, '\x82'); // code page 437 e acute
    std::vector<std::string> labels = {"A", "AB", "ABC", "ABCD"};
    for (const std::string& label : labels)
        add_task(label.c_str(), letters.c_str());
    std::string out;
    export_ical(out, 0);
    ical_component calendar;
    std::string error;
    ASSERT_TRUE(read_ical(out, calendar, error)) << error;
    ASSERT_EQ(calendar.children.size(), labels.size());
    std::string e_acutes;
    for (int i = 0; i < 40; ++i)
        e_acutes += "\xc3\xa9";
    for (size_t i = 0; i < labels.size(); ++i)
        EXPECT_EQ(calendar.children[i].one("SUMMARY", error), labels[i] + " " + e_acutes);
    EXPECT_EQ(error, "");
}

TEST_F(ScheduleExport, EachFormatEscapesWhatItMust) {
    add_task("Q", "semi;colon, comma \\ back \"quote\"");
    std::string ical;
    export_ical(ical, 0);
    ical_component calendar;
    std::string error;
    ASSERT_TRUE(read_ical(ical, calendar, error)) << error;
    EXPECT_EQ(calendar.children.at(0).one("SUMMARY", error),
              "Q semi;colon, comma \\ back \"quote\"");
    EXPECT_NE(ical.find("SUMMARY:Q semi\\;colon\\, comma \\\\ back"), std::string::npos) << ical;

    std::string json;
    export_json(json);
    json_value root;
    ASSERT_TRUE(read_json(json, root, error)) << error;
    EXPECT_EQ(root["tasks"].items.at(0)["description"].text, "semi;colon, comma \\ back \"quote\"");

    std::string csv;
    export_csv(csv);
    std::vector<std::vector<std::string>> rows;
    ASSERT_TRUE(read_csv(csv, rows, error)) << error;
    EXPECT_EQ(rows.at(1).at(3), "semi;colon, comma \\ back \"quote\"");
}

TEST_F(ScheduleExport, AnEmptyFileStillGivesAReadableHeaderAndObject) {
    std::string csv, json, error;
    export_csv(csv);
    export_json(json);
    std::vector<std::vector<std::string>> rows;
    ASSERT_TRUE(read_csv(csv, rows, error)) << error;
    EXPECT_EQ(rows.size(), 1u);
    json_value root;
    ASSERT_TRUE(read_json(json, root, error)) << error;
    EXPECT_EQ(root["tasks"].items.size(), 0u);
    EXPECT_EQ(root["resources"].items.size(), 1u);
}

} // namespace
