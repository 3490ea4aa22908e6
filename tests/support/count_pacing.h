// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "output_lines.h"

// Whether the count lines of a confirmed run came one a second, as they were due.
namespace pacing {

// No count line may come before its second, counted from `could_start` (the earliest moment
// at which the answer could have been read); each must come while it is live, within a loose
// bound of its second counted from `should_start`, rather than be held in a buffer; and each
// count's first number comes with its heading. The two moments are counted from the child's
// start, as the lines' arrivals are.
void expect_paced(const std::vector<child::Line> &lines, child::Clock::duration could_start,
                  child::Clock::duration should_start);

}  // namespace pacing
