// SPDX-License-Identifier: MIT
#pragma once

#include <unistd.h>

#include <cerrno>

namespace trelvix {

// Whether this process may read or change the terminal open on `fd` now. Job control lets only
// the foreground process group of a controlling terminal do so; a terminal that is not this
// process's controlling one has no job control for it. Async-signal-safe.
inline bool in_foreground(int fd) {
    const pid_t foreground = ::tcgetpgrp(fd);
    if (foreground < 0) return errno == ENOTTY;
    return foreground == ::getpgrp();
}

}  // namespace trelvix
