// The data-entry forms as the menu commands and keys open them: every form
// compared cell for cell with the screen it must show, characters and
// colours, and Esc giving back exactly what the form covered.
#include "core/form_commands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/program.h"
#include "data/fields.h"
#include "data/tables.h"
#include "harness/screen_test.h"
#include "harness/task_fixture.h"
#include "platform/cp437.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "print/spool.h"
#include "sched/outline_list.h"
#include "screen/choice_list.h"
#include "screen/form_model.h"
#include "screen/screen_state.h"
#include "screen/video.h"
#include "screen/windows.h"

namespace {

// Holds a catalogue of expected form screens and checks the running program against it. For an
// entry, start_with_plan() loads a known plan, prepare() brings up the screen the form will cover,
// a snapshot is taken, and the opener keys are sent. expect_form_screen() then compares the drawn
// cells with the entry and the remaining cells with the snapshot, and Esc must bring the covered
// screen back. The later tests use the same plan to check what the commands refuse, reserve and
// fill in. The snapshot has to come after prepare() and before the opener.
const key down = key::ext(scan::down);
const key esc = key(static_cast<char>(27));
const key enter = key(static_cast<char>(13));
const key f3 = key::ext(scan::f3);
const key f8 = key::ext(scan::f8);
const key f9 = key::ext(scan::f9);

// Where the screen a form is compared with is taken: the outline, the
// outline with the task line highlighted, the task edit form in its hours
// field, the File menu with unsaved changes, the Configure menu.
enum class before { outline, line_down, hours, exit, video };

// One row of an expected screen: the characters as a terminal shows them
// ('~' where the screen must be as it was before the form opened), and
// per cell the colour role: l labels and frame, f entry fields, p computed
// values, h hint box (and the hours pop-up), i the inverted title.
struct expected_row {
    // UTF-8 text in which one code point stands for one screen cell. The frame characters take
    // three bytes each, so the width of a row is its number of code points, not its length in
    // bytes.
    const char* text;
    // Plain ASCII, one letter for one cell, and as long as the row has code points. The '~'
    // letters here are just filler that keeps the columns aligned: a cell is skipped because of
    // the '~' in the text, before its role is looked at.
    const char* roles;
};

// One form with the way to reach it and the picture it must give. A new form needs an entry here
// and, if it opens from a screen not yet listed, a new value of the setup enum with its case in
// prepare().
struct form_case {
    // Shown in failure messages. It holds spaces and colons, which a test name may not contain, so
    // case_name() builds the name from the form number instead.
    const char* name;
    // The form_id expected once the opener has run. It also makes the test's name, so two entries
    // must not share a number: GoogleTest rejects duplicate parameter names.
    int16_t form;
    // The screen to bring up first. It decides what the '~' cells are compared with and what Esc
    // must bring back.
    before setup;
    // The keys that open the form from the setup screen, sent after the snapshot. For the entries
    // that start on an open menu, the key that opens the menu belongs to the setup, so just the
    // command letter stands here.
    std::vector<key> opener;
    // Counted from 1, as the screen is. Cell j of row k, both counted from 0, lies at line top + k
    // and column left + j. The custom calendar starts at 3, 7 and is 67 cells wide, so it reaches
    // column 73, and its hint box, 29 cells in, starts at column 36.
    int top, left; // first cell of the expected rows
    // The rows run from the top down without gaps. They span the form and its hint box together,
    // and since the box can stick out above or beside the form, the corners left over are filled
    // with '~'.
    std::vector<expected_row> rows;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of form_case. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const form_case& c, std::ostream* os) {
    *os << c.name;
}

// clang-format off
const form_case form_cases[] = {
    {"custom calendar: Edit, Calendar", 0, before::outline, {'E', 'C'}, 3, 7, {
        {"~~~~~~~~~~~~~~~~~~~~~~~~~~~~~┌─EDITING───────────────────┐~~~~~~~~~",
         "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~hhhhhhhhhhhhhhhhhhhhhhhhhhhhh~~~~~~~~~"},
        {"┌────────────────────────────│ F2 to keep, Esc to cancel │────────┐",
         "lllllllllllllllllllllllllllllhhhhhhhhhhhhhhhhhhhhhhhhhhhhhlllllllll"},
        {"│ CUSTOM CALENDAR            └───────────────────────────┘        │",
         "lliiiiiiiiiiiiiiillllllllllllhhhhhhhhhhhhhhhhhhhhhhhhhhhhhlllllllll"},
        {"├─────────────────────────────────────────────────────────────────┤",
         "lllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllll"},
        {"│ Working  Sun Mon Tue Wed Thu Fri Sat     Hours Per              │",
         "lllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllll"},
        {"│ Week     NO  YES YES YES YES YES NO      Working Day  8.00      │",
         "lllllllllllffflffflffflffflffflffflffflllllllllllllllllffffflllllll"},
        {"├─────────────────────────────────────────────────────────────────┤",
         "lllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllll"},
        {"│ SCHEDULED HOLIDAYS                                              │",
         "lllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllll"},
        {"│ Description           Date     │ Description           Date     │",
         "lllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllll"},
        {"│ New Year              01/01/27 │ Boxing Day            12/26/26 │",
         "llffffffffffffffffffffllfffffffflllffffffffffffffffffffllffffffffll"},
        {"│                         /  /   │                         /  /   │",
         "llffffffffffffffffffffllfffffffflllffffffffffffffffffffllffffffffll"},
        {"│                         /  /   │                         /  /   │",
         "llffffffffffffffffffffllfffffffflllffffffffffffffffffffllffffffffll"},
        {"│                         /  /   │                         /  /   │",
         "llffffffffffffffffffffllfffffffflllffffffffffffffffffffllffffffffll"},
        {"│                         /  /   │                         /  /   │",
         "llffffffffffffffffffffllfffffffflllffffffffffffffffffffllffffffffll"},
        {"│                         /  /   │                         /  /   │",
         "llffffffffffffffffffffllfffffffflllffffffffffffffffffffllffffffffll"},
        {"│                         /  /   │                         /  /   │",
         "llffffffffffffffffffffllfffffffflllffffffffffffffffffffllffffffffll"},
        {"│                         /  /   │                         /  /   │",
         "llffffffffffffffffffffllfffffffflllffffffffffffffffffffllffffffffll"},
        {"│                         /  /   │                         /  /   │",
         "llffffffffffffffffffffllfffffffflllffffffffffffffffffffllffffffffll"},
        {"│                         /  /   │                         /  /   │",
         "llffffffffffffffffffffllfffffffflllffffffffffffffffffffllffffffffll"},
        {"└────────────────────────────────┴────────────────────────────────┘",
         "lllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllll"},
    }},
    {"file details: File, Rename", 1, before::outline, {'F', 'R'}, 7, 13, {
        {"~~~~~~~~~~~~~~~~~~~~~~~┌─EDITING───────────────────┐~~~~",
         "~~~~~~~~~~~~~~~~~~~~~~~hhhhhhhhhhhhhhhhhhhhhhhhhhhhh~~~~"},
        {"┌──────────────────────│ F2 to keep, Esc to cancel │───┐",
         "lllllllllllllllllllllllhhhhhhhhhhhhhhhhhhhhhhhhhhhhhllll"},
        {"│ FILE DETAILS         └───────────────────────────┘   │",
         "lllllllllllllllllllllllhhhhhhhhhhhhhhhhhhhhhhhhhhhhhllll"},
        {"├──────────────────────────────────────────────────────┤",
         "llllllllllllllllllllllllllllllllllllllllllllllllllllllll"},
        {"│ Description TEST FILE                                │",
         "llllllllllllllffffffffffffffffffffffffffffffffffffffffll"},
        {"│ Path        /work/plans/                             │",
         "llllllllllllllffffffffffffffffffffffffffffffffffffffffll"},
        {"│ File Name   PLAN                                     │",
         "llllllllllllllffffffffllllllllllllllllllllllllllllllllll"},
        {"└──────────────────────────────────────────────────────┘",
         "llllllllllllllllllllllllllllllllllllllllllllllllllllllll"},
    }},
    {"general defaults: Configure, General Defaults", 2, before::outline, {'C', 'G'}, 6, 25, {
        {"~~~~~~~~~~~~~~~~~~~~~┌─EDITING───────────────────┐",
         "~~~~~~~~~~~~~~~~~~~~~hhhhhhhhhhhhhhhhhhhhhhhhhhhhh"},
        {"┌────────────────────│ F2 to keep, Esc to cancel │",
         "lllllllllllllllllllllhhhhhhhhhhhhhhhhhhhhhhhhhhhhh"},
        {"│ GENERAL DEFAULTS   └───────────────────────────┘",
         "lllllllllllllllllllllhhhhhhhhhhhhhhhhhhhhhhhhhhhhh"},
        {"├─────────────────────────┤~~~~~~~~~~~~~~~~~~~~~~~",
         "lllllllllllllllllllllllllll~~~~~~~~~~~~~~~~~~~~~~~"},
        {"│ Manual Recalc       NO  │~~~~~~~~~~~~~~~~~~~~~~~",
         "llllllllllllllllllllllfffll~~~~~~~~~~~~~~~~~~~~~~~"},
        {"│ Auto Update         NO  │~~~~~~~~~~~~~~~~~~~~~~~",
         "llllllllllllllllllllllfffll~~~~~~~~~~~~~~~~~~~~~~~"},
        {"│ Age Warning Level    30 │~~~~~~~~~~~~~~~~~~~~~~~",
         "llllllllllllllllllllllfffll~~~~~~~~~~~~~~~~~~~~~~~"},
        {"│ Printer Driver EPSON    │~~~~~~~~~~~~~~~~~~~~~~~",
         "lllllllllllllllllffffffffll~~~~~~~~~~~~~~~~~~~~~~~"},
        {"└─────────────────────────┘~~~~~~~~~~~~~~~~~~~~~~~",
         "lllllllllllllllllllllllllll~~~~~~~~~~~~~~~~~~~~~~~"},
    }},
    {"default calendar: Configure, Default Calendar", 3, before::outline, {'C', 'D'}, 3, 7, {
        {"~~~~~~~~~~~~~~~~~~~~~~~~~~~~~┌─EDITING───────────────────┐~~~~~~~~~",
         "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~hhhhhhhhhhhhhhhhhhhhhhhhhhhhh~~~~~~~~~"},
        {"┌────────────────────────────│ F2 to keep, Esc to cancel │────────┐",
         "lllllllllllllllllllllllllllllhhhhhhhhhhhhhhhhhhhhhhhhhhhhhlllllllll"},
        {"│ DEFAULT CALENDAR           └───────────────────────────┘        │",
         "lliiiiiiiiiiiiiiiilllllllllllhhhhhhhhhhhhhhhhhhhhhhhhhhhhhlllllllll"},
        {"├─────────────────────────────────────────────────────────────────┤",
         "lllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllll"},
        {"│ Working  Sun Mon Tue Wed Thu Fri Sat     Hours Per              │",
         "lllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllll"},
        {"│ Week     NO  YES YES YES YES YES NO      Working Day  8.00      │",
         "lllllllllllffflffflffflffflffflffflffflllllllllllllllllffffflllllll"},
        {"├─────────────────────────────────────────────────────────────────┤",
         "lllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllll"},
        {"│ SCHEDULED HOLIDAYS                                              │",
         "lllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllll"},
        {"│ Description           Date     │ Description           Date     │",
         "lllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllll"},
        {"│                         /  /   │                         /  /   │",
         "llffffffffffffffffffffllfffffffflllffffffffffffffffffffllffffffffll"},
        {"│                         /  /   │                         /  /   │",
         "llffffffffffffffffffffllfffffffflllffffffffffffffffffffllffffffffll"},
        {"│                         /  /   │                         /  /   │",
         "llffffffffffffffffffffllfffffffflllffffffffffffffffffffllffffffffll"},
        {"│                         /  /   │                         /  /   │",
         "llffffffffffffffffffffllfffffffflllffffffffffffffffffffllffffffffll"},
        {"│                         /  /   │                         /  /   │",
         "llffffffffffffffffffffllfffffffflllffffffffffffffffffffllffffffffll"},
        {"│                         /  /   │                         /  /   │",
         "llffffffffffffffffffffllfffffffflllffffffffffffffffffffllffffffffll"},
        {"│                         /  /   │                         /  /   │",
         "llffffffffffffffffffffllfffffffflllffffffffffffffffffffllffffffffll"},
        {"│                         /  /   │                         /  /   │",
         "llffffffffffffffffffffllfffffffflllffffffffffffffffffffllffffffffll"},
        {"│                         /  /   │                         /  /   │",
         "llffffffffffffffffffffllfffffffflllffffffffffffffffffffllffffffffll"},
        {"│                         /  /   │                         /  /   │",
         "llffffffffffffffffffffllfffffffflllffffffffffffffffffffllffffffffll"},
        {"└────────────────────────────────┴────────────────────────────────┘",
         "lllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllll"},
    }},
    {"classifications: Configure, Classifications", 4, before::outline, {'C', 'C'}, 4, 21, {
        {"~~~~~~~~~~~~~~~~~~~~~~~~┌─EDITING───────────────────┐",
         "~~~~~~~~~~~~~~~~~~~~~~~~hhhhhhhhhhhhhhhhhhhhhhhhhhhhh"},
        {"┌───────────────────────│ F2 to keep, Esc to cancel │",
         "llllllllllllllllllllllllhhhhhhhhhhhhhhhhhhhhhhhhhhhhh"},
        {"│ TASK CLASSIFICATIONS  └───────────────────────────┘",
         "llllllllllllllllllllllllhhhhhhhhhhhhhhhhhhhhhhhhhhhhh"},
        {"├─────────────────┬─────────────────┤~~~~~~~~~~~~~~~~",
         "lllllllllllllllllllllllllllllllllllll~~~~~~~~~~~~~~~~"},
        {"│ DEVELOPMENT     │                 │~~~~~~~~~~~~~~~~",
         "llffffffffffffffflllfffffffffffffffll~~~~~~~~~~~~~~~~"},
        {"│ SUPPORT         │                 │~~~~~~~~~~~~~~~~",
         "llffffffffffffffflllfffffffffffffffll~~~~~~~~~~~~~~~~"},
        {"│                 │                 │~~~~~~~~~~~~~~~~",
         "llffffffffffffffflllfffffffffffffffll~~~~~~~~~~~~~~~~"},
        {"│                 │                 │~~~~~~~~~~~~~~~~",
         "llffffffffffffffflllfffffffffffffffll~~~~~~~~~~~~~~~~"},
        {"│                 │                 │~~~~~~~~~~~~~~~~",
         "llffffffffffffffflllfffffffffffffffll~~~~~~~~~~~~~~~~"},
        {"│                 │                 │~~~~~~~~~~~~~~~~",
         "llffffffffffffffflllfffffffffffffffll~~~~~~~~~~~~~~~~"},
        {"│                 │                 │~~~~~~~~~~~~~~~~",
         "llffffffffffffffflllfffffffffffffffll~~~~~~~~~~~~~~~~"},
        {"│                 │                 │~~~~~~~~~~~~~~~~",
         "llffffffffffffffflllfffffffffffffffll~~~~~~~~~~~~~~~~"},
        {"│                 │                 │~~~~~~~~~~~~~~~~",
         "llffffffffffffffflllfffffffffffffffll~~~~~~~~~~~~~~~~"},
        {"│                 │                 │~~~~~~~~~~~~~~~~",
         "llffffffffffffffflllfffffffffffffffll~~~~~~~~~~~~~~~~"},
        {"└─────────────────┴─────────────────┘~~~~~~~~~~~~~~~~",
         "lllllllllllllllllllllllllllllllllllll~~~~~~~~~~~~~~~~"},
    }},
    {"add resource: Add, Resource", 5, before::outline, {'A', 'R'}, 2, 13, {
        {"~~~~~~~~~~~~~~~~~~~~~┌─EDITING───────────────────┐~~~~~~",
         "~~~~~~~~~~~~~~~~~~~~~hhhhhhhhhhhhhhhhhhhhhhhhhhhhh~~~~~~"},
        {"┌────────────────────│ F2 to keep, Esc to cancel │─────┐",
         "lllllllllllllllllllllhhhhhhhhhhhhhhhhhhhhhhhhhhhhhllllll"},
        {"│ RESOURCE DETAILS   └───────────────────────────┘     │",
         "lllllllllllllllllllllhhhhhhhhhhhhhhhhhhhhhhhhhhhhhllllll"},
        {"├──────────────────────────────────────────────────────┤",
         "llllllllllllllllllllllllllllllllllllllllllllllllllllllll"},
        {"│ Name                                                 │",
         "llllllllllllllffffffffffffffffffffffffffffffffffffffffll"},
        {"│ Label                     Number                     │",
         "llllllllllllllffffffffffllllllllllllllffffffffffllllllll"},
        {"│ Start Date    12/22/26    Hr. Rate    $    .         │",
         "llllllllllllllllffffffffllllllllllllllllllffffffllllllll"},
        {"├──────────────────────────────────────────────────────┤",
         "llllllllllllllllllllllllllllllllllllllllllllllllllllllll"},
        {"│ Unscheduled Task Description                Hrs/Week │",
         "llllllllllllllllllllllllllllllllllllllllllllllllllllllll"},
        {"│                                                 .    │",
         "llffffffffffffffffffffffffffffffffffffffffllllllffffflll"},
        {"│                                                 .    │",
         "llffffffffffffffffffffffffffffffffffffffffllllllffffflll"},
        {"│                                                 .    │",
         "llffffffffffffffffffffffffffffffffffffffffllllllffffflll"},
        {"│                                                 .    │",
         "llffffffffffffffffffffffffffffffffffffffffllllllffffflll"},
        {"│                                                 .    │",
         "llffffffffffffffffffffffffffffffffffffffffllllllffffflll"},
        {"│                                                 .    │",
         "llffffffffffffffffffffffffffffffffffffffffllllllffffflll"},
        {"│                                                 .    │",
         "llffffffffffffffffffffffffffffffffffffffffllllllffffflll"},
        {"│                                                 .    │",
         "llffffffffffffffffffffffffffffffffffffffffllllllffffflll"},
        {"│                                                 .    │",
         "llffffffffffffffffffffffffffffffffffffffffllllllffffflll"},
        {"│                                                 .    │",
         "llffffffffffffffffffffffffffffffffffffffffllllllffffflll"},
        {"│                                    TOTAL        . 0  │",
         "lllllllllllllllllllllllllllllllllllllllllllllllpppppplll"},
        {"│                SCHEDULED TASK EFFICIENCY     100.00  │",
         "lllllllllllllllllllllllllllllllllllllllllllllllpppppplll"},
        {"└──────────────────────────────────────────────────────┘",
         "llllllllllllllllllllllllllllllllllllllllllllllllllllllll"},
    }},
    {"edit resource: Edit, Resource Data", 6, before::outline, {'E', 'R'}, 2, 13, {
        {"~~~~~~~~~~~~~~~~~~~~~┌─EDITING───────────────────┐~~~~~~",
         "~~~~~~~~~~~~~~~~~~~~~hhhhhhhhhhhhhhhhhhhhhhhhhhhhh~~~~~~"},
        {"┌────────────────────│ F2 to keep, Esc to cancel │─────┐",
         "lllllllllllllllllllllhhhhhhhhhhhhhhhhhhhhhhhhhhhhhllllll"},
        {"│ RESOURCE DETAILS   └───────────────────────────┘     │",
         "lllllllllllllllllllllhhhhhhhhhhhhhhhhhhhhhhhhhhhhhllllll"},
        {"├──────────────────────────────────────────────────────┤",
         "llllllllllllllllllllllllllllllllllllllllllllllllllllllll"},
        {"│ Name        Ann Lee                                  │",
         "llllllllllllllffffffffffffffffffffffffffffffffffffffffll"},
        {"│ Label       ANN           Number    E-1              │",
         "llllllllllllllffffffffffllllllllllllllffffffffffllllllll"},
        {"│ Start Date    12/21/26    Hr. Rate    $  10.00       │",
         "llllllllllllllllffffffffllllllllllllllllllffffffllllllll"},
        {"├──────────────────────────────────────────────────────┤",
         "llllllllllllllllllllllllllllllllllllllllllllllllllllllll"},
        {"│ Unscheduled Task Description                Hrs/Week │",
         "llllllllllllllllllllllllllllllllllllllllllllllllllllllll"},
        {"│ Meetings                                       5.00  │",
         "llffffffffffffffffffffffffffffffffffffffffllllllffffflll"},
        {"│                                                 .    │",
         "llffffffffffffffffffffffffffffffffffffffffllllllffffflll"},
        {"│                                                 .    │",
         "llffffffffffffffffffffffffffffffffffffffffllllllffffflll"},
        {"│                                                 .    │",
         "llffffffffffffffffffffffffffffffffffffffffllllllffffflll"},
        {"│                                                 .    │",
         "llffffffffffffffffffffffffffffffffffffffffllllllffffflll"},
        {"│                                                 .    │",
         "llffffffffffffffffffffffffffffffffffffffffllllllffffflll"},
        {"│                                                 .    │",
         "llffffffffffffffffffffffffffffffffffffffffllllllffffflll"},
        {"│                                                 .    │",
         "llffffffffffffffffffffffffffffffffffffffffllllllffffflll"},
        {"│                                                 .    │",
         "llffffffffffffffffffffffffffffffffffffffffllllllffffflll"},
        {"│                                                 .    │",
         "llffffffffffffffffffffffffffffffffffffffffllllllffffflll"},
        {"│                                    TOTAL       5.00  │",
         "lllllllllllllllllllllllllllllllllllllllllllllllpppppplll"},
        {"│                SCHEDULED TASK EFFICIENCY      87.50  │",
         "lllllllllllllllllllllllllllllllllllllllllllllllpppppplll"},
        {"└──────────────────────────────────────────────────────┘",
         "llllllllllllllllllllllllllllllllllllllllllllllllllllllll"},
    }},
    {"add task: F9", 7, before::outline, {f9}, 5, 9, {
        {"~~~~~~~~~~~~~~~~~~~~~~~~~~~~┌─EDITING───────────────────┐~~~~~~~~",
         "~~~~~~~~~~~~~~~~~~~~~~~~~~~~hhhhhhhhhhhhhhhhhhhhhhhhhhhhh~~~~~~~~"},
        {"┌───────────────────────────│ F2 to keep, Esc to cancel │───────┐",
         "llllllllllllllllllllllllllllhhhhhhhhhhhhhhhhhhhhhhhhhhhhhllllllll"},
        {"│ TASK DETAILS (ADD)        └───────────────────────────┘       │",
         "llllllllllllllllllllllllllllhhhhhhhhhhhhhhhhhhhhhhhhhhhhhllllllll"},
        {"├───────────────────────────────────────────────────────────────┤",
         "lllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllll"},
        {"│ Description                                                   │",
         "llllllllllllllllllfffffffffffffffffffffffffffffffffffffffflllllll"},
        {"│ Label                             Resource    ANN             │",
         "llllllllllllllllllffffffffffllllllllllllllllllllfffffffffflllllll"},
        {"│ Number                            Project                     │",
         "llllllllllllllllllffffffffffllllllllllllllllllllfffffffffflllllll"},
        {"│ Classification                    Chargeback                  │",
         "llllllllllllllllllffffffffffffffflllllllllllllllfffffffffflllllll"},
        {"├───────────────────────────────┬───────────────────────────────┤",
         "lllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllll"},
        {"│ Priority                   50 │Date Entered          12/22/26 │",
         "lllllllllllllllllllllllllllllffllllllllllllllllllllllllffffffffll"},
        {"│ Commit Date            /  /   │Est. Working Hours         .   │",
         "lllllllllllllllllllllllfffffffflllllllllllllllllllllllllfffffffll"},
        {"│ Adjust Working Hrs?       YES │                               │",
         "llllllllllllllllllllllllllllfffllllllllllllllllllllllllllllllllll"},
        {"└───────────────────────────────┴───────────────────────────────┘",
         "lllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllll"},
    }},
    {"edit task: Enter on the task line", 8, before::line_down, {enter}, 3, 9, {
        {"~~~~~~~~~~~~~~~~~~~~~~~~~~~~┌─EDITING───────────────────┐~~~~~~~~",
         "~~~~~~~~~~~~~~~~~~~~~~~~~~~~hhhhhhhhhhhhhhhhhhhhhhhhhhhhh~~~~~~~~"},
        {"┌───────────────────────────│ F2 to keep, Esc to cancel │───────┐",
         "llllllllllllllllllllllllllllhhhhhhhhhhhhhhhhhhhhhhhhhhhhhllllllll"},
        {"│ TASK DETAILS (EDIT)       └───────────────────────────┘       │",
         "llllllllllllllllllllllllllllhhhhhhhhhhhhhhhhhhhhhhhhhhhhhllllllll"},
        {"├───────────────────────────────────────────────────────────────┤",
         "lllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllll"},
        {"│ Description     Write the plan                                │",
         "llllllllllllllllllfffffffffffffffffffffffffffffffffffffffflllllll"},
        {"│ Label           PLAN              Resource    ANN             │",
         "llllllllllllllllllffffffffffllllllllllllllllllllfffffffffflllllll"},
        {"│ Number          T-1               Project     LAUNCH          │",
         "llllllllllllllllllffffffffffllllllllllllllllllllfffffffffflllllll"},
        {"│ Classification  DEVELOPMENT       Chargeback  CC-4            │",
         "llllllllllllllllllffffffffffffffflllllllllllllllfffffffffflllllll"},
        {"├───────────────────────────────┬───────────────────────────────┤",
         "lllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllll"},
        {"│ Priority                   50 │Date Entered        12/01/26   │",
         "lllllllllllllllllllllllllllllffllllllllllllllllllllllppppppppllll"},
        {"│ Act. Working Hours       2.50 │Est. Working Hours      8.00   │",
         "llllllllllllllllllllllllffffffflllllllllllllllllllllllpppppppllll"},
        {"│ O.T. Working Hours        .   │Adj. Hrs. Remaining     5.50   │",
         "llllllllllllllllllllllllffffffflllllllllllllllllllllllpppppppllll"},
        {"│ Percent Complete           25 │Age (in Cal. Days)        21   │",
         "llllllllllllllllllllllllllllffflllllllllllllllllllllllllllpppllll"},
        {"│ Commit Date          03/15/27 │Est. Start          12/22/26   │",
         "lllllllllllllllllllllllffffffffllllllllllllllllllllllppppppppllll"},
        {"│ Adjust Working Days       YES │Est. End            12/23/26   │",
         "llllllllllllllllllllllllllllfffllllllllllllllllllllllppppppppllll"},
        {"│ Status               ACTIVE   │Predicted Cost         80.00   │",
         "lllllllllllllllllllllllffffffffllllllllllllllllllllllppppppppllll"},
        {"│ Actual Completion      /  /   │Incurred Cost          25.00   │",
         "lllllllllllllllllllllllffffffffllllllllllllllllllllllppppppppllll"},
        {"│                               │Est. Final Cost        80.00   │",
         "lllllllllllllllllllllllllllllllllllllllllllllllllllllppppppppllll"},
        {"└───────────────────────────────┴───────────────────────────────┘",
         "lllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllll"},
    }},
    {"add project: Add, Project", 9, before::outline, {'A', 'P'}, 7, 13, {
        {"~~~~~~~~~~~~~~~~~~~~~~~┌─EDITING───────────────────┐~~~~",
         "~~~~~~~~~~~~~~~~~~~~~~~hhhhhhhhhhhhhhhhhhhhhhhhhhhhh~~~~"},
        {"┌──────────────────────│ F2 to keep, Esc to cancel │───┐",
         "lllllllllllllllllllllllhhhhhhhhhhhhhhhhhhhhhhhhhhhhhllll"},
        {"│ PROJECT DETAILS      └───────────────────────────┘   │",
         "lllllllllllllllllllllllhhhhhhhhhhhhhhhhhhhhhhhhhhhhhllll"},
        {"├──────────────────────────────────────────────────────┤",
         "llllllllllllllllllllllllllllllllllllllllllllllllllllllll"},
        {"│ Description                                          │",
         "llllllllllllllffffffffffffffffffffffffffffffffffffffffll"},
        {"│ Label                     Number                     │",
         "llllllllllllllffffffffffllllllllllllffffffffffllllllllll"},
        {"│ Commit Date     /  /                                 │",
         "llllllllllllllllffffffffllllllllllllllllllllllllllllllll"},
        {"└──────────────────────────────────────────────────────┘",
         "llllllllllllllllllllllllllllllllllllllllllllllllllllllll"},
    }},
    {"edit project: Edit, Project Data on a linked task", 10, before::line_down, {'E', 'P'}, 5, 13, {
        {"~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~┌─EDITING───────────────────┐",
         "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~hhhhhhhhhhhhhhhhhhhhhhhhhhhhh"},
        {"┌─────────────────────────────│ F2 to keep, Esc to cancel │",
         "llllllllllllllllllllllllllllllhhhhhhhhhhhhhhhhhhhhhhhhhhhhh"},
        {"│ PROJECT DETAILS (EDIT)      └───────────────────────────┘",
         "llllllllllllllllllllllllllllllhhhhhhhhhhhhhhhhhhhhhhhhhhhhh"},
        {"├──────────────────────────────────────────────────────┤~~~",
         "llllllllllllllllllllllllllllllllllllllllllllllllllllllll~~~"},
        {"│ Description Launch                                   │~~~",
         "llllllllllllllffffffffffffffffffffffffffffffffffffffffll~~~"},
        {"│ Label       LAUNCH        Number  P-7                │~~~",
         "llllllllllllllffffffffffllllllllllllffffffffffllllllllll~~~"},
        {"│ Commit Date   03/31/27                               │~~~",
         "llllllllllllllllffffffffllllllllllllllllllllllllllllllll~~~"},
        {"├──────────────────────────────────────────────────────┤~~~",
         "llllllllllllllllllllllllllllllllllllllllllllllllllllllll~~~"},
        {"│ Est Start Date 12/22/26   Predicted Cost     120.00  │~~~",
         "lllllllllllllllllppppppppllllllllllllllllllllpppppppplll~~~"},
        {"│ Est End Date   02/01/27   Incurred Cost         . 0  │~~~",
         "lllllllllllllllllppppppppllllllllllllllllllllpppppppplll~~~"},
        {"│ Act Completion   /  /     Est. Final Cost    120.00  │~~~",
         "lllllllllllllllllppppppppllllllllllllllllllllpppppppplll~~~"},
        {"└──────────────────────────────────────────────────────┘~~~",
         "llllllllllllllllllllllllllllllllllllllllllllllllllllllll~~~"},
    }},
    {"printer driver: Configure, Setup Printer", 11, before::outline, {'C', 'S'}, 2, 5, {
        {"~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~┌─EDITING───────────────────┐~~~~~",
         "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~hhhhhhhhhhhhhhhhhhhhhhhhhhhhh~~~~~"},
        {"┌────────────────────────────────────│ F2 to keep, Esc to cancel │────┐",
         "lllllllllllllllllllllllllllllllllllllhhhhhhhhhhhhhhhhhhhhhhhhhhhhhlllll"},
        {"│ PRINTER DRIVER CONFIGURATION       └───────────────────────────┘    │",
         "lllllllllllllllllllllllllllllllllllllhhhhhhhhhhhhhhhhhhhhhhhhhhhhhlllll"},
        {"├───────────────────────┬──────────────────────┬──────────────────────┤",
         "lllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllll"},
        {"│ Name         EPSON    │ Out File    REPORT   │ Page Number   Center │",
         "lllllllllllllllfffffffflllllllllllllllfffffffflllllllllllllllllffffffll"},
        {"│ Port             LPT1 │ Lines/page        66 │ Lines/inch         6 │",
         "lllllllllllllllllllfffflllllllllllllllllllllffllllllllllllllllllllllfll"},
        {"│ Speed            9600 │ Left Margin       10 │ Title     Expanded   │",
         "lllllllllllllllllllfffflllllllllllllllllllllfflllllllllllllffffffffffll"},
        {"│ Char Format     8N1   │ Top Margin         3 │ Headings  10 pitch   │",
         "llllllllllllllllllffffflllllllllllllllllllllfflllllllllllllffffffffffll"},
        {"│ Out Device Printer    │ Bottom Marg        3 │ Detail    12 pitch   │",
         "lllllllllllllfffffffffflllllllllllllllllllllfflllllllllllllffffffffffll"},
        {"├───────────────────────┴──────────────────────┴──────────────────────┤",
         "lllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllll"},
        {"│ CONTROL CODES                                                       │",
         "lllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllll"},
        {"│ Initialize        1B40                   Carriage return       D    │",
         "llllllllllllllllllllfffffffffffffffffffflllllllllllllllllllllllllffllll"},
        {"│ 6 lines/inch      1B32                   Line feed             A    │",
         "llllllllllllllllllllfffffffffffffffffffflllllllllllllllllllllllllffllll"},
        {"│ 8 lines/inch      1B30                   Form feed             C    │",
         "llllllllllllllllllllfffffffffffffffffffflllllllllllllllllllllllllffllll"},
        {"│ Expanded      on  1B5701                 off 1B5700                 │",
         "llllllllllllllllllllfffffffffffffffffffflllllllffffffffffffffffffffllll"},
        {"│ 10 pitch      on  1B50                   off                        │",
         "llllllllllllllllllllfffffffffffffffffffflllllllffffffffffffffffffffllll"},
        {"│ 12 pitch      on  1B4D                   off 1B50                   │",
         "llllllllllllllllllllfffffffffffffffffffflllllllffffffffffffffffffffllll"},
        {"│ Condensed     on  0F                     off 12                     │",
         "llllllllllllllllllllfffffffffffffffffffflllllllffffffffffffffffffffllll"},
        {"│ Italic        on  1B34                   off 1B35                   │",
         "llffffffffffllllllllfffffffffffffffffffflllllllffffffffffffffffffffllll"},
        {"│               on                         off                        │",
         "llffffffffffllllllllfffffffffffffffffffflllllllffffffffffffffffffffllll"},
        {"└─────────────────────────────────────────────────────────────────────┘",
         "lllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllll"},
    }},
    {"print options: F8", 12, before::outline, {f8}, 3, 25, {
        {"~~~~~~~~~~~~~~~~~~~┌─EDITING───────────────────┐",
         "~~~~~~~~~~~~~~~~~~~hhhhhhhhhhhhhhhhhhhhhhhhhhhhh"},
        {"~~~~~~~~~~~~~~~~~~~│ F2 to keep, Esc to cancel │",
         "~~~~~~~~~~~~~~~~~~~hhhhhhhhhhhhhhhhhhhhhhhhhhhhh"},
        {"┌──────────────────└───────────────────────────┘",
         "lllllllllllllllllllhhhhhhhhhhhhhhhhhhhhhhhhhhhhh"},
        {"│ PRINTER OPTIONS            │~~~~~~~~~~~~~~~~~~",
         "llllllllllllllllllllllllllllll~~~~~~~~~~~~~~~~~~"},
        {"├────────────────────────────┤~~~~~~~~~~~~~~~~~~",
         "llllllllllllllllllllllllllllll~~~~~~~~~~~~~~~~~~"},
        {"│ Output Device   Printer    │~~~~~~~~~~~~~~~~~~",
         "llllllllllllllllllffffffffffll~~~~~~~~~~~~~~~~~~"},
        {"│ Port                  LPT1 │~~~~~~~~~~~~~~~~~~",
         "llllllllllllllllllllllllffffll~~~~~~~~~~~~~~~~~~"},
        {"│ Output File Name  REPORT   │~~~~~~~~~~~~~~~~~~",
         "llllllllllllllllllllffffffffll~~~~~~~~~~~~~~~~~~"},
        {"│ Lines Per Page          66 │~~~~~~~~~~~~~~~~~~",
         "llllllllllllllllllllllllllffll~~~~~~~~~~~~~~~~~~"},
        {"│ Left Margin             10 │~~~~~~~~~~~~~~~~~~",
         "llllllllllllllllllllllllllffll~~~~~~~~~~~~~~~~~~"},
        {"│ Top Margin               3 │~~~~~~~~~~~~~~~~~~",
         "llllllllllllllllllllllllllffll~~~~~~~~~~~~~~~~~~"},
        {"│ Bottom Margin            3 │~~~~~~~~~~~~~~~~~~",
         "llllllllllllllllllllllllllffll~~~~~~~~~~~~~~~~~~"},
        {"│ Page Numbering      Center │~~~~~~~~~~~~~~~~~~",
         "llllllllllllllllllllllffffffll~~~~~~~~~~~~~~~~~~"},
        {"│ Lines/inch               6 │~~~~~~~~~~~~~~~~~~",
         "lllllllllllllllllllllllllllfll~~~~~~~~~~~~~~~~~~"},
        {"│ Title           Expanded   │~~~~~~~~~~~~~~~~~~",
         "llllllllllllllllllffffffffffll~~~~~~~~~~~~~~~~~~"},
        {"│ Headings        10 pitch   │~~~~~~~~~~~~~~~~~~",
         "llllllllllllllllllffffffffffll~~~~~~~~~~~~~~~~~~"},
        {"│ Detail          12 pitch   │~~~~~~~~~~~~~~~~~~",
         "llllllllllllllllllffffffffffll~~~~~~~~~~~~~~~~~~"},
        {"└────────────────────────────┘~~~~~~~~~~~~~~~~~~",
         "llllllllllllllllllllllllllllll~~~~~~~~~~~~~~~~~~"},
    }},
    {"add/subtract hours: + in Act. Working Hours", 13, before::hours, {'+'}, 10, 30, {
        {"┌────────────────────┐",
         "hhhhhhhhhhhhhhhhhhhhhh"},
        {"│ ADD/SUBTRACT HOURS │",
         "hhhhhhhhhhhhhhhhhhhhhh"},
        {"├────────────────────┤",
         "hhhhhhhhhhhhhhhhhhhhhh"},
        {"│           .        │",
         "hhhhhhhhfffffffhhhhhhh"},
        {"└────────────────────┘",
         "hhhhhhhhhhhhhhhhhhhhhh"},
    }},
    {"exit with changes: File, Exit", 14, before::exit, {'E'}, 8, 21, {
        {"~~~~~~~~~~┌─EDITING───────────────────┐",
         "~~~~~~~~~~hhhhhhhhhhhhhhhhhhhhhhhhhhhhh"},
        {"┌─────────│ F2 to keep, Esc to cancel │",
         "llllllllllhhhhhhhhhhhhhhhhhhhhhhhhhhhhh"},
        {"│ EXIT    └───────────────────────────┘",
         "llllllllllhhhhhhhhhhhhhhhhhhhhhhhhhhhhh"},
        {"├─────────────────────────────────┤~~~~",
         "lllllllllllllllllllllllllllllllllll~~~~"},
        {"│ Changes made. Save changes? YES │~~~~",
         "llllllllllllllllllllllllllllllfffll~~~~"},
        {"└─────────────────────────────────┘~~~~",
         "lllllllllllllllllllllllllllllllllll~~~~"},
    }},
    {"load file details: F3", 15, before::outline, {f3}, 7, 13, {
        {"~~~~~~~~~~~~~~~~~~~~~~~┌─EDITING───────────────────┐~~~~",
         "~~~~~~~~~~~~~~~~~~~~~~~hhhhhhhhhhhhhhhhhhhhhhhhhhhhh~~~~"},
        {"┌──────────────────────│ F2 to keep, Esc to cancel │───┐",
         "lllllllllllllllllllllllhhhhhhhhhhhhhhhhhhhhhhhhhhhhhllll"},
        {"│ LOAD FILE DETAILS    └───────────────────────────┘   │",
         "lllllllllllllllllllllllhhhhhhhhhhhhhhhhhhhhhhhhhhhhhllll"},
        {"├──────────────────────────────────────────────────────┤",
         "llllllllllllllllllllllllllllllllllllllllllllllllllllllll"},
        {"│ Path        /work/plans/                             │",
         "llllllllllllllffffffffffffffffffffffffffffffffffffffffll"},
        {"│ File Name   PLAN                                     │",
         "llllllllllllllffffffffllllllllllllllllllllllllllllllllll"},
        {"└──────────────────────────────────────────────────────┘",
         "llllllllllllllllllllllllllllllllllllllllllllllllllllllll"},
    }},
    {"task fields: Configure, Task Fields", 16, before::outline, {'C', 'T'}, 4, 15, {
        {"┌──────────────────────────────────────────────────┐~~~~~~",
         "llllllllllllllllllllllllllllllllllllllllllllllllllll~~~~~~"},
        {"│ TASK FIELDS DISPLAYED IN OUTLINE                 │~~~~~~",
         "llllllllllllllllllllllllllllllllllllllllllllllllllll~~~~~~"},
        {"├──────────────────────────────────────────────────┤~~~~~~",
         "llllllllllllllllllllllllllllllllllllllllllllllllllll~~~~~~"},
        {"│ Description         YES  Date Entered        NO  │~~~~~~",
         "llllllllllllllllllllllfffllllllllllllllllllllllfffll~~~~~~"},
        {"│ Label               YES  Est. Working Hours  NO  │~~~~~~",
         "llllllllllllllllllllllfffllllllllllllllllllllllfffll~~~~~~"},
        {"│ Number              NO   Adj. Hrs. Remaining NO  │~~~~~~",
         "llllllllllllllllllllllfffllllllllllllllllllllllfffll~~~~~~"},
        {"│ Classification      NO   Age                 NO  │~~~~~~",
         "llllllllllllllllllllllfffllllllllllllllllllllllfffll~~~~~~"},
        {"│ Resource            NO   Est. Start          NO  │~~~~~~",
         "llllllllllllllllllllllfffllllllllllllllllllllllfffll~~~~~~"},
        {"│ Project             NO   Est. End            NO  │~~~~~~",
         "llllllllllllllllllllllfffllllllllllllllllllllllfffll~~~~~~"},
        {"│ Chargeback          NO   Predicted Cost      NO  │~~~~~~",
         "llllllllllllllllllllllfffllllllllllllllllllllllfffll~~~~~~"},
        {"│ Priority            NO   Incurred Cost       NO  │~~~~~~",
         "llllllllllllllllllllllfffllllllllllllllllllllllfffll~~~~~~"},
        {"│ Act. Working Hours  NO   Est. Final Cost     NO  │~~~~~~",
         "llllllllllllllllllllllfffllllllllllllllllllllllfffll~~~~~~"},
        {"│ O.T. Working Hours  NO                           │~~~~~~",
         "llllllllllllllllllllllffflllllllllllllllllllllllllll~~~~~~"},
        {"│ Percent Complete    NO                           │~~~~~~",
         "llllllllllllllllllllllffflllllllllllllllllllllllllll~~~~~~"},
        {"│ Commit Date         NO     ┌─EDITING───────────────────┐",
         "llllllllllllllllllllllfffllllhhhhhhhhhhhhhhhhhhhhhhhhhhhhh"},
        {"│ Adjust Work Days    NO     │ F2 to keep, Esc to cancel │",
         "llllllllllllllllllllllfffllllhhhhhhhhhhhhhhhhhhhhhhhhhhhhh"},
        {"│ Status              NO     └───────────────────────────┘",
         "llllllllllllllllllllllfffllllhhhhhhhhhhhhhhhhhhhhhhhhhhhhh"},
        {"│ Actual Completion   NO                           │~~~~~~",
         "llllllllllllllllllllllffflllllllllllllllllllllllllll~~~~~~"},
        {"└──────────────────────────────────────────────────┘~~~~~~",
         "llllllllllllllllllllllllllllllllllllllllllllllllllll~~~~~~"},
    }},
    {"video: Configure, Video", 17, before::video, {'V'}, 3, 4, {
        {"~~~~~~~~~~~~~~~~~~~~~~~~~~~┌─EDITING───────────────────┐~~~~~~~~~~~~~~~~~~",
         "~~~~~~~~~~~~~~~~~~~~~~~~~~~hhhhhhhhhhhhhhhhhhhhhhhhhhhhh~~~~~~~~~~~~~~~~~~"},
        {"┌──────────────────────────│ F2 to keep, Esc to cancel │─────────────────┐",
         "lllllllllllllllllllllllllllhhhhhhhhhhhhhhhhhhhhhhhhhhhhhllllllllllllllllll"},
        {"│ VIDEO CONFIGURATION      └───────────────────────────┘                 │",
         "lllllllllllllllllllllllllllhhhhhhhhhhhhhhhhhhhhhhhhhhhhhllllllllllllllllll"},
        {"├────────────────────────────────────────────────────────────────────────┤",
         "llllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllll"},
        {"│ Mode COLOR                                                             │",
         "lllllllfffffffffflllllllllllllllllllllllllllllllllllllllllllllllllllllllll"},
        {"│                                      FGND     BGND      BRIGHT BLINK   │",
         "llllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllll"},
        {"│ Top/Bottom Lines (normal)            Green    Black      NO     NO     │",
         "lllllllllllllllllllllllllllllllllllllllfffffffllfffffffllllfffllllffflllll"},
        {"│                  (highlight)         Cyan     Blue       NO     NO     │",
         "lllllllllllllllllllllllllllllllllllllllfffffffllfffffffllllfffllllffflllll"},
        {"│                  (conflict/calc)     Red      Green      NO     NO     │",
         "lllllllllllllllllllllllllllllllllllllllfffffffllfffffffllllfffllllffflllll"},
        {"│ Outline Area     (normal)            Magenta  Cyan       NO     NO     │",
         "lllllllllllllllllllllllllllllllllllllllfffffffllfffffffllllfffllllffflllll"},
        {"│                  (conflict flags)    Brown    Red        NO     NO     │",
         "lllllllllllllllllllllllllllllllllllllllfffffffllfffffffllllfffllllffflllll"},
        {"│                  (pointer)           White    Magenta    NO     NO     │",
         "lllllllllllllllllllllllllllllllllllllllfffffffllfffffffllllfffllllffflllll"},
        {"│ Data Entry       (screens/labels)    Black    Brown      YES    NO     │",
         "lllllllllllllllllllllllllllllllllllllllfffffffllfffffffllllfffllllffflllll"},
        {"│                  (entry fields)      Blue     White      YES    NO     │",
         "lllllllllllllllllllllllllllllllllllllllfffffffllfffffffllllfffllllffflllll"},
        {"│                  (protected fields)  Green    Black      YES    YES    │",
         "lllllllllllllllllllllllllllllllllllllllfffffffllfffffffllllfffllllffflllll"},
        {"│ Choice Tables    (normal)            Cyan     Blue       YES    YES    │",
         "lllllllllllllllllllllllllllllllllllllllfffffffllfffffffllllfffllllffflllll"},
        {"│                  (pointer)           Red      Green      YES    YES    │",
         "lllllllllllllllllllllllllllllllllllllllfffffffllfffffffllllfffllllffflllll"},
        {"│ Error Messages                       Magenta  Cyan       YES    YES    │",
         "lllllllllllllllllllllllllllllllllllllllfffffffllfffffffllllfffllllffflllll"},
        {"│ Help Screens                         Brown    Red        YES    YES    │",
         "lllllllllllllllllllllllllllllllllllllllfffffffllfffffffllllfffllllffflllll"},
        {"└────────────────────────────────────────────────────────────────────────┘",
         "llllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllll"},
    }},
    {"resource fields: Configure, Resource Fields", 18, before::outline, {'C', 'R'}, 6, 14, {
        {"~~~~~~~~~~~~~~~~~~~┌─EDITING───────────────────┐~~~~",
         "~~~~~~~~~~~~~~~~~~~hhhhhhhhhhhhhhhhhhhhhhhhhhhhh~~~~"},
        {"~~~~~~~~~~~~~~~~~~~│ F2 to keep, Esc to cancel │~~~~",
         "~~~~~~~~~~~~~~~~~~~hhhhhhhhhhhhhhhhhhhhhhhhhhhhh~~~~"},
        {"┌──────────────────└───────────────────────────┘───┐",
         "lllllllllllllllllllhhhhhhhhhhhhhhhhhhhhhhhhhhhhhllll"},
        {"│ RESOURCE FIELDS DISPLAYED IN OUTLINE             │",
         "llllllllllllllllllllllllllllllllllllllllllllllllllll"},
        {"├──────────────────────────────────────────────────┤",
         "llllllllllllllllllllllllllllllllllllllllllllllllllll"},
        {"│ Name                YES  Unsch. Task Descs.  NO  │",
         "llllllllllllllllllllllfffllllllllllllllllllllllfffll"},
        {"│ Label               YES  Unsch. Task Hours   NO  │",
         "llllllllllllllllllllllfffllllllllllllllllllllllfffll"},
        {"│ Number              NO   Total Unsch. Hours  NO  │",
         "llllllllllllllllllllllfffllllllllllllllllllllllfffll"},
        {"│ Start Date          NO   Sch. Task Eff.      NO  │",
         "llllllllllllllllllllllfffllllllllllllllllllllllfffll"},
        {"│ Hourly Rate         NO                           │",
         "llllllllllllllllllllllffflllllllllllllllllllllllllll"},
        {"└──────────────────────────────────────────────────┘",
         "llllllllllllllllllllllllllllllllllllllllllllllllllll"},
    }},
    {"project fields: Configure, Project Fields", 19, before::outline, {'C', 'P'}, 6, 14, {
        {"~~~~~~~~~~~~~~~~~~~┌─EDITING───────────────────┐~~~~",
         "~~~~~~~~~~~~~~~~~~~hhhhhhhhhhhhhhhhhhhhhhhhhhhhh~~~~"},
        {"~~~~~~~~~~~~~~~~~~~│ F2 to keep, Esc to cancel │~~~~",
         "~~~~~~~~~~~~~~~~~~~hhhhhhhhhhhhhhhhhhhhhhhhhhhhh~~~~"},
        {"┌──────────────────└───────────────────────────┘───┐",
         "lllllllllllllllllllhhhhhhhhhhhhhhhhhhhhhhhhhhhhhllll"},
        {"│ PROJECT FIELDS DISPLAYED IN OUTLINE              │",
         "llllllllllllllllllllllllllllllllllllllllllllllllllll"},
        {"├──────────────────────────────────────────────────┤",
         "llllllllllllllllllllllllllllllllllllllllllllllllllll"},
        {"│ Description         YES  Est End Date        NO  │",
         "llllllllllllllllllllllfffllllllllllllllllllllllfffll"},
        {"│ Label               YES  Act Completion Date NO  │",
         "llllllllllllllllllllllfffllllllllllllllllllllllfffll"},
        {"│ Number              NO   Predicted Cost      NO  │",
         "llllllllllllllllllllllfffllllllllllllllllllllllfffll"},
        {"│ Commit Date         NO   Incurred Cost       NO  │",
         "llllllllllllllllllllllfffllllllllllllllllllllllfffll"},
        {"│ Est Start Date      NO   Est Final Cost      NO  │",
         "llllllllllllllllllllllfffllllllllllllllllllllllfffll"},
        {"└──────────────────────────────────────────────────┘",
         "llllllllllllllllllllllllllllllllllllllllllllllllllll"},
    }},
};
// clang-format on

// Decodes UTF-8 into code points.
std::vector<uint32_t> code_points(const std::string& s) {
    // Does not check that the text is well formed; it is meant for the literals of the catalogue.
    // As an example, the upright bar is E2 94 82: E2 leaves 2, then 2 * 64 + 0x14 = 0x94, then
    // 0x94 * 64 + 2 = 0x2502.
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<uint8_t>(s[i]);
        // A byte that matches no branch below stands for itself, which is right for ASCII, where
        // the code point and the byte are the same.
        uint32_t u = b;
        int extra = 0;
        // The tests must run from the highest lead byte down. E2 is also at least C0, so with the
        // lowest test first a three-byte character would be read as a two-byte one and its last
        // byte would become a cell of its own.
        if (b >= 0xF0) {
            // The mask drops the marker bits of the lead byte and keeps its payload: three bits
            // here, four for a three-byte character and five for a two-byte one. Each following
            // byte adds six more.
            u = b & 0x07u;
            extra = 3;
        } else if (b >= 0xE0) {
            u = b & 0x0Fu;
            extra = 2;
        } else if (b >= 0xC0) {
            u = b & 0x1Fu;
            extra = 1;
        }
        // Moves past the lead byte whether or not more bytes follow, so the outer loop advances on
        // any input.
        ++i;
        // The second condition stops a sequence cut off at the end of the text from being read
        // past it; the bits gathered so far are then stored as they are.
        for (int k = 0; k < extra && i < s.size(); ++k, ++i)
            u = (u << 6) | (static_cast<uint8_t>(s[i]) & 0x3Fu);
        out.push_back(u);
    }
    return out;
}

