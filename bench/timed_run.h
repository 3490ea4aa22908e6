// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Runs a program as a wrapper or a log would: its input written up front, its output on a pipe,
// no controlling terminal; and notes when each line of output arrives.
namespace bench {

struct TimedLine {
    std::string text;      // without its line end
    double arrival_s = 0;  // since just before the program was started
};

struct TimedRun {
    std::vector<TimedLine> lines;
    int exit_code = -1;    // -1 unless it exited normally
    long peak_rss_kb = 0;  // of the program itself (see run_timed)
    double cpu_s = 0;      // user and system time, of the program and the children it waited for
};

// The input stays open until `hold_until` has appeared on the output, then it is closed. While
// the program waits for more input there, its peak memory is read from /proc: what the kernel
// reports at the end also counts this process's memory, which the spawned child shared until
// it started the program. Without /proc, or with no `hold_until`, the peak is the kernel's.
TimedRun run_timed(const std::vector<std::string> &argv, std::string_view input,
                   std::string_view hold_until = {});

// The peak resident memory that a /proc/<pid>/status text gives (VmHWM), in KB; 0 if none.
long peak_rss_kb_in_status(std::string_view status);

}  // namespace bench
