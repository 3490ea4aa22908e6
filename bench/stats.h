// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <vector>

// Order statistics of a sample: the machines these run on are noisy, so the figures that matter
// are the median and the tail, never the mean.
namespace bench {

struct Summary {
    double min = 0;
    double median = 0;
    double p99 = 0;
    double max = 0;
    std::size_t size = 0;
};

Summary summarize(std::vector<double> sample);

double median(std::vector<double> sample);

}  // namespace bench
