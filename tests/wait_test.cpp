// SPDX-License-Identifier: MIT
#include "wait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <thread>

#include "runtime.h"

namespace {

// A clock that counts its readings and advances by a set step at each one after the first.
struct ScriptedClock {
    static long long start;
    static long long step;
    static int readings;

    static double read() { return static_cast<double>(start + step * readings++); }
    static void reset(long long first, long long each) {
        start = first;
        step = each;
        readings = 0;
    }
};
long long ScriptedClock::start = 0;
long long ScriptedClock::step = 0;
int ScriptedClock::readings = 0;

struct Case {
    int seconds;
    long long start;
    long long step;
    int expected_readings;
};
void PrintTo(const Case &c, std::ostream *out) {
    *out << c.seconds << " s from " << c.start << " by " << c.step;
}

class WaitReadings : public testing::TestWithParam<Case> {};

TEST_P(WaitReadings, EndsAtTheFirstReadingAtOrPastTheDeadline) {
    const Case c = GetParam();
    ScriptedClock::reset(c.start, c.step);
    trelvix::wait_on(ScriptedClock::read, c.seconds);
    EXPECT_EQ(ScriptedClock::readings, c.expected_readings);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WaitReadings,
    testing::Values(
        // Zero and negative seconds: the start, then one reading that is already past.
        Case{0, 0, 0, 2}, Case{-1, 5000, 1, 2}, Case{INT_MIN, 0, 0, 2},
        // One second on a 1 ms clock: 1000 ticks, not 999 and not 1001.
        Case{1, 0, 1, 1001}, Case{1, 123456, 1, 1001},
        // Coarse steps stop at the first reading at or past the deadline.
        Case{1, 0, 999, 3}, Case{1, 0, 1000, 2}, Case{2, 0, 700, 4},
        // Extreme arguments and readings near a 32-bit clock's top: no overflow in the deadline.
        Case{INT_MAX, INT_MAX - 10, 1000LL * INT_MAX, 2}, Case{INT_MAX, 0, 1000LL * INT_MAX / 2, 3},
        Case{INT_MIN, INT_MAX, 0, 2}, Case{1, INT_MAX - 500, 250, 5}));

// A busy poll of processor time runs almost as fast as real time, so it takes a clock that was
// left asleep to tell them apart.
TEST(Clock, CountsRealTimeNotProcessorTime) {
    using namespace std::chrono;
    const double before = trelvix::runtime::clock();
    std::this_thread::sleep_for(100ms);
    EXPECT_GE(trelvix::runtime::clock() - before, 99.0);
}

// Not even by the fraction of a millisecond that a reading cut to whole ones would lose.
TEST(Wait, OneSecondOfRealTimeIsNeverCutShort) {
    using namespace std::chrono;
    for (int run = 0; run < 3; ++run) {
        const auto before = steady_clock::now();
        trelvix::wait(1);
        EXPECT_GE(steady_clock::now() - before, 1s);
    }
}

TEST(Wait, ConsecutiveWaitsDoNotMakeUpForTimeLost) {
    using namespace std::chrono;
    const auto before = steady_clock::now();
    for (int second = 0; second < 3; ++second) {
        const auto busy_until = steady_clock::now() + 100ms;  // the caller's own work
        while (steady_clock::now() < busy_until) {
        }
        trelvix::wait(1);
    }
    EXPECT_GE(steady_clock::now() - before, 3300ms);
}

}  // namespace