std::string screen_bytes() {
    // The length is given because the screen may hold zero bytes, at which a string built from the
    // bare pointer would end. A cell is two bytes, character then colour, so comparing two of
    // these strings compares both.
    return std::string(reinterpret_cast<const char*>(video_memory), sizeof video_memory);
}

// Brings the program to a known plan and compares screens with it. The single tests below use it
// directly, and EveryForm adds the catalogue entry as a parameter. Nothing is loaded until a test
// calls start_with_plan(), so a test that loops over cases can reset the program and call it
// again.
class Forms : public screen_test {
  protected:
    // A file with one resource, its task and the project the task is
    // linked to; a configuration that names a loaded printer driver.
    void start_with_plan() {
        // The configuration, the driver and the plan are put on disk first and start() comes last,
        // since the program takes them from there. The values that follow appear in the
        // catalogue's screens, so a change here needs the same change there.
        config_image c = test_config();
        // Numbers are right-aligned with leading blanks, as the forms show them. The field is
        // three characters wide, so 30 needs one blank.
        set_text_field(c.age_warning_level, " 30");
        // The same name as the driver file written just below, so that the configuration points to
        // a driver that exists.
        set_text_field(c.printer_driver, "EPSON");
        write_config(c);
        write_file("EPSON.DRV", driver_bytes());

        task_fixture f;
        // The screen shows the slots in two columns, the left one filled first. Slot 0 opens the
        // left column and slot 10 the right one, so the two holidays appear side by side in the
        // same row. They go into the plan's own calendar; the default calendar form must still
        // show none, which tells the two calendars apart.
        f.calendar.holiday[0] = holiday("New Year", "010127");
        f.calendar.holiday[10] = holiday("Boxing Day", "122626");
        // The start is 21 December, a day before today, so the resource form cannot pass by
        // showing today's date. The rate " 1000" has two implied decimals and is shown as 10.00.
        resource_rec& r = f.add_resource("ANN", "Ann Lee", "122126", " 1000");
        set_text_field(r.number, "E-1");
        set_text_field(r.unsch[0].desc, "Meetings");
        // 5.00 hours a week. This gives the computed line of the resource form: a week of five
        // 8.00 hour days is 40 hours, 35 remain for scheduled tasks, and 35 / 40 is the 87.50
        // shown as efficiency.
        set_text_field(r.unsch[0].hours, " 500");
        // The references r, p and t are each filled before the next record is added and not used
        // after that, so it does not matter whether adding a record moves the earlier ones.
        project_rec& p = f.add_project("LAUNCH", "Launch", "033127");
        set_text_field(p.number, "P-7");
        set_text_field(p.est_start_date, "122226");
        set_text_field(p.est_end_date, "020127");
        // Set by hand and not calculated: 120.00 for the project does not match the 80.00 of its
        // single task. The form must show the stored figures, and opening it must not recalculate
        // them.
        set_text_field(p.predicted_cost, "  12000");
        // A single zero digit after blanks. The last two positions are the decimals, so it appears
        // as ". 0", with the blank kept between the point and the zero. The form shows the field
        // as stored and does not turn it into 0.00.
        set_text_field(p.incurred_cost, "      0");
        set_text_field(p.est_final_cost, "  12000");
        // The link to LAUNCH is what lets Edit, Project Data find a project from the task line. In
        // the project outline it also places the task under that project and not in the group of
        // unlinked ones.
        task_rec& t = f.add_task("ANN", "PLAN", "Write the plan", "   800", "LAUNCH");
        set_text_field(t.number, "T-1");
        set_text_field(t.classification, "DEVELOPMENT");
        set_text_field(t.chargeback, "CC-4");
        // 2.50 hours done. The other figures of the task agree with it: 8.00 - 2.50 leaves 5.50
        // hours, 2.50 hours at 10.00 have cost 25.00, and the whole 8.00 hours are predicted at
        // 80.00.
        set_text_field(t.act_working_hours, "   250");
        set_text_field(t.percent_complete, " 25");
        set_text_field(t.commit_date, "031527");
        // The status is kept as one letter, while the form shows the whole word ACTIVE. Likewise
        // the adjust field shows YES or NO for a single letter.
        t.status[0] = 'A';
        set_text_field(t.adj_hrs_remaining, "   550");
        // 21 calendar days, from the entry date 12/01/26 shown in the form to today, 12/22/26.
        set_text_field(t.age, " 21");
        set_text_field(t.est_start, "122226");
        set_text_field(t.est_end, "122326");
        set_text_field(t.predicted_cost, "   8000");
        set_text_field(t.incurred_cost, "   2500");
        set_text_field(t.est_final_cost, "   8000");
        write_file("PLAN.TSK", f.bytes());
        start("PLAN");
        // A path of known length for the file forms.
        std::memset(file_identity.file_path, 0, sizeof file_identity.file_path);
        // Has to follow start(), so that it replaces the path the load left there. That path
        // depends on where the test runs, while the file forms must show the same text each time.
        set_text_field(file_identity.file_path, "/work/plans/");
    }

