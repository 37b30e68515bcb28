// The program started on a small task file, for the tests of field entry
// and the choice tables: resources R00, R01, ..., one task, two projects.
#pragma once

#include <cstring>
#include <string>

#include "data/fields.h"
#include "data/tables.h"
#include "harness/screen_test.h"
#include "harness/task_fixture.h"
#include "platform/keyboard.h"
#include "screen/choice_list.h"
#include "screen/form_model.h"

namespace entry_test {

const key tab = key(static_cast<char>(9));
const key esc = key(static_cast<char>(27));
const key enter = key(static_cast<char>(13));
const key up = key::ext(scan::up);
const key down = key::ext(scan::down);

inline std::string nuls(int n) {
    return std::string(static_cast<size_t>(n), '\0');
}

class entry_fixture : public screen_test {
  protected:
    static std::string label_of(int k) {
        return std::string("R") + static_cast<char>('0' + k / 10) + static_cast<char>('0' + k % 10);
    }

    // `resources` resources R00, R01, ...; the one task belongs to
    // `task_resource` and to the project LAUNCH when there is one.
    void start_plan(int resources = 1, int task_resource = 0, bool with_project = true) {
        write_config(test_config());
        task_fixture f;
        for (int k = 0; k < resources; ++k) {
            f.add_resource(label_of(k).c_str(), "Someone", "122126");
        }
        if (with_project) {
            f.add_project("LAUNCH", "Launch");
            f.add_project("RUN", "Run");
        }
        task_owner_ = task_resource;
        task_rec& t = f.add_task(label_of(task_resource).c_str(), "PLAN", "Write the plan", "   800",
                                 with_project ? "LAUNCH" : "");
        set_text_field(t.classification, "SUPPORT");
        write_file("PLAN.TSK", f.bytes());
        start("PLAN");
    }

    // The task edit form of the one task, on the line after its resource.
    void open_task_edit_form() {
        keys({key::ext(scan::ctrl_home)});
        for (int k = 0; k <= task_owner_; ++k)
            keys({down});
        keys({enter});
        ASSERT_EQ(form_id, form_edit_task) << dump();
    }

    void go_to_field(int n) {
        for (int k = 0; k < 60 && current_field != n; ++k)
            keys({tab});
        ASSERT_EQ(current_field, n) << dump();
    }

    std::string field_value(int n) const {
        return std::string(edit_buffer + field_offset_of(static_cast<int16_t>(n)),
                           static_cast<size_t>(field_table[n].length));
    }

    int task_owner_ = 0;

    std::string item(int k) const {
        return std::string(choice_list.items[k], static_cast<size_t>(choice_list.item_width));
    }
};

} // namespace entry_test
