// SPDX-License-Identifier: MIT
#pragma once

namespace trelvix {

// A reading of elapsed real time in milliseconds.
using MillisecondClock = double (*)();

// Holds the caller for `seconds` of elapsed real time, polling `clock` without a pause until a
// reading reaches the deadline; zero or negative seconds return after the second reading.
void wait_on(MillisecondClock clock, int seconds);

// The same on the platform's clock.
void wait(int seconds);

}  // namespace trelvix
