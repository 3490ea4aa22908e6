// SPDX-License-Identifier: MIT
#include "wait.h"

#include "runtime.h"

namespace trelvix {

void wait_on(MillisecondClock clock, int seconds) {
    // In a double, seconds * 1000 is exact for every int, and the deadline keeps the first
    // reading's fraction: the wait lasts a whole second of the clock, not of a reading cut to
    // whole milliseconds.
    const double deadline = clock() + seconds * 1000.0;
    while (clock() < deadline) {
    }
}

void wait(int seconds) { wait_on(runtime::clock, seconds); }

}  // namespace trelvix
