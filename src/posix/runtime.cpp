// SPDX-License-Identifier: MIT
// The parts of the Windows C runtime that the script relies on and POSIX lacks or does otherwise.
#include "runtime.h"

#include <chrono>
#include <csignal>

#include "standard_input.h"

namespace trelvix::runtime {

void start() {
    // Output to a closed pipe fails quietly, as on Windows, instead of killing the process.
    std::signal(SIGPIPE, SIG_IGN);
    // The answer is waited for even where another process left the terminal not blocking.
    standard_input::take_for_std_cin();
}

// std::clock counts processor time here; the wait needs elapsed real time.
long long clock() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace trelvix::runtime
