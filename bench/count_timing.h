// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <vector>

#include "output_lines.h"

// How a confirmed run kept time, read off the arrival of its lines: the two counts of ten lines
// and the message that follows each.
namespace bench {

struct CountTiming {
    std::vector<double> line_late_ms;  // each count line past its ideal moment
    std::vector<double> gaps_ms;       // between consecutive count lines
    double count_length_s[2] = {};     // from a count's first line to the message after it
    double release_late_ms = 0;        // "Agora solte ..." past ten seconds
    double dfu_late_ms = 0;            // "Seu iPod ..." past twenty seconds: the drift
};

inline constexpr int lines_per_count = 10;

// Ideal moments are counted from the first count line; nullopt unless the output holds two
// counts of ten lines, each followed by its message.
std::optional<CountTiming> read_count_timing(const std::vector<child::Line> &lines);

}  // namespace bench