    // Builds one calendar entry. The date is six digits, month, day and year, without separators:
    // "122626" appears as 12/26/26, the slashes coming from the form.
    static settings_rec::holiday_slot holiday(const char* description, const char* date) {
        // Zeroes the slot first, so that no byte left unset by the two calls below carries a
        // random value into the file.
        settings_rec::holiday_slot h{};
        set_text_field(h.description, description);
        set_text_field(h.date, date);
        return h;
    }

    // Gives the bytes of a driver file, which are the record exactly as it lies in memory. It is
    // static and takes nothing from the program, so a second driver file can be made from the same
    // bytes under another name, as the test of the driver list does.
    static std::string driver_bytes() {
        // The fields not set below stay zero. The forms show them as blanks: the off code of 10
        // pitch and the whole second line of user pitches.
        driver_rec d{};
        set_text_field(d.driver_name, "EPSON");
        set_text_field(d.port, "LPT1");
        set_text_field(d.speed, "9600");
        set_text_field(d.char_format, "8N1");
        set_text_field(d.out_device, "Printer");
        set_text_field(d.out_name, "REPORT");
        set_text_field(d.lines_per_page, "66");
        set_text_field(d.left_margin, "10");
        // Two characters wide and right-aligned, like the 10 of the left margin, so that the digit
        // stands in the last cell of the field.
        set_text_field(d.top_margin, " 3");
        set_text_field(d.bottom_margin, " 3");
        set_text_field(d.page_number, "Center");
        set_text_field(d.lines_per_inch, "6");
        set_text_field(d.title_pitch, "Expanded");
        set_text_field(d.headings_pitch, "10 pitch");
        set_text_field(d.detail_pitch, "12 pitch");
        // Control codes are stored as the text of their hexadecimal digits, not as the bytes to be
        // sent: "1B40" is four characters that stand for the two bytes 1B and 40. The form can
        // then show and edit them like any other field.
        set_text_field(d.code_initialize, "1B40");
        set_text_field(d.code_6_lpi, "1B32");
        set_text_field(d.code_8_lpi, "1B30");
        // Single hexadecimal digits: D is 13, the carriage return, A is 10, the line feed, and C
        // is 12, the form feed.
        set_text_field(d.code_cr, "D");
        set_text_field(d.code_lf, "A");
        set_text_field(d.code_ff, "C");
        set_text_field(d.expanded_on, "1B5701");
        set_text_field(d.expanded_off, "1B5700");
        set_text_field(d.pitch10_on, "1B50");
        set_text_field(d.pitch12_on, "1B4D");
        // The same code that switches 10 pitch on, so leaving 12 pitch means going back to 10
        // pitch.
        set_text_field(d.pitch12_off, "1B50");
        set_text_field(d.condensed_on, "0F");
        set_text_field(d.condensed_off, "12");
        // The name of a user pitch is itself an entry field, unlike the fixed labels above it; the
        // catalogue marks its cells with f for that reason.
        set_text_field(d.user_pitch[0].name, "Italic");
        set_text_field(d.user_pitch[0].on, "1B34");
        set_text_field(d.user_pitch[0].off, "1B35");
        // The size is passed because the record is full of zero bytes, and the file must have the
        // record's full length.
        return std::string(reinterpret_cast<const char*>(&d), sizeof d);
    }

