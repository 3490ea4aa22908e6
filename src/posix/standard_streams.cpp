// SPDX-License-Identifier: MIT
#include "standard_streams.h"

#include <fcntl.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <streambuf>

#include "system_call.h"

namespace trelvix::standard_streams {
namespace {

using monotonic::Milliseconds;
using system_call::restarting;

// A description of the program's own on the terminal standard output is open on, or -1. The
// controlling terminal opens through /dev/tty, whoever owns its device (as after su); another
// terminal by its name, if its owner lets us, and only if that name still leads to it. Never a
// pseudo-terminal's master side: its name is the multiplexer's, /dev/ptmx, whose device number it
// shares, and opening that makes a new terminal that nobody reads.
int open_own_output() {
    constexpr int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC;
    if (::ptsname(STDOUT_FILENO) != nullptr) return -1;
    if (::tcgetsid(STDOUT_FILENO) == ::getsid(0)) return ::open("/dev/tty", flags);
    const char *name = ::ttyname(STDOUT_FILENO);
    if (!name) return -1;
    const int own = ::open(name, flags);
    struct stat given {
    }, opened{};
    if (own >= 0 && (::fstat(STDOUT_FILENO, &given) != 0 || ::fstat(own, &opened) != 0 ||
                     given.st_rdev != opened.st_rdev)) {
        ::close(own);
        return -1;
    }
    return own;
}

// select() rather than poll(), which macOS does not support on terminals; false once the deadline
// has passed or select failed.
bool wait_until_readable(Milliseconds deadline) {
    fd_set input;
    const int ready = restarting([&input, deadline] {
        FD_ZERO(&input);
        FD_SET(STDIN_FILENO, &input);
        if (deadline == monotonic::forever)
            return ::select(STDIN_FILENO + 1, &input, nullptr, nullptr, nullptr);
        const long long left =
            std::chrono::duration_cast<std::chrono::microseconds>(deadline - monotonic::now())
                .count();
        if (left <= 0) return 0;
        timeval timeout{static_cast<time_t>(left / 1000000),
                        static_cast<suseconds_t>(left % 1000000)};
        return ::select(STDIN_FILENO + 1, &input, nullptr, nullptr, &timeout);
    });
    return ready > 0;
}

// How many bytes came, 0 at the end of input, or -1 on an error or once the deadline has passed.
ssize_t read_before(Milliseconds deadline, char *bytes, size_t most) {
    while (true) {
        const ssize_t got = restarting([=] { return ::read(STDIN_FILENO, bytes, most); });
        if (got >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return got;
        if (!wait_until_readable(deadline)) return -1;
    }
}

class WaitingInput : public std::streambuf {
  protected:
    int_type underflow() override {
        const ssize_t got = read_before(monotonic::forever, buffer_, sizeof buffer_);
        if (got <= 0) return traits_type::eof();
        setg(buffer_, buffer_, buffer_ + got);
        return traits_type::to_int_type(buffer_[0]);
    }

  private:
    char buffer_[4096];
};

}  // namespace

void give_output_its_own_description() {
    if (!::isatty(STDOUT_FILENO)) return;
    const int own = open_own_output();
    if (own < 0) return;  // no way to the terminal but the one given
    ::dup2(own, STDOUT_FILENO);
    ::close(own);
}

void make_std_cin_wait() {
    static WaitingInput input;
    std::cin.rdbuf(&input);
}

bool read_byte(char &byte) { return read_before(monotonic::forever, &byte, 1) > 0; }

bool read_byte_within(Milliseconds patience, char &byte) {
    const Milliseconds deadline = monotonic::now() + patience;
    return wait_until_readable(deadline) && read_before(deadline, &byte, 1) > 0;
}

}  // namespace trelvix::standard_streams
