// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "process.h"

// Runs a real program as a wrapper or a log would: its standard streams on pipes.
namespace child {

struct Line {
    std::string text;         // without its line end
    Clock::duration arrival;  // since the child was started
};

struct PipedRun {
    std::string out;
    std::string err;
    std::vector<Line> lines;  // of standard output
    ExitStatus status;
};

enum class InputEnd { closed, kept_open };
enum class Output { read, closed };

// Runs argv with its standard streams on pipes, in a session of its own and so without a
// controlling terminal; input is written as the child reads it, then closed or kept open until
// the child has ended. A closed output has no reader from the start.
PipedRun run_piped(const std::vector<std::string> &argv, std::string_view input,
                   InputEnd end = InputEnd::closed, Output output = Output::read,
                   Clock::duration timeout = 90s);

}  // namespace child