    // Brings the program from the freshly loaded outline to the screen the form is opened from.
    // The caller takes its snapshot afterwards, so whatever is drawn here counts as what the form
    // covers.
    void prepare(before setup) {
        switch (setup) {
        case before::outline:
            break;
        case before::line_down:
            // The highlight starts on the resource line; one Down moves it to the resource's task,
            // which Enter and Edit, Project Data then act on.
            keys({down});
            break;
        case before::hours:
            // Enter on the task line opens the task edit form, which stays open beneath the hours
            // box.
            keys({down, enter});
            // Sets the position directly instead of stepping through the fields before it. The
            // number is the field's place in the form, counted from 1 as in field_table: after the
            // eight text fields and Priority come the hours worked.
            current_field = 9; // "Act. Working Hours"
            // Must change together with current_field. The offset says where the field's text lies
            // in the edit buffer, and with the old one the hours box would work on another field's
            // characters.
            field_offset = field_offset_of(9);
            break;
        case before::exit:
            // Without unsaved changes Exit would have nothing to ask, and the form would not
            // appear. The flag is set before the menu opens, so the menu is in the snapshot and
            // the opener needs just the letter of Exit.
            file_changed = -1;
            keys({'F'});
            break;
        case before::video:
            // Leaves the Configure menu open. The form is drawn over the pull-down, so the '~'
            // cells of its entry must still show the menu.
            keys({'C'});
            break;
        }
    }

