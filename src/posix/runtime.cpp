// SPDX-License-Identifier: MIT
// The parts of the Windows C runtime that the script relies on and POSIX lacks or does otherwise;
// `system`, which carries out the two command lines, is in command_interpreter.cpp.
#include "runtime.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>

#include "standard_input.h"

namespace trelvix::runtime {

namespace {

// Every process on a terminal shares the open file description its standard output came from,
// and any of them may set O_NONBLOCK on it: a count line written while the output is stopped
// (Ctrl-S) would then be lost. On a description of the program's own, opened afresh on the same
// terminal, a stopped output holds the count, as it does any program's output.
void write_output_through_own_description() {
    if (!::isatty(STDOUT_FILENO)) return;
    const char *name = ::ttyname(STDOUT_FILENO);
    if (!name) return;
    const int own = ::open(name, O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (own < 0) return;  // the terminal may be someone else's (su): keep the one given
    if (own != STDOUT_FILENO) {
        ::dup2(own, STDOUT_FILENO);
        ::close(own);
    }
}

}  // namespace

void start() {
    write_output_through_own_description();
    // Output to a closed pipe fails quietly, as on Windows, instead of killing the process.
    std::signal(SIGPIPE, SIG_IGN);
    // The answer is waited for even where another process left the terminal not blocking.
    standard_input::take_for_std_cin();
}

// std::clock counts processor time here; the wait needs elapsed real time.
long long clock() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace trelvix::runtime
