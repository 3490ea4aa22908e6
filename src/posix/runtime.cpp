// SPDX-License-Identifier: MIT
// What the script takes from the Windows C runtime and command interpreter, where POSIX has
// neither: the two commands are carried out in-process, and no shell is ever started. The clock
// is in clock.cpp.
#include "runtime.h"

#include <csignal>
#include <string_view>

#include "job_control.h"
#include "pause.h"
#include "standard_streams.h"
#include "terminal.h"
#include "title.h"

namespace trelvix::runtime {
namespace {

constexpr std::string_view title_command = "TITLE ";
constexpr std::string_view pause_command = "PAUSE";
constexpr int success = 0;
constexpr int failure = 1;

bool set_title(std::string_view text) {
    if (!title::restorable() || !terminal::process_terminal.want_title(text)) return false;
    terminal::process_terminal.take(monotonic::forever);
    return true;
}

}  // namespace

void start() {
    standard_streams::make_output_wait();
    // Output to a closed pipe fails quietly, as on Windows, instead of killing the process. Set
    // before job control, which leaves an ignored signal alone.
    std::signal(SIGPIPE, SIG_IGN);
    standard_streams::make_std_cin_wait();
    job_control::install();
}

int system(const char *command_line) {
    if (command_line == nullptr) return 1;  // an interpreter is present
    const std::string_view line = command_line;
    if (line.substr(0, title_command.size()) == title_command)
        return set_title(line.substr(title_command.size())) ? success : failure;
    if (line == pause_command) {
        pause::run();
        return success;
    }
    return failure;
}

}  // namespace trelvix::runtime
