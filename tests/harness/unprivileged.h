// Running a check as a user without privileges. Permission checks mean
// nothing to root, and CI runs the suite as root; so a test that a read-only
// file or directory is respected runs its check in a child process that has
// become the user "nobody" first.
#pragma once

#include <functional>
#include <string>

// Runs `check` in the current directory as an unprivileged user and returns
// what it returns: empty when all held, else a description of what did not.
// As root, `dir` (the test's directory, also the current one) is given to
// that user first and `check` runs in a forked child that has dropped root;
// otherwise the process is unprivileged already and runs it itself.
std::string run_unprivileged(const std::string& dir, const std::function<std::string()>& check);
