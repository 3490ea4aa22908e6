// SPDX-License-Identifier: MIT
#include "process.h"

#include <sys/resource.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <thread>

extern char **environ;

namespace child {
namespace {

std::vector<std::string> environment_with(const std::vector<std::string> &changes) {
    std::vector<std::string> result;
    for (char **entry = environ; *entry != nullptr; ++entry) result.emplace_back(*entry);
    for (const auto &change : changes) {
        const std::string name = change.substr(0, change.find('=') + 1);
        result.erase(std::remove_if(result.begin(), result.end(),
                                    [&](const std::string &e) { return e.rfind(name, 0) == 0; }),
                     result.end());
        result.push_back(change);
    }
    return result;
}

std::vector<char *> pointers_to(std::vector<std::string> &strings) {
    std::vector<char *> pointers;
    for (auto &s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ExitStatus ExitStatus::from_wait(int raw) {
    if (WIFEXITED(raw)) return with_code(WEXITSTATUS(raw));
    return killed_by(WTERMSIG(raw));
}

std::ostream &operator<<(std::ostream &out, const ExitStatus &status) {
    if (status.exited) return out << "exit " << status.code;
    return out << "killed by signal " << status.signal << " (" << strsignal(status.signal) << ")";
}

void exec_as_a_shell_would(const Command &command) {
    for (int signal_number = 1; signal_number < NSIG; ++signal_number)
        std::signal(signal_number, SIG_DFL);
    for (int signal_number : command.ignored_signals) std::signal(signal_number, SIG_IGN);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);

    std::vector<std::string> argv = command.argv;
    std::vector<std::string> environment = environment_with(command.environment);
    execve(argv[0].c_str(), pointers_to(argv).data(), pointers_to(environment).data());
    _exit(127);
}

ExitStatus wait_for_exit(pid_t pid, Clock::duration timeout) {
    const auto deadline = Clock::now() + timeout;
    int raw = 0;
    while (waitpid(pid, &raw, WNOHANG) == 0) {
        if (Clock::now() >= deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &raw, 0);
            break;
        }
        std::this_thread::sleep_for(5ms);
    }
    return ExitStatus::from_wait(raw);
}

// select() rather than poll(), which macOS does not support on terminals.
bool read_some(int fd, std::string &into, Clock::duration timeout) {
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(timeout).count();
    timeval wait{static_cast<time_t>(us / 1000000), static_cast<suseconds_t>(us % 1000000)};
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(fd, &readable);
    if (select(fd + 1, &readable, nullptr, nullptr, &wait) <= 0) return true;
    char buffer[4096];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) return got < 0 && errno == EINTR;
    into.append(buffer, static_cast<size_t>(got));
    return true;
}

void fail(const char *what) {
    throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

void pipe_or_fail(int fds[2]) {
    if (pipe(fds) != 0) fail("pipe");
}

}  // namespace child
