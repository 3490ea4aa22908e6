// SPDX-License-Identifier: MIT
#include <chrono>

#include "runtime.h"

namespace trelvix::runtime {

// std::clock counts processor time here; the wait needs elapsed real time, and takes it to the
// nanosecond the steady clock gives.
double clock() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace trelvix::runtime