    // Turns a letter of the catalogue into the colour the program uses for that role at the
    // moment. Since the catalogue names roles and not colour values, its rows stay valid when the
    // test configuration is given other colours.
    uint8_t attribute_of(char role) const {
        switch (role) {
        case 'l':
            return role_attribute(role_form_labels);
        case 'f':
            return role_attribute(role_form_fields);
        case 'p':
            return role_attribute(role_form_protected);
        case 'h':
            // The hint box has no colour of its own; it is drawn like a choice table, and so is
            // the hours pop-up.
            return role_attribute(role_choice_normal);
        case 'i':
            // The second argument asks for the inverted form of the label colour. The titles of
            // the two calendar forms need it, while the other forms draw their titles in the plain
            // label colour.
            return role_attribute(role_form_labels, true);
        default:
            // Catches a mistyped letter in the catalogue. ADD_FAILURE() marks the test as failed
            // but lets it go on, so the function still has to return a value; the cell is then
            // compared with 0.
            ADD_FAILURE() << "no role '" << role << "'";
            return 0;
        }
    }

    // Compares the screen with the expected rows; every cell outside them
    // and every '~' cell must be as in `previous`.
    void expect_form_screen(const form_case& c, const std::string& previous) {
        // One flag for each screen cell, line after line from 0, set when the catalogue has
        // decided the cell. Cell 3, 7 has index (3 - 1) * screen_columns + 7 - 1, which is 166 on
        // a screen of 80 columns.
        std::vector<bool> covered(static_cast<size_t>(screen_rows * screen_columns), false);
        for (size_t k = 0; k < c.rows.size(); ++k) {
            const int r = c.top + static_cast<int>(k);
            const std::vector<uint32_t> chars = code_points(c.rows[k].text);
            const std::string roles = c.rows[k].roles;
            // The loop below counts by the characters but also indexes the roles, so unequal rows
            // must stop here. A failed ASSERT leaves just this helper; the calling test goes on
            // and reports its own checks too.
            ASSERT_EQ(chars.size(), roles.size()) << c.name << " row " << r;
            for (size_t j = 0; j < chars.size(); ++j) {
                const int col = c.left + static_cast<int>(j);
                // The cell is left unmarked, so the second pass compares it with the snapshot
                // instead of dropping it.
                if (chars[j] == '~') continue;
                covered[static_cast<size_t>((r - 1) * screen_columns + col - 1)] = true;
                // The screen memory holds code page 437 bytes and the catalogue Unicode, so the
                // byte is translated first. A horizontal frame line is C4 on the screen and U+2500
                // in the catalogue.
                const auto cell = static_cast<uint8_t>(video_memory[video_offset(r, col)]);
                EXPECT_EQ(cp437_to_unicode(cell), chars[j])
                    << c.name << " character at " << r << "," << col << dump();
                // Checked apart from the character, and without stopping, so a failure tells
                // whether the text, the colour or both are wrong and lists the other bad cells as
                // well.
                EXPECT_EQ(attr(r, col), attribute_of(roles[j]))
                    << c.name << " colour at " << r << "," << col << " role " << roles[j];
            }
        }
        // Goes over the whole screen and not just the area of the form, so a form that draws
        // outside its expected rows is noticed too.
        for (int r = 1; r <= screen_rows; ++r)
            for (int col = 1; col <= screen_columns; ++col) {
                if (covered[static_cast<size_t>((r - 1) * screen_columns + col - 1)]) continue;
                // The character is at this offset and its colour in the byte after it; both must
                // be unchanged.
                const size_t at = video_offset(r, col);
                // The snapshot is a string of char, which is signed on many platforms. Without the
                // cast, a frame byte such as C4 would be read as -60 and would not equal 196 from
                // the screen.
                EXPECT_TRUE(video_memory[at] == static_cast<uint8_t>(previous[at]) &&
                            video_memory[at + 1] == static_cast<uint8_t>(previous[at + 1]))
                    << c.name << ": " << r << "," << col << " is not as it was" << dump();
            }
    }
};

