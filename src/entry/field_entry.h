// Arriving in a field of the open form: the cursor goes to the field's
// first position, the form's own actions run (the file forms rebuild their
// path, the task forms skip "Project" when there are no projects, the video
// form re-fills its colours after a mode change, the resource forms
// recompute their totals), and a field whose value comes from a list opens
// its choice table.
#pragma once

// How the cursor came to the field: only the next-field command (Tab,
// Enter, Down, and selecting a choice) skips an empty "Project" forwards;
// every other way skips it backwards.
enum class field_arrival { next_field, other };

void enter_field(field_arrival arrival);

// The video form's buffer: the mode, then for each colour role its
// foreground and background names and the bright and blink switches, as
// the palette of that mode holds them.
constexpr int video_form_size = 209;
void fill_video_form(char* buffer, char mode);

// Whether typing in the form marks the open task file changed: the forms
// that edit the file's calendar, its identity and its records.
bool form_edits_open_file(int form);
