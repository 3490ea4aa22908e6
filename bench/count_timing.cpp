// SPDX-License-Identifier: MIT
#include "count_timing.h"

#include <string>

namespace bench {
namespace {

// Turns the arrival times of a run's output lines into lateness figures. One pass picks out the
// count lines and the two messages; all else is measured from the first count line, so the
// program's start-up time drops out.
bool starts_with(const std::string &text, const char *prefix) { return text.rfind(prefix, 0) == 0; }

double seconds(child::Clock::duration time) { return std::chrono::duration<double>(time).count(); }

}  // namespace

std::optional<CountTiming> read_count_timing(const std::vector<child::Line> &lines) {
    std::vector<double> counts;
    double release = -1, dfu = -1;
    for (const auto &line : lines) {
        const double arrival_s = seconds(line.arrival);
        if (child::is_count(line.text)) counts.push_back(arrival_s);
        if (starts_with(line.text, "Agora solte")) release = arrival_s;
        if (starts_with(line.text, "Seu iPod")) dfu = arrival_s;
    }
    // Past this check counts holds exactly 20 entries, so front() and index 10, the second count's
    // first line, both exist.
    if (counts.size() != 2 * lines_per_count || release < 0 || dfu < 0) return std::nullopt;

    CountTiming timing;
    const double first = counts.front();
    for (std::size_t i = 0; i < counts.size(); ++i) {
        // The index is also the ideal second: index 3 arriving 3.002 s after the first is 2 ms
        // late.
        timing.line_late_ms.push_back((counts[i] - first - static_cast<double>(i)) * 1e3);
        if (i > 0) timing.gaps_ms.push_back((counts[i] - counts[i - 1]) * 1e3);
    }
    timing.count_length_s[0] = release - first;
    timing.count_length_s[1] = dfu - counts[lines_per_count];
    timing.release_late_ms = (release - first - lines_per_count) * 1e3;
    timing.dfu_late_ms = (dfu - first - 2 * lines_per_count) * 1e3;
    return timing;
}

}  // namespace bench
