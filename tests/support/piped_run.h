// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "output_lines.h"
#include "process.h"

// Runs a real program as a wrapper or a log would: its standard streams on pipes, in a session of
// its own and so without a controlling terminal.
namespace child {

enum class InputEnd { closed, kept_open };
enum class Output { read, closed };

struct PipedOptions {
    // Once the input is written: closed, or kept open until the child has ended.
    InputEnd end = InputEnd::closed;
    // A closed output has no reader from the start.
    Output output = Output::read;
    Clock::duration timeout = 90s;
    // If given, a closed input is closed only once the output shows this; the child's peak
    // memory is read then, while it waits for more input.
    std::string close_input_once_shown;
    bool on_one_processor = false;  // as in Command
};

struct PipedRun {
    std::string out;
    std::string err;
    std::vector<Line> lines;  // of standard output
    ExitStatus status;
    long peak_rss_kb = 0;    // of the program itself, read while it waited (see peak_rss_kb_of)
    double cpu_seconds = 0;  // user and system, of the child and the children it waited for
};

PipedRun run_piped(const std::vector<std::string> &argv, std::string_view input,
                   const PipedOptions &options = {});

// The peak resident memory of a running process, from Linux's /proc (VmHWM), in KB; 0 where it
// cannot be read. What the kernel reports once the child has ended would also count this
// process's memory, which the forked child shared until it started the program.
long peak_rss_kb_of(pid_t pid);
long peak_rss_kb_in_status(std::string_view status);

}  // namespace child
