#include "platform/shell.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/terminal.h"

namespace {

void write_text(int fd, const char* text) {
    size_t length = std::strlen(text);
    while (length > 0) {
        ssize_t n = ::write(fd, text, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text += n;
        length -= static_cast<size_t>(n);
    }
}

const char* user_shell() {
    const char* shell = std::getenv("SHELL");
    return shell != nullptr && shell[0] != '\0' ? shell : "/bin/sh";
}

// In the child: every signal QUARN ignores or catches goes back to what the
// system gives a new program (an ignored SIGPIPE would otherwise be
// inherited across exec and break the user's pipelines), then the shell.
// A failed exec reports its errno through the pipe.
[[noreturn]] void start_shell(const char* shell, int report_fd) {
    for (int sig = 1; sig < NSIG; ++sig)
        if (sig != SIGKILL && sig != SIGSTOP) ::signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    const char* name = std::strrchr(shell, '/');
    name = name != nullptr ? name + 1 : shell;
    ::execl(shell, name, static_cast<char*>(nullptr));
    int error_number = errno;
    ssize_t ignored = ::write(report_fd, &error_number, sizeof error_number);
    (void)ignored;
    ::_exit(127);
}

// Waits for the child; true when its exec succeeded.
bool wait_for_shell(pid_t pid, int report_fd) {
    int error_number = 0;
    ssize_t got;
    do
        got = ::read(report_fd, &error_number, sizeof error_number);
    while (got < 0 && errno == EINTR);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    return got == 0; // the pipe closed on exec without a report
}

} // namespace

bool run_user_shell(const char* banner) {
    const bool was_open = terminal_is_open();
    suspend_terminal();
    if (was_open) write_text(STDOUT_FILENO, banner);

    // While the shell has the terminal, Ctrl-C and Ctrl-\ are its own: they
    // must not end QUARN, which is in the same process group.
    struct sigaction ignore {}, old_int {}, old_quit {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGINT, &ignore, &old_int);
    ::sigaction(SIGQUIT, &ignore, &old_quit);

    bool started = false;
    int report[2];
    if (::pipe2(report, O_CLOEXEC) == 0) {
        const char* shell = user_shell();
        pid_t pid = ::fork();
        if (pid == 0) start_shell(shell, report[1]);
        ::close(report[1]);
        if (pid > 0) started = wait_for_shell(pid, report[0]);
        ::close(report[0]);
    }

    ::sigaction(SIGINT, &old_int, nullptr);
    ::sigaction(SIGQUIT, &old_quit, nullptr);
    if (was_open) resume_terminal();
    return started;
}
