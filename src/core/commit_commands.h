// F2 on an open form: the field is finished, the form validated and its
// edit buffer stored where it belongs (the file's calendar and identity,
// resources, tasks, projects, the hours added or subtracted in the task
// edit form, the save prompt at Exit, the file to load), followed by the
// recalculation when it is automatic, the conflict check and the redrawn
// outline. The configuration forms are committed by config_commits.h.
#pragma once

// A form whose validation fails, or whose file operation fails, stays open
// with the cursor on the field to correct.
void cmd_commit_form();
