// SPDX-License-Identifier: MIT
#include "standard_input.h"

#include <sys/select.h>
#include <unistd.h>

#include <cerrno>

namespace trelvix::standard_input {
namespace {

using Clock = std::chrono::steady_clock;

// select() rather than poll(), which macOS does not support on terminals. With no deadline it
// waits for as long as it takes; false once the deadline has passed or select failed.
bool wait_until_readable(const Clock::time_point *deadline) {
    while (true) {
        timeval timeout{};
        if (deadline) {
            const auto left =
                std::chrono::duration_cast<std::chrono::microseconds>(*deadline - Clock::now());
            if (left.count() <= 0) return false;
            timeout = {static_cast<time_t>(left.count() / 1000000),
                       static_cast<suseconds_t>(left.count() % 1000000)};
        }
        fd_set input;
        FD_ZERO(&input);
        FD_SET(STDIN_FILENO, &input);
        const int ready =
            ::select(STDIN_FILENO + 1, &input, nullptr, nullptr, deadline ? &timeout : nullptr);
        if (ready > 0) return true;
        if (ready == 0 || errno != EINTR) return false;
    }
}

ssize_t read_before(const Clock::time_point *deadline, char *bytes, size_t most) {
    while (true) {
        const ssize_t got = ::read(STDIN_FILENO, bytes, most);
        if (got >= 0) return got;
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
        if (!wait_until_readable(deadline)) return -1;
    }
}

}  // namespace

bool read_byte(char &byte) { return read_before(nullptr, &byte, 1) > 0; }

bool read_byte_within(std::chrono::milliseconds patience, char &byte) {
    const auto deadline = Clock::now() + patience;
    return wait_until_readable(&deadline) && read_before(&deadline, &byte, 1) > 0;
}

long read_some(char *bytes, size_t most) { return read_before(nullptr, bytes, most); }

}  // namespace trelvix::standard_input
