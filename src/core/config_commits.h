// F2 on the forms that change the program's configuration rather than the
// open task file: the Configure menu's forms and the printer driver form.
// The committed bytes go into the configuration (and, for the driver form,
// into the loaded driver and its .DRV file), QUARN.CFG is rewritten at once
// and the screen shows what the change affects.
#pragma once

#include <cstdint>

// True for the forms commit_configuration_form handles.
bool is_configuration_form(int16_t form);

// Commits the open configuration form, validating it first where it has
// rules (a failure keeps the form open on the field to correct). A file
// that cannot be written is reported in an error box over the outline once
// the form is closed; the change is kept in memory for this run.
void commit_configuration_form();
