// SPDX-License-Identifier: MIT
#include "process.h"

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <thread>

// Starts programs with fork and execve, and holds the waiting, reading and pipe helpers that the
// piped and terminal runs build on. start lays out the arguments and environment as pointer arrays
// in the parent; the child then takes its session or group, its standard streams and, in become,
// its limits, user and signal state. A child that cannot change user exits with 126, and one whose
// execve returns exits with 127. wait_for_exit reaps the child and turns its raw status into an
// ExitStatus.
extern char **environ;

namespace child {
namespace {

std::vector<std::string> environment_with(const std::vector<std::string> &changes) {
    std::vector<std::string> result;
    for (char **entry = environ; *entry != nullptr; ++entry) result.emplace_back(*entry);
    for (const auto &change : changes) {
        const size_t equals = change.find('=');
        // The name is matched with its "=", so that changing TERM leaves TERMINFO alone. For a
        // bare name find gives npos, substr takes the whole string, and nothing is added back
        // below.
        const std::string name = change.substr(0, equals) + "=";
        result.erase(std::remove_if(result.begin(), result.end(),
                                    [&](const std::string &e) { return e.rfind(name, 0) == 0; }),
                     result.end());
        if (equals != std::string::npos) result.push_back(change);
    }
    return result;
}

// The pointers lead into the strings themselves, so the vector must outlive them unchanged. The
// null at the end tells execve where the list stops.
std::vector<char *> pointers_to(std::vector<std::string> &strings) {
    std::vector<char *> pointers;
    for (auto &s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// In the forked child, hence only async-signal-safe calls.
void take_as_standard_streams(const Streams &streams) {
    const int fds[] = {streams.input, streams.output, streams.error};
    for (int target = 0; target < 3; ++target) {
        // dup2 of a descriptor onto itself changes nothing and would leave close-on-exec set, so
        // the flag is cleared by hand; a real copy starts without it.
        if (fds[target] == target) {
            fcntl(target, F_SETFD, 0);  // kept across exec
        } else {
            dup2(fds[target], target);
        }
    }
    // One descriptor may serve several streams, as a terminal does for all three; closing it again
    // then merely fails.
    for (int fd : fds)
        if (fd > STDERR_FILENO) close(fd);
}

// As many descriptors as a launcher that leaks them would leave, numbered from 3.
void leave_descriptors_open(int below) {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    const auto wanted = static_cast<rlim_t>(below);
    // dup2 refuses a target at or above the soft limit, so that is raised first. The hard limit
    // moves only if it is lower than wanted, which takes privilege.
    if (limit.rlim_cur < wanted) {
        limit.rlim_cur = wanted;
        limit.rlim_max = std::max(limit.rlim_max, wanted);
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    const int null = open("/dev/null", O_RDONLY);
    // With `below` at 10, descriptors 3 to 9 all end up on /dev/null. Neither open nor dup2 sets
    // close-on-exec here, so they pass through execve.
    for (int fd = STDERR_FILENO + 1; fd < below; ++fd)
        if (fd != null) dup2(null, fd);
}

void keep_to_one_processor() {
#ifdef __linux__
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
    // Searched from the top, so children with the same allowed set land on the same processor:
    // with 0 to 3 allowed, each gets 3.
    for (int cpu = CPU_SETSIZE - 1; cpu >= 0; --cpu) {
        if (!CPU_ISSET(cpu, &allowed)) continue;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        sched_setaffinity(0, sizeof one, &one);
        return;
    }
#endif
}

[[noreturn]] void become(const Command &command, char *const argv[], char *const envp[]) {
    if (command.descriptors_left_open_below > 0)
        leave_descriptors_open(command.descriptors_left_open_below);
    if (command.on_one_processor) keep_to_one_processor();
    if (command.user != static_cast<uid_t>(-1)) {
        // The user changes last, since an ordinary user may no longer change groups. Raising the
        // hard descriptor limit above also has to come before root is given up.
        if (setgroups(0, nullptr) != 0 || setgid(command.group) != 0 || setuid(command.user) != 0)
            _exit(126);
    }
    // An ignored signal stays ignored across execve, and the callers ignore some themselves, such
    // as SIGPIPE. SIGKILL and SIGSTOP cannot be changed, and signal just fails for them.
    for (int signal_number = 1; signal_number < NSIG; ++signal_number)
        signal(signal_number, SIG_DFL);
    for (int signal_number : command.ignored_signals) signal(signal_number, SIG_IGN);
    // The signal mask passes through execve too, so a blocked signal would stay blocked in the
    // program.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    if (command.address_space_limit != RLIM_INFINITY) {
        const rlimit address_space{command.address_space_limit, command.address_space_limit};
        setrlimit(RLIMIT_AS, &address_space);
    }
    execve(argv[0], argv, envp);
    _exit(127);
}

}  // namespace

// Expects the status of a child that has ended: whatever is not an exit is taken as death by a
// signal. The job shell therefore sorts out stops before it reports an end.
ExitStatus ExitStatus::from_wait(int raw) {
    if (WIFEXITED(raw)) return with_code(WEXITSTATUS(raw));
    return killed_by(WTERMSIG(raw));
}

std::ostream &operator<<(std::ostream &out, const ExitStatus &status) {
    if (status.exited) return out << "exit " << status.code;
    return out << "killed by signal " << status.signal << " (" << strsignal(status.signal) << ")";
}

pid_t start(const Command &command, const Streams &streams, Group group, int foreground_of) {
    // Made before the fork: the child may only make async-signal-safe calls.
    std::vector<std::string> argv = command.argv;
    std::vector<std::string> environment = environment_with(command.environment);
    const std::vector<char *> argv_pointers = pointers_to(argv);
    const std::vector<char *> environment_pointers = pointers_to(environment);

    const pid_t pid = fork();
    if (pid < 0) fail("fork");
    if (pid > 0) return pid;
    if (group == Group::own_session) {
        setsid();
    } else {
        setpgid(0, 0);
        // The shell does so too; whichever comes first, the program never starts in the
        // background by accident.
        if (foreground_of >= 0) tcsetpgrp(foreground_of, getpid());
    }
    // Must follow tcsetpgrp: foreground_of may be one of the descriptors closed here. The signal
    // reset in become also has to wait, because a background group calling tcsetpgrp is stopped by
    // SIGTTOU unless that is ignored, as the job shell leaves it.
    take_as_standard_streams(streams);
    become(command, argv_pointers.data(), environment_pointers.data());
}

ExitStatus wait_for_exit(pid_t pid, Clock::duration timeout, rusage *usage) {
    const auto deadline = Clock::now() + timeout;
    int raw = 0;
    rusage ignored{};
    rusage *used = usage ? usage : &ignored;
    while (true) {
        // Asked before the deadline is checked, so a timeout of zero still collects a child that
        // has already ended and kills one that has not.
        const pid_t ended = restarting([&] { return wait4(pid, &raw, WNOHANG, used); });
        if (ended == pid) break;
        if (ended < 0) fail("wait4");
        if (Clock::now() >= deadline) {
            kill(pid, SIGKILL);
            // If the child ended just before the kill, it is still unreaped, so its pid is not
            // reused and this wait gives its own status.
            restarting([&] { return wait4(pid, &raw, 0, used); });
            break;
        }
        std::this_thread::sleep_for(5ms);
    }
    return ExitStatus::from_wait(raw);
}

// select() rather than poll(), which macOS does not support on terminals.
bool read_some(int fd, std::string &into, Clock::duration timeout) {
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(timeout).count();
    // 1.5 s becomes 1 second and 500000 microseconds.
    timeval wait{static_cast<time_t>(us / 1000000), static_cast<suseconds_t>(us % 1000000)};
    fd_set readable;
    // select overwrites the set it is given, so each new attempt fills it again.
    const int ready = restarting([&] {
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        return select(fd + 1, &readable, nullptr, nullptr, &wait);
    });
    if (ready < 0) fail("select");
    // A timeout also returns true, with nothing appended; a caller that must know whether anything
    // came compares the length.
    if (ready == 0) return true;
    char buffer[4096];
    const ssize_t got = restarting([&] { return read(fd, buffer, sizeof buffer); });
    // An error counts as the end as well: on Linux, reading a terminal's master fails with EIO
    // once no slave is open.
    if (got <= 0) return false;
    into.append(buffer, static_cast<size_t>(got));
    return true;
}

// Takes the reason from errno, so call it before anything else can change that.
void fail(const char *what) {
    throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

void pipe_or_fail(int fds[2]) {
    if (pipe(fds) != 0) fail("pipe");
    for (int i = 0; i < 2; ++i) fcntl(fds[i], F_SETFD, FD_CLOEXEC);
}

}  // namespace child
