// SPDX-License-Identifier: MIT
// On Windows the script's platform is the C runtime and the command interpreter themselves.
#include "runtime.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

// The Windows runtime's clock counts elapsed real time since the process started; the wait
// relies on its ticks being milliseconds.
static_assert(CLOCKS_PER_SEC == 1000, "the wait reads clock() as milliseconds");

namespace trelvix::runtime {

void start() {}

int system(const char *command_line) {
    // The interpreter writes to the same console or pipe, after what the script has written.
    std::fflush(nullptr);
    return std::system(command_line);
}

long long clock() { return std::clock(); }

}  // namespace trelvix::runtime
