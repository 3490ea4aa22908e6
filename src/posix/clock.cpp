// SPDX-License-Identifier: MIT
#include "clock.h"

#include "runtime.h"

namespace trelvix::runtime {

// std::clock counts processor time here; the wait needs elapsed real time, and takes it to the
// nanosecond the monotonic clock gives.
double clock() { return monotonic::now().count(); }

}  // namespace trelvix::runtime
