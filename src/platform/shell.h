// Running the user's command interpreter while QUARN waits (File, DOS
// shell): the terminal goes back to its normal mode for it and returns to
// program mode afterwards.
#pragma once

// Leaves program mode, writes `banner` to the terminal (when one is open), runs the user's
// shell ($SHELL, else /bin/sh) and waits until it ends, then returns to
// program mode (the next present() repaints the whole screen). Returns
// false when the shell could not be started; its exit status is not looked
// at. QUARN itself ignores Ctrl-C and Ctrl-\ while the shell runs; the shell
// starts with every signal as the system sets it, SIGPIPE included.
bool run_user_shell(const char* banner);
