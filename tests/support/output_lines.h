// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "process.h"

// A program's output as lines, each with the moment its line end arrived.
namespace child {

struct Line {
    std::string text;         // without its line end
    Clock::duration arrival;  // since the child was started
};

// The whole lines of `text`, each with the moment `arrival_of` tells for its line end, given
// where in `text` that line end is.
std::vector<Line> lines_of(std::string_view text,
                           const std::function<Clock::duration(size_t line_end)> &arrival_of);

// A line holding only a number, as the count writes it, with or without a carriage return at
// its end.
bool is_count(std::string_view text);

// Output as it arrives, a read at a time, each read with the moment it came.
class ArrivingOutput {
  public:
    void append(std::string_view bytes, Clock::duration arrival);
    const std::string &text() const { return text_; }
    // When the byte at `offset` arrived; throws if it has not yet.
    Clock::duration arrival_of(size_t offset) const;
    std::vector<Line> lines() const;

  private:
    struct Arrival {
        size_t end;  // of the text once the read that brought them was done
        Clock::duration since_start;
    };
    std::string text_;
    std::vector<Arrival> arrivals_;
};

}  // namespace child