// Joins the fixture to the parameter, so the test body can call the helpers of Forms and get its
// entry from GetParam(). The entries are supplied at the end, where the suite is instantiated.
class EveryForm : public Forms, public ::testing::WithParamInterface<form_case> {};

// Runs once for each catalogue entry: open the form, compare it, check where the cursor starts,
// then press Esc and check what comes back. Esc leads to one of two places. A form over the
// outline or a menu returns to the outline, while the hours box returns to the form below it.
TEST_P(EveryForm, ShowsItsCatalogueScreenAndEscGivesBackWhatItCovered) {
    const form_case& c = GetParam();
    start_with_plan();
    // Taken before prepare(), as the forms opened from a menu do not return to the menu. Their
    // screen after Esc is this one and not the snapshot with the menu open.
    const std::string outline = screen_bytes();
    prepare(c.setup);
    const std::string previous = screen_bytes();
    // Not zero when a menu or the task form is already open. The hours box must return to this
    // depth, closing its own windows and leaving those of the task form.
    const int depth = window_depth();
    for (const key& k : c.opener)
        keys({k});
    ASSERT_EQ(screen_id, screen_form) << dump();
    // Stops before the comparison, since a wrong form would otherwise report hundreds of wrong
    // cells and hide the cause.
    ASSERT_EQ(form_id, c.form);
    expect_form_screen(c, previous);
    // Input starts in the first field, also in the hours box, although the form beneath it was in
    // field 9.
    EXPECT_EQ(current_field, 1);
    EXPECT_TRUE(cursor.visible);
    // The position comes from the table of the form now open. This also shows that the table was
    // filled for this form and not left over from the one before.
    EXPECT_EQ(cursor.row, field_table[1].row);
    EXPECT_EQ(cursor.column, field_table[1].column);

    keys({esc});
    // The only entry opened on top of another form, so Esc has to restore a form with its field
    // and its buffer and not just the screen.
    if (c.form == form_add_subtract_hours) {
        EXPECT_EQ(screen_id, screen_form);
        EXPECT_EQ(form_id, form_edit_task);
        // The field prepare() chose, so the place in the task form was kept while the box was
        // open.
        EXPECT_EQ(current_field, 9);
        // The box puts its own text into the same edit buffer. The first six characters of "Write
        // the plan" show that the task's values have been put back; otherwise keeping the form
        // would store the box's text in the task.
        EXPECT_EQ(std::string(edit_buffer, 6), "Write ") << "the description's start is back";
        EXPECT_EQ(window_depth(), depth);
        EXPECT_TRUE(cursor.visible);
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both screens as raw bytes; the
        // dump is readable.
        EXPECT_TRUE(screen_bytes() == previous) << "the task form as it was" << dump();
    } else {
        EXPECT_EQ(screen_id, screen_outline);
        // Zero and not the earlier depth: where a menu was open below the form, Esc must close
        // that as well.
        EXPECT_EQ(window_depth(), 0);
        EXPECT_FALSE(cursor.visible);
        // A form drawn over a pull-down closes it too.
        const bool over_menu = c.setup == before::exit || c.setup == before::video;
        EXPECT_TRUE(screen_bytes() == (over_menu ? outline : previous))
            << "the rows the form covered" << dump();
    }
}

