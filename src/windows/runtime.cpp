// SPDX-License-Identifier: MIT
// On Windows the script's platform is the C runtime and the command interpreter themselves; the
// clock is in clock.cpp.
#include "runtime.h"

#include <cstdio>
#include <cstdlib>

namespace trelvix::runtime {

void start() {}

int system(const char *command_line) {
    // The interpreter writes to the same console or pipe, after what the script has written.
    std::fflush(nullptr);
    return std::system(command_line);
}

}  // namespace trelvix::runtime
