/*
 * Runs a check in a forked child that has given up root and carries its text back to the parent
 * through a pipe. Without root the check is called in place. Set-up failures are returned as text
 * too, so the caller has one kind of result to test.
 */
#include "harness/unprivileged.h"

#include <cerrno>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

std::string run_unprivileged(const std::string& dir, const std::function<std::string()>& check) {
    if (geteuid() != 0) return check();
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr) return "there is no user nobody to run the check as";
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    if (chown(dir.c_str(), uid, gid) != 0) return "cannot give " + dir + " to nobody";

    int report[2];
    if (pipe(report) != 0) return "pipe failed";
    pid_t child = fork();
    if (child < 0) return "fork failed";
    if (child == 0) {
        close(report[0]);
        std::string outcome;
        // The order matters: once setuid has given up root, the process may no longer change its
        // groups, so they go first.
        if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)
            outcome = std::string("dropping root failed: ") + std::strerror(errno);
        else if (geteuid() == 0)
            outcome = "still root after setuid";
        else if (access(dir.c_str(), X_OK) != 0)
            outcome = "the unprivileged user cannot reach " + dir;
        else
            outcome = check();
        size_t at = 0;
        while (at < outcome.size()) {
            ssize_t n = write(report[1], outcome.data() + at, outcome.size() - at);
            if (n <= 0) break;
            at += static_cast<size_t>(n);
        }
        // No exit handlers: they belong to the parent's test run.
        _exit(0);
    }
    // While the parent held this end open, read would never report end of file and the loop below
    // would hang.
    close(report[1]);
    std::string outcome;
    char buffer[256];
    for (;;) {
        ssize_t n = read(report[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        outcome.append(buffer, static_cast<size_t>(n));
    }
    close(report[0]);
    int status = 0;
    // Waiting comes after the pipe is drained, because a child with more text than the pipe holds
    // blocks in write until it is read.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    // A check that crashes may have written nothing, which would read as success; this makes the
    // result non-empty.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        outcome += " (the unprivileged check did not end normally)";
    return outcome;
}
