// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Runs a program as a wrapper or a log would: its input written up front and closed, its output
// on a pipe, no controlling terminal; and notes when each line of output arrives.
namespace bench {

struct TimedLine {
    std::string text;      // without its line end
    double arrival_s = 0;  // since just before the program was started
};

struct TimedRun {
    std::vector<TimedLine> lines;
    int exit_code = -1;    // -1 unless it exited normally
    long peak_rss_kb = 0;  // of the program and of the children it waited for
    double cpu_s = 0;      // user and system time, likewise
};

TimedRun run_timed(const std::vector<std::string> &argv, std::string_view input);

}  // namespace bench
