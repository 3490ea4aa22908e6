// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

// Starting a real program as a user's shell would, and how it ended.
namespace child {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct ExitStatus {
    bool exited = false;
    int code = -1;   // when exited
    int signal = 0;  // when killed

    static ExitStatus with_code(int code) { return {true, code, 0}; }
    static ExitStatus killed_by(int signal) { return {false, -1, signal}; }
    static ExitStatus from_wait(int raw);
    bool operator==(const ExitStatus &other) const {
        return exited == other.exited && code == other.code && signal == other.signal;
    }
    bool operator!=(const ExitStatus &other) const { return !(*this == other); }
};
std::ostream &operator<<(std::ostream &out, const ExitStatus &status);

// What to start: the program and its arguments, and the environment it gets, which is the
// test's own with `environment` ("NAME=value") added or put in place.
struct Command {
    std::vector<std::string> argv;
    std::vector<std::string> environment;
    std::vector<int> ignored_signals;  // as nohup or a script's `cmd &` would leave them
};

// In a forked child: every signal at its default action and none blocked, as a shell starts a
// job (only `ignored_signals` ignored), no core files from the signals the tests send, then
// the program. Never returns.
[[noreturn]] void exec_as_a_shell_would(const Command &command);

// Waits for a child of this process, killing it once the timeout has passed.
ExitStatus wait_for_exit(pid_t pid, Clock::duration timeout);

// Appends what is readable on fd within the timeout; false once it is at its end.
bool read_some(int fd, std::string &into, Clock::duration timeout);

// Throws with what failed and why.
[[noreturn]] void fail(const char *what);
void pipe_or_fail(int fds[2]);

}  // namespace child
