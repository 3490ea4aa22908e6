// SPDX-License-Identifier: MIT
#pragma once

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

// A line holding only a number, as the count writes it, with or without a carriage return at
// its end.
bool is_count(std::string_view text);

class LineSplitter {
  public:
    void add(std::string_view bytes, Clock::duration arrival);
    const std::vector<Line> &lines() const { return lines_; }

  private:
    std::vector<Line> lines_;
    std::string partial_;
};

}  // namespace child
