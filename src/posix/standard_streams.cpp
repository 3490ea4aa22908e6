// SPDX-License-Identifier: MIT
#include "standard_streams.h"

#include <sys/select.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iostream>
#include <streambuf>
#include <string_view>

#include "system_call.h"
#include "terminal.h"

namespace trelvix::standard_streams {
namespace {

using monotonic::Milliseconds;
using system_call::restarting;

enum class Readiness { readable, writable };

// select() rather than poll(), which macOS does not support on terminals; false once the deadline
// has passed or select failed.
bool wait_until(int fd, Readiness readiness, Milliseconds deadline) {
    fd_set ready_set;
    fd_set *readable = readiness == Readiness::readable ? &ready_set : nullptr;
    fd_set *writable = readiness == Readiness::writable ? &ready_set : nullptr;
    const int ready = restarting([&] {
        FD_ZERO(&ready_set);
        FD_SET(fd, &ready_set);
        if (deadline == monotonic::forever)
            return ::select(fd + 1, readable, writable, nullptr, nullptr);
        const long long left =
            std::chrono::duration_cast<std::chrono::microseconds>(deadline - monotonic::now())
                .count();
        if (left <= 0) return 0;
        timeval timeout{static_cast<time_t>(left / 1000000),
                        static_cast<suseconds_t>(left % 1000000)};
        return ::select(fd + 1, readable, writable, nullptr, &timeout);
    });
    return ready > 0;
}

bool is_nothing_yet(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

// How many bytes came, 0 at the end of input, or -1 on an error or once the deadline has passed.
ssize_t read_before(Milliseconds deadline, char *bytes, size_t most) {
    while (true) {
        const ssize_t got = restarting([=] { return ::read(STDIN_FILENO, bytes, most); });
        if (got >= 0 || !is_nothing_yet(errno)) return got;
        if (!wait_until(STDIN_FILENO, Readiness::readable, deadline)) return -1;
    }
}

// What std::cin's formatted read skips before the answer, in the C locale.
bool is_blank(char byte) {
    return std::string_view(" \t\n\v\f\r").find(byte) != std::string_view::npos;
}

class WaitingInput : public std::streambuf {
  protected:
    // The read that brings a byte other than a blank brings the answer: what is typed from then
    // on, during the count, is not echoed into it.
    int_type underflow() override {
        const ssize_t got = read_before(monotonic::forever, buffer_, sizeof buffer_);
        if (got <= 0) return traits_type::eof();
        if (!std::all_of(buffer_, buffer_ + got, is_blank))
            terminal::process_terminal.want_no_echo();
        setg(buffer_, buffer_, buffer_ + got);
        return traits_type::to_int_type(buffer_[0]);
    }

  private:
    char buffer_[4096];
};

}  // namespace

bool write_output(const char *bytes, size_t size) {
    // A job brought back to the foreground while it runs (fg after bg) gets no SIGCONT: it takes
    // the terminal again at its next line, as far as the terminal takes it now.
    terminal::process_terminal.take(Milliseconds::zero());
    while (size > 0) {
        const ssize_t written = restarting([=] { return ::write(STDOUT_FILENO, bytes, size); });
        if (written < 0 && is_nothing_yet(errno)) {
            if (!wait_until(STDOUT_FILENO, Readiness::writable, monotonic::forever)) return false;
            continue;
        }
        if (written <= 0) return false;
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

void make_std_cin_wait() {
    static WaitingInput input;
    std::cin.rdbuf(&input);
}

bool read_byte(char &byte) { return read_before(monotonic::forever, &byte, 1) > 0; }

bool read_byte_within(Milliseconds patience, char &byte) {
    const Milliseconds deadline = monotonic::now() + patience;
    return wait_until(STDIN_FILENO, Readiness::readable, deadline) &&
           read_before(deadline, &byte, 1) > 0;
}

}  // namespace trelvix::standard_streams
