// SPDX-License-Identifier: MIT
#include "count_pacing.h"

#include <gtest/gtest.h>

namespace pacing {

namespace {
long long milliseconds(child::Clock::duration time) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(time).count();
}
}  // namespace

void expect_paced(const std::vector<child::Line> &lines, child::Clock::duration could_start,
                  child::Clock::duration should_start) {
    std::vector<long long> counts_ms;
    for (const auto &line : lines)
        if (child::is_count(line.text)) counts_ms.push_back(milliseconds(line.arrival));
    ASSERT_EQ(counts_ms.size(), 20u);
    const long long earliest_ms = milliseconds(could_start), due_ms = milliseconds(should_start);
    for (long long i = 0; i < 20; ++i) {
        // A clock of whole milliseconds may end each second up to 1 ms short.
        EXPECT_GE(counts_ms[i], earliest_ms + i * 999) << "count line " << i << " came early";
        EXPECT_LE(counts_ms[i], due_ms + i * 1000 + 3000) << "count line " << i << " came late";
    }
}

}  // namespace pacing