// Each refusal shows a message before a form opens or a record is reserved. Closing the message
// leads back to where the command was given: F9 to the outline, and a command from the Add menu to
// that menu, which is still open.
TEST_F(Forms, AddCommandsRefuseWhatCannotBeAdded) {
    struct refusal {
        const char* name;
        std::vector<key> command;
        const char* message;
        // 4 is the Add menu. The window depth expected after the message follows from it: 0 at the
        // outline, 1 with the menu open.
        int16_t screen_after_close;
    };
    const refusal cases[] = {
        {"task table full", {f9}, "Task list full", screen_outline},
        {"no resources", {'A', 'T'}, "At least one Resource must be added first", 4},
        {"resource table full", {'A', 'R'}, "Resource list full", 4},
        {"project table full", {'A', 'P'}, "Project list full", 4},
    };
    for (const refusal& c : cases) {
        SCOPED_TRACE(c.name);
        start_with_plan();
        // A table counts as full when its count reaches its capacity, so lowering the capacity
        // saves filling hundreds of records. These lines must come after start_with_plan(),
        // because they use the counts of the loaded plan.
        if (std::strcmp(c.name, "task table full") == 0) task_capacity = task_count;
        // Hides the loaded resource by its count alone; the record and its task stay in memory.
        if (std::strcmp(c.name, "no resources") == 0) resource_count = 0;
        if (std::strcmp(c.name, "resource table full") == 0) resource_capacity = resource_count;
        if (std::strcmp(c.name, "project table full") == 0) project_capacity = project_count;
        // Opening the project form raises this count even before anything is typed, so a refused
        // command has to be checked for leaving it alone.
        const int16_t projects = project_count;
        for (const key& k : c.command)
            keys({k});
        ASSERT_EQ(screen_id, screen_message) << dump();
        EXPECT_TRUE(screen_contains(c.message)) << dump();
        // Any key closes a message; this one must not be taken as a command by the menu below.
        keys({'x'});
        EXPECT_EQ(screen_id, c.screen_after_close) << dump();
        EXPECT_EQ(project_count, projects);
        EXPECT_EQ(window_depth(), c.screen_after_close == screen_outline ? 0 : 1)
            << "no form opened";
        // Clears the changed counts and capacities along with the open menu, so that they do not
        // reach the next case.
        reset_program_for_test();
    }
}

