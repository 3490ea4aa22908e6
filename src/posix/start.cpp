// SPDX-License-Identifier: MIT
// What the process needs before the script writes anything, where POSIX does otherwise than the
// Windows C runtime.
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>

#include "runtime.h"
#include "standard_input.h"
#include "terminal_guard.h"

namespace trelvix::runtime {
namespace {

// A description of the program's own on the terminal `fd` is open on, or -1. The controlling
// terminal opens through /dev/tty, whoever owns its device (as after su); another terminal by
// its name, if its owner lets us, and only if that name still leads to it.
int open_own_description(int fd, int flags) {
    if (::tcgetsid(fd) == ::getsid(0)) return ::open("/dev/tty", flags | O_NOCTTY | O_CLOEXEC);
    const char *name = ::ttyname(fd);
    if (!name) return -1;
    const int own = ::open(name, flags | O_NOCTTY | O_CLOEXEC);
    struct stat given {
    }, opened{};
    if (own >= 0 && (::fstat(fd, &given) != 0 || ::fstat(own, &opened) != 0 ||
                     given.st_rdev != opened.st_rdev)) {
        ::close(own);
        return -1;
    }
    return own;
}

// Every process on a terminal shares the open file description its standard output came from,
// and any of them may set O_NONBLOCK on it: a count line written while the output is stopped
// (Ctrl-S) would then be lost. On a description of the program's own, opened afresh on the same
// terminal, a stopped output holds the count, as it does any program's output.
void write_output_through_own_description() {
    if (!::isatty(STDOUT_FILENO)) return;
    const int own = open_own_description(STDOUT_FILENO, O_WRONLY);
    if (own < 0) return;  // no way to the terminal but the one given
    ::dup2(own, STDOUT_FILENO);
    ::close(own);
}

}  // namespace

void start() {
    write_output_through_own_description();
    // Output to a closed pipe fails quietly, as on Windows, instead of killing the process. Set
    // before the guard, which leaves an ignored signal alone.
    std::signal(SIGPIPE, SIG_IGN);
    // The answer is waited for even where another process left standard input not blocking.
    standard_input::take_for_std_cin();
    terminal_guard::install();
}

}  // namespace trelvix::runtime
