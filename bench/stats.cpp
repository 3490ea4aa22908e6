// SPDX-License-Identifier: MIT
#include "stats.h"

#include <algorithm>
#include <cmath>

namespace bench {
namespace {

// The nearest-rank percentile of a sorted, non-empty sample.
double percentile(const std::vector<double> &sorted, double fraction) {
    // Ranks count from 1: 200 values give rank 198, the third largest, while 30 give 29.7, rounded
    // up to 30, the maximum.
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * sorted.size()));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

Summary summarize(std::vector<double> sample) {
    // An empty sample gives all zeros, with size 0 to tell it apart; front(), back() and
    // percentile need at least one value.
    if (sample.empty()) return {};
    std::sort(sample.begin(), sample.end());
    return {sample.front(), median(sample), percentile(sample, 0.99), sample.back(), sample.size()};
}

double median(std::vector<double> sample) {
    if (sample.empty()) return 0;
    std::sort(sample.begin(), sample.end());
    const std::size_t middle = sample.size() / 2;
    return sample.size() % 2 ? sample[middle] : (sample[middle - 1] + sample[middle]) / 2;
}

}  // namespace bench
