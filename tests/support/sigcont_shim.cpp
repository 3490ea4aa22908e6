// SPDX-License-Identifier: MIT
// Preloaded into the program, it gives SIGCONT a handler of somebody else's before main, so that
// the program's own is not installed.
#include <signal.h>

namespace {

void on_sigcont(int) {}

__attribute__((constructor)) void install_before_main() {
    struct sigaction plain {};
    plain.sa_handler = on_sigcont;
    sigaction(SIGCONT, &plain, nullptr);
}

}  // namespace
