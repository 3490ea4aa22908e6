// SPDX-License-Identifier: MIT
#include "job_shell.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <exception>

namespace job_shell {
namespace {

void report(int fd, Report::Kind kind, int value) {
    const Report record{kind, value};
    (void)!write(fd, &record, sizeof record);  // a pipe takes a record this small whole
}

// Carries out the test's commands until it closes the pipe; false then.
bool obey(const Setup &setup, int terminal, pid_t job, bool ended) {
    pollfd commands{setup.commands, POLLIN, 0};
    if (poll(&commands, 1, 5) <= 0) return true;
    char command = 0;
    if (read(setup.commands, &command, 1) <= 0) return false;
    if (ended) return true;
    if (command == continue_in_foreground || command == bring_to_foreground)
        tcsetpgrp(terminal, job);
    if (command == continue_in_foreground || command == continue_in_background) kill(-job, SIGCONT);
    return true;
}

}  // namespace

void run(const Setup &setup, const child::Command &command) {
    setsid();
    // The controlling terminal now.
    const int terminal = open(setup.terminal.c_str(), O_RDWR | O_CLOEXEC);
    ioctl(terminal, TIOCSCTTY, 0);  // as macOS needs it said
    // As an interactive shell: its own terminal access never stops it, and keys don't end it.
    for (int signal_number : {SIGTTOU, SIGTTIN, SIGTSTP, SIGINT, SIGQUIT})
        std::signal(signal_number, SIG_IGN);

    if (setup.nonblocking_input) fcntl(terminal, F_SETFL, fcntl(terminal, F_GETFL) | O_NONBLOCK);
    const bool job_here = !setup.without_controlling_terminal;
    const int foreground_of = setup.in_background || !job_here ? -1 : terminal;
    const int output = setup.stdout_fd >= 0 ? setup.stdout_fd : terminal;
    const int errors = setup.stderr_too ? output : terminal;
    pid_t job = -1;
    try {
        const child::Group group = job_here ? child::Group::own_job : child::Group::own_session;
        job = child::start(command, {terminal, output, errors}, group, foreground_of);
    } catch (const std::exception &) {
        _exit(1);  // the test sees the shell end without a report
    }
    if (setup.stdout_fd >= 0) close(setup.stdout_fd);  // the program's alone, so it sees an end
    // A process group's leader could no longer make a session of its own.
    if (job_here) setpgid(job, job);
    if (foreground_of >= 0) tcsetpgrp(terminal, job);
    report(setup.reports, Report::started, job);

    bool ended = false;
    while (obey(setup, terminal, job, ended)) {
        int raw = 0;
        if (ended || waitpid(job, &raw, WNOHANG | WUNTRACED) != job) continue;
        tcsetpgrp(terminal, getpgrp());
        if (WIFSTOPPED(raw)) {
            report(setup.reports, Report::stopped, WSTOPSIG(raw));
        } else {
            report(setup.reports, Report::ended, raw);
            ended = true;
        }
    }
    if (!ended) {
        kill(-job, SIGKILL);
        waitpid(job, nullptr, 0);
    }
    _exit(0);
}

}  // namespace job_shell
