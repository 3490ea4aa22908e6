// SPDX-License-Identifier: MIT
#include "piped_run.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace child {
namespace {

// Drives a child over three pipes from one thread, taking its output while feeding its input so
// that neither side blocks the other for good. The constructor starts the child and keeps the
// parent's ends; run_until_shown and finish both loop over exchange_once, which polls, reads and
// sends. A descriptor of -1 marks a stream as done, and the loops stop once both outputs are done
// or the timeout, counted from the start, has passed. finish then collects the exit status.
void close_at_end(int &fd) {
    close(fd);
    fd = -1;
}

}  // namespace

PipedChild::PipedChild(const std::vector<std::string> &argv, std::string_view input,
                       const PipedOptions &options)
    : to_send_(input),
      options_(options),
      close_input_once_written_(options.end == InputEnd::closed) {
    std::signal(SIGPIPE, SIG_IGN);  // the child may end before it has read all of its input
    int in[2], out[2], err[2];
    pipe_or_fail(in);
    pipe_or_fail(out);
    pipe_or_fail(err);
    if (options.output == Output::closed) close_at_end(out[0]);  // so no write finds a reader
    started_ = Clock::now();
    Command command;
    command.argv = argv;
    command.environment = options.environment;
    command.on_one_processor = options.on_one_processor;
    command.address_space_limit = options.address_space_limit;
    pid_ = start(command, {in[0], out[1], err[1]}, Group::own_session);
    // The child has its own copies. A write end left open here would keep the outputs from ever
    // reaching their end.
    for (int fd : {in[0], out[1], err[1]}) close(fd);
    input_ = in[1];
    output_ = out[0];
    errors_ = err[0];
    // A blocking write larger than the room in the pipe would stall here while the child waits for
    // its output to be read.
    fcntl(input_, F_SETFL, O_NONBLOCK);
}

PipedChild::~PipedChild() {
    if (!finished_) wait_for_exit(pid_, 0s);  // killed at once
    for (int fd : {input_, output_, errors_})
        if (fd >= 0) close(fd);
}

bool PipedChild::run_until_shown(std::string_view text) {
    // The whole text is searched each time, so a match split over two reads is still found.
    while (out_.text().find(text) == std::string::npos) {
        if (!open() || Clock::now() >= started_ + options_.timeout) return false;
        exchange_once();
    }
    return true;
}

PipedRun PipedChild::finish(rusage *usage) {
    while (open() && Clock::now() < started_ + options_.timeout) exchange_once();
    // Closed before the wait, so that a child still reading an input that was kept open sees its
    // end.
    for (int *fd : {&input_, &output_, &errors_})
        if (*fd >= 0) close_at_end(*fd);
    finished_ = true;
    return {out_.text(), err_, out_.lines(),
            wait_for_exit(pid_, started_ + options_.timeout - Clock::now(), usage)};
}

// Waits up to 100 ms for the child to read or write, then takes what it can.
void PipedChild::exchange_once() {
    if (input_ >= 0 && to_send_.empty() && close_input_once_written_) close_at_end(input_);
    // poll skips negative descriptors. The input is left out when there is nothing to send, as a
    // pipe with room would make every poll return at once.
    pollfd fds[3] = {
        {output_, POLLIN, 0}, {errors_, POLLIN, 0}, {to_send_.empty() ? -1 : input_, POLLOUT, 0}};
    if (restarting([&fds] { return poll(fds, 3, 100); }) < 0) fail("poll");
    char buffer[4096];
    if (fds[0].revents) {
        const ssize_t got = read(output_, buffer, sizeof buffer);
        if (got <= 0) close_at_end(output_);
        if (got > 0) out_.append({buffer, static_cast<size_t>(got)}, Clock::now() - started_);
    }
    if (fds[1].revents) {
        const ssize_t got = read(errors_, buffer, sizeof buffer);
        if (got <= 0) close_at_end(errors_);
        if (got > 0) err_.append(buffer, static_cast<size_t>(got));
    }
    if (fds[2].revents) send();
}

void PipedChild::send() {
    const ssize_t sent = write(input_, to_send_.data(), to_send_.size());
    if (sent > 0) to_send_.erase(0, static_cast<size_t>(sent));
    // A full pipe (EAGAIN) keeps the rest for the next round; after any other error the rest is
    // dropped, which also stops polling for room.
    if (sent < 0 && errno != EAGAIN) to_send_.clear();  // the child has closed its input
}

PipedRun run_piped(const std::vector<std::string> &argv, std::string_view input,
                   const PipedOptions &options) {
    return PipedChild(argv, input, options).finish();
}

}  // namespace child
