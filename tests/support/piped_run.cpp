// SPDX-License-Identifier: MIT
#include "piped_run.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace child {
namespace {

// The parent's ends of the child's three pipes, and what is still to go through them.
class Exchange {
  public:
    // Takes over the three descriptors, which the destructor closes. The options are held by
    // reference and the input as a view, so both must outlive this object.
    Exchange(int input, int output, int errors, std::string_view to_send,
             const PipedOptions &options, pid_t pid, Clock::time_point started)
        : input_(input),
          output_(output),
          errors_(errors),
          to_send_(to_send),
          options_(options),
          pid_(pid),
          started_(started) {
        // A pipe that is nearly full would otherwise block the write of a long input, while the
        // child may itself be blocked on output that nobody is taking.
        fcntl(input_, F_SETFL, O_NONBLOCK);
    }
    ~Exchange() {
        for (int fd : {input_, output_, errors_})
            if (fd >= 0) close(fd);
    }
    Exchange(const Exchange &) = delete;
    Exchange &operator=(const Exchange &) = delete;

    bool open() const { return output_ >= 0 || errors_ >= 0; }

    // Waits up to 100 ms for the child to read or write, then takes what it can.
    void once(PipedRun &run) {
        close_input_when_due(run);
        // poll() skips negative descriptors, so a stream that has ended, or an input with nothing
        // left to send, drops out of the wait.
        pollfd fds[3] = {{output_, POLLIN, 0},
                         {errors_, POLLIN, 0},
                         {to_send_.empty() ? -1 : input_, POLLOUT, 0}};
        if (poll(fds, 3, 100) < 0 && errno != EINTR) fail("poll");
        // A hangup or an error without data counts too: the read then returns 0 or less, and that
        // closes the descriptor and lets open() turn false.
        if (fds[0].revents) take_output(run);
        if (fds[1].revents) take_errors(run);
        if (fds[2].revents) send();
    }

    std::vector<Line> lines() const { return splitter_.lines(); }

  private:
    void close_input_when_due(PipedRun &run) {
        if (input_ < 0 || !to_send_.empty() || options_.end == InputEnd::kept_open) return;
        const std::string &hold = options_.close_input_once_shown;
        if (!hold.empty()) {
            if (run.out.find(hold) == std::string::npos) return;
            // Read before the close, since the end of input may let the child finish and take its
            // /proc entry with it.
            run.peak_rss_kb = peak_rss_kb_of(pid_);
        }
        close(input_);
        input_ = -1;
    }

    void take_output(PipedRun &run) {
        char buffer[4096];
        const ssize_t got = read(output_, buffer, sizeof buffer);
        if (got <= 0) return close_at_end(output_);
        run.out.append(buffer, static_cast<size_t>(got));
        splitter_.add({buffer, static_cast<size_t>(got)}, Clock::now() - started_);
    }

    void take_errors(PipedRun &run) {
        char buffer[4096];
        const ssize_t got = read(errors_, buffer, sizeof buffer);
        if (got <= 0) return close_at_end(errors_);
        run.err.append(buffer, static_cast<size_t>(got));
    }

    void send() {
        const ssize_t sent = write(input_, to_send_.data(), to_send_.size());
        if (sent > 0) to_send_.remove_prefix(static_cast<size_t>(sent));
        // With nothing left to send, the next round treats the input as fully written and closes
        // it when it is due.
        if (sent < 0 && errno != EAGAIN) to_send_ = {};  // the child has closed its input
    }

    static void close_at_end(int &fd) {
        close(fd);
        fd = -1;
    }

    int input_, output_, errors_;
    std::string_view to_send_;
    const PipedOptions &options_;
    pid_t pid_;
    Clock::time_point started_;
    LineSplitter splitter_;
};

}  // namespace

PipedRun run_piped(const std::vector<std::string> &argv, std::string_view input,
                   const PipedOptions &options) {
    std::signal(SIGPIPE, SIG_IGN);  // the child may end before it has read all of its input
    int in[2], out[2], err[2];
    pipe_or_fail(in);
    pipe_or_fail(out);
    pipe_or_fail(err);
    if (options.output == Output::closed) {  // before the start, so no write ever finds a reader
        close(out[0]);
        out[0] = -1;
    }
    // Taken before the fork, so arrivals and the timeout include the time the child needs to
    // start.
    const auto started = Clock::now();
    Command command;
    command.argv = argv;
    command.on_one_processor = options.on_one_processor;
    const pid_t pid = start(command, {in[0], out[1], err[1]}, Group::own_session);
    // While this process held a write end, the child's output would never come to its end, and the
    // loop below would run until the timeout.
    for (int fd : {in[0], out[1], err[1]}) close(fd);

    PipedRun run;
    {
        // The inner block matters: leaving it closes an input that was kept open before the wait
        // below, so a child still reading then sees its end.
        Exchange exchange(in[1], out[0], err[0], input, options, pid, started);
        while (exchange.open() && Clock::now() < started + options.timeout) exchange.once(run);
        run.lines = exchange.lines();
    }
    rusage usage{};
    // The exchange and the wait share one timeout: after 30 s of a 90 s limit, 60 s are left. If
    // nothing is left, a child that is still running is killed at the first check.
    run.status = wait_for_exit(pid, started + options.timeout - Clock::now(), &usage);
    run.cpu_seconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                      (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
#ifndef __linux__
    // Without /proc the kernel's figure is all there is; macOS gives it in bytes.
    if (run.peak_rss_kb == 0) run.peak_rss_kb = usage.ru_maxrss / 1024;
#endif
    return run;
}

long peak_rss_kb_in_status(std::string_view status) {
    const std::string_view key = "VmHWM:";
    // From "VmHWM:   1234 kB", strtol skips the blanks, stops at the unit and gives 1234. A status
    // without the key gives 0, as does the empty text of a file that could not be opened.
    const size_t at = status.find(key);
    if (at == std::string_view::npos) return 0;
    return std::strtol(std::string(status.substr(at + key.size())).c_str(), nullptr, 10);
}

long peak_rss_kb_of(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/status");
    std::ostringstream status;
    status << file.rdbuf();
    return peak_rss_kb_in_status(status.str());
}

}  // namespace child
