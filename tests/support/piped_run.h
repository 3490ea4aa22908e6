// SPDX-License-Identifier: MIT
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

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
    // Once the input is written: closed, or kept open until the child has ended or close_input.
    InputEnd end = InputEnd::closed;
    // A closed output has no reader from the start.
    Output output = Output::read;
    Clock::duration timeout = 90s;
    bool on_one_processor = false;               // as in Command
    std::vector<std::string> environment;        // as in Command
    rlim_t address_space_limit = RLIM_INFINITY;  // as in Command
};

struct PipedRun {
    std::string out;
    std::string err;
    std::vector<Line> lines;  // of standard output
    ExitStatus status;
};

// A piped run under way, for a caller that looks at the child while it runs.
class PipedChild {
  public:
    PipedChild(const std::vector<std::string> &argv, std::string_view input,
               const PipedOptions &options = {});
    ~PipedChild();
    PipedChild(const PipedChild &) = delete;
    PipedChild &operator=(const PipedChild &) = delete;

    pid_t pid() const { return pid_; }
    // Takes the child's output and gives it its input until the output shows `text`; false if it
    // ends first or the timeout passes.
    bool run_until_shown(std::string_view text);
    // The input closed once it is all written, as if InputEnd::closed.
    void close_input() { close_input_once_written_ = true; }
    // Runs it to its end; `usage`, if given, receives what it used (see wait_for_exit).
    PipedRun finish(rusage *usage = nullptr);

  private:
    bool open() const { return output_ >= 0 || errors_ >= 0; }
    void exchange_once();
    void send();

    std::string to_send_;
    PipedOptions options_;
    Clock::time_point started_;
    pid_t pid_ = -1;
    int input_ = -1, output_ = -1, errors_ = -1;
    bool close_input_once_written_;
    ArrivingOutput out_;
    std::string err_;
    bool finished_ = false;
};

PipedRun run_piped(const std::vector<std::string> &argv, std::string_view input,
                   const PipedOptions &options = {});

}  // namespace child
