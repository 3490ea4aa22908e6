// SPDX-License-Identifier: MIT
#include "output_lines.h"

namespace child {

bool is_count(std::string_view text) {
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Bytes after the last line feed stay in partial_ for the next call, so a line split over two
// reads gets the arrival of the later one.
void LineSplitter::add(std::string_view bytes, Clock::duration arrival) {
    for (char c : bytes) {
        if (c != '\n') {
            partial_ += c;
            continue;
        }
        lines_.push_back({partial_, arrival});
        partial_.clear();
    }
}

}  // namespace child
