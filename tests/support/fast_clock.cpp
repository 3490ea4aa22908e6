// SPDX-License-Identifier: MIT
// The clock of trelvix_fast_clock, a test build of the program from the same script: five times
// as fast as real time, and idle for a millisecond before each reading. A case that only needs to
// reach a moment of the count or the pause gets there in four seconds, with no processor kept
// busy meanwhile; the cases that check the pacing run the program as it is shipped.
#include <chrono>
#include <thread>

#include "runtime.h"

namespace trelvix::runtime {

double clock() {
    using namespace std::chrono;
    std::this_thread::sleep_for(milliseconds(1));
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count() * 5;
}

}  // namespace trelvix::runtime