// The project form takes its record when it opens and not when it is kept. While it is open the
// new project already counts, and Esc has to take it out again or an empty project would stay in
// the list.
TEST_F(Forms, AddProjectReservesItsSlotAndEscGivesItBack) {
    start_with_plan();
    // With one project loaded the capacity becomes 2. The command must still accept the last
    // place: the count goes from 1 to 2 with the form open and back to 1 after Esc.
    project_capacity = project_count + 1; // the last free slot
    const int16_t projects = project_count;
    keys({'A', 'P'});
    ASSERT_EQ(form_id, form_add_project) << dump();
    EXPECT_EQ(project_count, projects + 1);
    keys({esc});
    EXPECT_EQ(project_count, projects);
    EXPECT_EQ(screen_id, screen_outline);
}

// A new task takes over the resource and project of the line the highlight is on, as far as that
// line has them. A resource line gives the resource, a project line the project, and a task under
// a project both. The line of the unlinked group gives neither.
TEST_F(Forms, NewTaskStartsUnderTheHighlightedResourceAndProject) {
    struct placement {
        const char* name;
        bool project_outline;
        // Counted from 0, so it is also the number of Down presses needed from the top.
        int line; // of the outline list
        const char* resource;
        const char* project;
    };
    // The project outline: LAUNCH, ANN, PLAN, then the "All other" group
    // (with ANN again, who has no unlinked task).
    const placement cases[] = {
        {"resource line", false, 0, "ANN", ""},  {"task line", false, 1, "ANN", ""},
        {"project line", true, 0, "", "LAUNCH"}, {"task in the project", true, 2, "ANN", "LAUNCH"},
        {"all other group", true, 3, "", ""},
    };
    for (const placement& c : cases) {
        SCOPED_TRACE(c.name);
        start_with_plan();
        if (c.project_outline) {
            // The mode only says which outline is wanted. The list has to be built again
            // afterwards, because the highlight is an index into it and the lines would otherwise
            // still be those of the resource outline.
            project_outline_mode = 1;
            build_outline_list();
        }
        // Puts the highlight on the first line, so the Down presses that follow count from a known
        // place in either outline.
        keys({key::ext(scan::ctrl_home)});
        for (int i = 0; i < c.line; ++i)
            keys({down});
        // If the highlight were elsewhere, the checks below would fail for a reason that has
        // nothing to do with the form.
        ASSERT_EQ(outline_current, c.line) << dump();
        keys({f9});
        ASSERT_EQ(form_id, form_add_task) << dump();
        // The edit buffer holds the fields one after another without separators. Description,
        // Label, Number and Classification take 40 + 10 + 10 + 15 = 75 characters, so Resource
        // starts at 75 and Project, ten further on, at 85.
        EXPECT_EQ(text_field(std::span<const char>(edit_buffer + 75, 10)), c.resource);
        EXPECT_EQ(text_field(std::span<const char>(edit_buffer + 85, 10)), c.project);
        // Chargeback takes ten characters from 95, so Priority starts at 105. Its two digits and
        // the six of the commit date bring the adjust letter to 113 and the entry date to 114. A
        // field of another width would move all the offsets after it.
        EXPECT_EQ(std::string(edit_buffer + 105, 2), "50");
        EXPECT_EQ(edit_buffer[113], 'Y');
        EXPECT_EQ(std::string(edit_buffer + 114, 6), "122226") << "entered today";
        keys({esc});
        reset_program_for_test();
    }
}

// Both commands show a list first, and the print options follow after a choice. The test goes
// through the command twice: Esc in the list must give up the whole command, and Enter must carry
// the choice on.
TEST_F(Forms, AssignmentReportsChooseTheirRecordBeforeThePrintOptions) {
    struct selection {
        std::vector<key> command;
        const char* title;
        // The screen line of the list's title; the first record is expected on the line below it.
        int row;
        // The value report_kind must have, 1 for resources and 2 for projects. It also tells which
        // of the two record variables holds the choice.
        int16_t kind;
    };
    const selection cases[] = {
        {{'P', 'R'}, "RESOURCES", 4, 1},
        {{'P', 'P'}, "PROJECTS", 5, 2},
    };
    for (const selection& c : cases) {
        SCOPED_TRACE(c.title);
        start_with_plan();
        const std::string outline = screen_bytes();
        for (const key& k : c.command)
            keys({k});
        ASSERT_EQ(screen_id, screen_popup) << dump();
        EXPECT_EQ(text(c.row, 60, static_cast<int>(std::strlen(c.title))), c.title) << dump();
        EXPECT_EQ(choice_list.item_count, 2) << "the one record and All";
        // The entries are ten characters wide and padded with blanks, so the comparison includes
        // the padding. "All" stands after the records, which keeps the position of a record in the
        // list equal to its index in the table.
        EXPECT_EQ(std::string(choice_list.items[1], 10), "All       ");
        // Compares three characters, so the project LAUNCH appears here as LAU.
        EXPECT_EQ(text(c.row + 1, 60, 3), c.kind == 1 ? "ANN" : "LAU") << dump();
        keys({esc});
        EXPECT_EQ(screen_id, screen_outline);
        EXPECT_TRUE(screen_bytes() == outline) << dump();

        for (const key& k : c.command)
            keys({k});
        // Takes the entry the list opens on, the first record. That is why index 0 is expected
        // below.
        keys({enter});
        ASSERT_EQ(form_id, form_printer_options) << dump();
        EXPECT_EQ(report_kind, c.kind);
        EXPECT_EQ(c.kind == 1 ? report_resource : report_project, 0);
        // If the list had stayed open beneath the form, the depth would be greater.
        EXPECT_EQ(window_depth(), 2) << "the list is gone; the form and its hint box";
        keys({esc});
        reset_program_for_test();
    }
}

// At the outline Esc means leaving the program, but inside the question it means not leaving. The
// second Esc must therefore return to the outline and neither save nor quit.
TEST_F(Forms, EscAtTheOutlineWithUnsavedChangesAsksAndGoesOnAfterEsc) {
    start_with_plan();
    file_changed = -1;
    keys({esc});
    ASSERT_EQ(form_id, form_exit) << dump();
    // The form opens with Yes as its answer, so keeping it at once saves the changes.
    EXPECT_EQ(edit_buffer[0], 'Y');
    keys({esc});
    EXPECT_FALSE(quit());
    EXPECT_EQ(screen_id, screen_outline);
}

// Two forms need something done at the moment they open: the general defaults read the list of
// printer drivers, and the load form remembers the current path.
TEST_F(Forms, OpeningFormsPreparesWhatTheirFieldsOffer) {
    start_with_plan();
    // Written after the program has started, so a driver list read at start would have one name
    // and not two.
    write_file("LASER.DRV", driver_bytes());
    keys({'C', 'G'});
    ASSERT_EQ(form_id, form_general_defaults);
    ASSERT_EQ(file_list_count, 2) << "the driver list is read when the form opens";
    // The names come without their extension and in alphabetical order, as the field offers them.
    EXPECT_STREQ(file_list[0], "EPSON");
    EXPECT_STREQ(file_list[1], "LASER");
    keys({esc});

    // A copy made before F3, so the check uses the path as it was before the form opened, not a
    // variable the program may have changed since.
    const std::string path(task_file_path);
    keys({f3});
    ASSERT_EQ(form_id, form_load_file);
    EXPECT_EQ(std::string(core_layer.path_before_load), path);
}

// Names may hold only letters, digits and underscores and must differ within the suite, which the
// form number ensures. The hours box, form 13, becomes form_13, so one form can be picked with a
// test filter.
std::string case_name(const ::testing::TestParamInfo<form_case>& info) {
    return "form_" + std::to_string(info.param.form);
}

// Supplies the entries; without this line EveryForm would have no cases to run. An entry added to
// the catalogue becomes a test of its own with no change here.
INSTANTIATE_TEST_SUITE_P(Catalogue, EveryForm, ::testing::ValuesIn(form_cases), case_name);

} // namespace
