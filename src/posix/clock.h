// SPDX-License-Identifier: MIT
#pragma once

#include <time.h>

#include <chrono>
#include <limits>

// The one clock of the POSIX layer: the script's wait reads it (clock.cpp), and so does every wait
// of the layer's own, the signal handlers' among them.
namespace trelvix::monotonic {

using Milliseconds = std::chrono::duration<double, std::milli>;
inline constexpr Milliseconds forever{std::numeric_limits<double>::infinity()};

// CLOCK_MONOTONIC, which no change of the system's clock steps back, read with clock_gettime,
// which POSIX lets a signal handler call; std::chrono's clocks promise no such thing.
inline Milliseconds now() {
    timespec time{};
    ::clock_gettime(CLOCK_MONOTONIC, &time);
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

}  // namespace trelvix::monotonic
