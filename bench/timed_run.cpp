// SPDX-License-Identifier: MIT
#include "timed_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char **environ;

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

void fail(const char *what) {
    throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

// The program's ends of the pipes become its standard streams; everything else stays ours.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;

    SpawnSetup(int input, int output) {
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawnattr_init(&attributes);
        // Its own session, so it has no terminal to write a title to; SIGPIPE as a shell
        // would leave it, whatever this process has done with it.
        short flags = POSIX_SPAWN_SETSIGDEF;
#ifdef POSIX_SPAWN_SETSID
        flags |= POSIX_SPAWN_SETSID;
#endif
        posix_spawnattr_setflags(&attributes, flags);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup &) = delete;
    SpawnSetup &operator=(const SpawnSetup &) = delete;
};

void make_pipe(int fds[2]) {
    if (pipe(fds) != 0) fail("pipe");
    for (int i = 0; i < 2; ++i) fcntl(fds[i], F_SETFD, FD_CLOEXEC);
}

double seconds(Clock::duration time) { return std::chrono::duration<double>(time).count(); }

long peak_rss_kb_of(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/status");
    std::ostringstream status;
    status << file.rdbuf();
    return peak_rss_kb_in_status(status.str());
}

// The program's output, split into lines as they arrive; the input is closed once the output
// shows `hold_until`, after the program's peak memory has been read.
struct OutputReader {
    OutputReader(TimedRun &run, Clock::time_point started, pid_t pid, int input,
                 std::string_view hold_until)
        : run(run), started(started), pid(pid), input(input), hold_until(hold_until) {}

    TimedRun &run;
    Clock::time_point started;
    pid_t pid;
    int input;
    std::string_view hold_until;
    long held_peak_rss_kb = 0;
    std::string partial;
    std::string seen;

    void take(const char *bytes, ssize_t count) {
        const double now = seconds(Clock::now() - started);
        if (input >= 0) seen.append(bytes, static_cast<size_t>(count));
        for (ssize_t i = 0; i < count; ++i) {
            if (bytes[i] != '\n') {
                partial += bytes[i];
                continue;
            }
            run.lines.push_back({partial, now});
            partial.clear();
        }
        if (input >= 0 && seen.find(hold_until) != std::string::npos) {
            held_peak_rss_kb = peak_rss_kb_of(pid);
            close_input();
        }
    }

    void close_input() {
        close(input);
        input = -1;
    }
};

}  // namespace

long peak_rss_kb_in_status(std::string_view status) {
    const std::string_view key = "VmHWM:";
    const size_t at = status.find(key);
    if (at == std::string_view::npos) return 0;
    return std::strtol(std::string(status.substr(at + key.size())).c_str(), nullptr, 10);
}

TimedRun run_timed(const std::vector<std::string> &argv, std::string_view input,
                   std::string_view hold_until) {
    signal(SIGPIPE, SIG_IGN);  // a program may end before it has read all its input
    int in[2], out[2];
    make_pipe(in);
    make_pipe(out);
    std::vector<char *> args;
    for (const auto &arg : argv) args.push_back(const_cast<char *>(arg.c_str()));
    args.push_back(nullptr);

    pid_t pid = -1;
    const auto started = Clock::now();
    int spawn_error = 0;
    {
        SpawnSetup setup(in[0], out[1]);
        spawn_error =
            posix_spawn(&pid, args[0], &setup.actions, &setup.attributes, args.data(), environ);
    }
    close(in[0]);
    close(out[1]);
    if (spawn_error != 0) {  // posix_spawn returns its error, and leaves pid undefined
        close(in[1]);
        close(out[0]);
        errno = spawn_error;
        fail(args[0]);
    }
    // Small inputs fit the pipe's buffer, so this never waits for the program to read.
    if (write(in[1], input.data(), input.size()) < 0 && errno != EPIPE) fail("write");
    TimedRun run;
    OutputReader reader(run, started, pid, in[1], hold_until);
    if (hold_until.empty()) reader.close_input();

    char buffer[4096];
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0) {
            if (errno == EINTR) continue;
            fail("read");
        }
        reader.take(buffer, got);
    }
    if (reader.input >= 0) close(reader.input);  // it never showed what it was held for
    close(out[0]);

    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0)
        if (errno != EINTR) fail("wait4");
    if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
#ifdef __APPLE__
    run.peak_rss_kb = usage.ru_maxrss / 1024;  // bytes there, kilobytes on Linux
#else
    run.peak_rss_kb = usage.ru_maxrss;
#endif
#ifdef __linux__
    // The kernel's figure would be this process's size, so none is better than that one.
    if (!hold_until.empty() && reader.held_peak_rss_kb == 0)
        throw std::runtime_error(argv[0] + " was not found waiting, to read its peak memory");
#endif
    if (reader.held_peak_rss_kb > 0) run.peak_rss_kb = reader.held_peak_rss_kb;
    run.cpu_s = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return run;
}

}  // namespace bench
