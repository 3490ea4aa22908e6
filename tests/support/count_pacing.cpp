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
    // A count's first number is written right after its heading. Written a second later, the
    // whole count would still be within the loose bound above.
    for (size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].text == "10" || lines[i].text == "10\r") {
            EXPECT_LT(lines[i].arrival - lines[i - 1].arrival, 500ms)
                << "a count began a while after its heading, \"" << lines[i - 1].text << '"';
        }
    }
}

}  // namespace pacing
