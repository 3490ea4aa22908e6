// SPDX-License-Identifier: MIT
#include <ctime>

#include "runtime.h"

// The Windows runtime's clock counts elapsed real time since the process started; the wait
// relies on its ticks being milliseconds.
static_assert(CLOCKS_PER_SEC == 1000, "the wait reads clock() as milliseconds");

namespace trelvix::runtime {

double clock() { return static_cast<double>(std::clock()); }

}  // namespace trelvix::runtime
