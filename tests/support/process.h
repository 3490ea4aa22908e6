// SPDX-License-Identifier: MIT
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <cerrno>
#include <chrono>
#include <ostream>
#include <string>
#include <vector>

// Starting a real program as a user's shell would, and how it ended, for the C++ cases and the
// benchmarks.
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
// test's own with `environment` put in place: "NAME=value" sets a variable, a bare "NAME"
// removes it.
struct Command {
    std::vector<std::string> argv;
    std::vector<std::string> environment;
    std::vector<int> ignored_signals;  // as nohup or a script's `cmd &` would leave them
    // Another user and group to run as, as after su (this process must be root), or -1.
    uid_t user = static_cast<uid_t>(-1);
    gid_t group = static_cast<gid_t>(-1);
    // Descriptors 3 up to this one left open, as a launcher that leaks them leaves them.
    int descriptors_left_open_below = 0;
    // Kept to one processor, the last this process may use, as taskset(1) would keep it: the
    // cases that wait out a confirmed run, which keeps a processor busy for twenty seconds, share
    // one so that side by side they leave the others to the rest of the suite.
    bool on_one_processor = false;
    // The most address space it may have, as `ulimit -v` or a container would limit it.
    rlim_t address_space_limit = RLIM_INFINITY;
};

// The descriptors that become the child's standard input, output and error.
struct Streams {
    int input;
    int output;
    int error;
};

enum class Group {
    own_session,  // without a controlling terminal, as a wrapper or a daemon starts it
    own_job,      // a process group of its own in this session, as a job-control shell does
};

// Starts the command with every signal at its default action and none blocked, as a shell starts
// a job (only `ignored_signals` ignored), and no core files from the signals the tests send. A
// job is put in the foreground of `foreground_of`, a terminal, unless that is -1. Every other
// descriptor of this process must be close-on-exec.
pid_t start(const Command &command, const Streams &streams, Group group, int foreground_of = -1);

// Waits for a child of this process, killing it once the timeout has passed; `usage`, if given,
// receives what it and the children it waited for used.
ExitStatus wait_for_exit(pid_t pid, Clock::duration timeout, rusage *usage = nullptr);

// Appends what is readable on fd within the timeout; false once it is at its end.
bool read_some(int fd, std::string &into, Clock::duration timeout);

// Makes `call`, a system call that returns -1 on failure, again for as long as a signal breaks it
// off before it has done anything.
template <typename Call>
auto restarting(Call call) {
    auto result = call();
    while (result < 0 && errno == EINTR) result = call();
    return result;
}

// Throws with what failed and why.
[[noreturn]] void fail(const char *what);
// A pipe whose ends are closed on exec.
void pipe_or_fail(int fds[2]);

}  // namespace child
