// SPDX-License-Identifier: MIT
#include "piped_run.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace child {
namespace {

struct LineSplitter {
    std::string partial;

    void add(const char *bytes, ssize_t count, Clock::duration arrival, PipedRun &run) {
        for (ssize_t i = 0; i < count; ++i) {
            run.out += bytes[i];
            if (bytes[i] == '\n') {
                run.lines.push_back({partial, arrival});
                partial.clear();
            } else {
                partial += bytes[i];
            }
        }
    }
};

}  // namespace

PipedRun run_piped(const std::vector<std::string> &argv, std::string_view input, InputEnd end,
                   Output output, Clock::duration timeout) {
    std::signal(SIGPIPE, SIG_IGN);  // the child may end before it has read all of its input
    int in[2], out[2], err[2];
    pipe_or_fail(in);
    pipe_or_fail(out);
    pipe_or_fail(err);
    if (output == Output::closed) {  // before the fork, so that no write can ever find a reader
        close(out[0]);
        out[0] = -1;
    }
    const Command command{argv, {}, {}};
    const auto started = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) fail("fork");
    if (pid == 0) {
        setsid();
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
            if (fd >= 0) close(fd);
        exec_as_a_shell_would(command);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    fcntl(in[1], F_SETFL, O_NONBLOCK);

    PipedRun run;
    LineSplitter splitter;
    int to_child = in[1];
    bool out_open = out[0] >= 0, err_open = true;
    const auto deadline = started + timeout;
    while ((out_open || err_open) && Clock::now() < deadline) {
        if (to_child >= 0 && input.empty() && end == InputEnd::closed) {
            close(to_child);
            to_child = -1;
        }
        pollfd fds[3] = {{out_open ? out[0] : -1, POLLIN, 0},
                         {err_open ? err[0] : -1, POLLIN, 0},
                         {to_child >= 0 && !input.empty() ? to_child : -1, POLLOUT, 0}};
        if (poll(fds, 3, 100) < 0 && errno != EINTR) fail("poll");
        const auto now = Clock::now();
        char buffer[4096];
        if (fds[0].revents) {
            const ssize_t got = read(out[0], buffer, sizeof buffer);
            if (got <= 0) out_open = false;
            splitter.add(buffer, got, now - started, run);
        }
        if (fds[1].revents) {
            const ssize_t got = read(err[0], buffer, sizeof buffer);
            if (got <= 0) err_open = false;
            if (got > 0) run.err.append(buffer, static_cast<size_t>(got));
        }
        if (fds[2].revents) {
            const ssize_t sent = write(to_child, input.data(), input.size());
            if (sent > 0) input.remove_prefix(static_cast<size_t>(sent));
            if (sent < 0 && errno != EAGAIN) input = {};  // the child has closed its input
        }
    }
    if (out_open || err_open) ADD_FAILURE() << argv[0] << ": output still open after the timeout";
    run.status = wait_for_exit(pid, deadline - Clock::now());
    for (int fd : {to_child, out[0], err[0]})
        if (fd >= 0) close(fd);
    return run;
}

}  // namespace child
