// SPDX-License-Identifier: MIT
#include "count_pacing.h"

#include <gtest/gtest.h>

namespace pacing {

void expect_paced(const std::vector<child::Line> &lines, child::Clock::duration could_start,
                  child::Clock::duration should_start) {
    using namespace std::chrono_literals;
    std::vector<child::Clock::duration> counts;
    for (const auto &line : lines)
        if (child::is_count(line.text)) counts.push_back(line.arrival);
    ASSERT_EQ(counts.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        EXPECT_GE(counts[i], could_start + i * 1s) << "count line " << i << " came early";
        EXPECT_LE(counts[i], should_start + i * 1s + 3s) << "count line " << i << " came late";
    }
}

}  // namespace pacing
