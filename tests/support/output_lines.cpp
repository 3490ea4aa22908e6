// SPDX-License-Identifier: MIT
#include "output_lines.h"

#include <algorithm>
#include <stdexcept>

namespace child {

// Cuts output into newline-ended lines and dates each by the read that brought its newline. append
// notes the total length reached after each non-empty read, so the noted ends strictly rise and
// arrival_of can binary-search them; lines hands that lookup to lines_of. Text after the last
// newline is left out until its newline comes.
std::vector<Line> lines_of(std::string_view text,
                           const std::function<Clock::duration(size_t line_end)> &arrival_of) {
    std::vector<Line> lines;
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string_view::npos;
         start = end + 1)
        lines.push_back({std::string(text.substr(start, end - start)), arrival_of(end)});
    return lines;
}

bool is_count(std::string_view text) {
    // One carriage return at most is dropped: "12\r" counts, while "\r" alone becomes empty and
    // does not.
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

void ArrivingOutput::append(std::string_view bytes, Clock::duration arrival) {
    if (bytes.empty()) return;
    text_ += bytes;
    arrivals_.push_back({text_.size(), arrival});
}

Clock::duration ArrivingOutput::arrival_of(size_t offset) const {
    // Finds the first read whose end lies past the offset. After reads of 3 and 4 bytes the ends
    // are 3 and 7, so offset 2 belongs to the first read and offset 3 to the second.
    const auto brought = std::upper_bound(
        arrivals_.begin(), arrivals_.end(), offset,
        [](size_t wanted, const Arrival &arrival) { return wanted < arrival.end; });
    if (brought == arrivals_.end()) throw std::out_of_range("no such byte of the output yet");
    return brought->since_start;
}

std::vector<Line> ArrivingOutput::lines() const {
    return lines_of(text_, [this](size_t line_end) { return arrival_of(line_end); });
}

}  // namespace child
