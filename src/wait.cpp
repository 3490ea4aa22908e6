// SPDX-License-Identifier: MIT
#include "wait.h"

#include "runtime.h"

namespace trelvix {

void wait_on(MillisecondClock clock, int seconds) {
    // Widened before the product: in an int, seconds * 1000 overflows past 24 days.
    const long long deadline = clock() + static_cast<long long>(seconds) * 1000;
    while (clock() < deadline) {
    }
}

void wait(int seconds) { wait_on(runtime::clock, seconds); }

}  // namespace trelvix
