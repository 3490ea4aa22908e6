// SPDX-License-Identifier: MIT
// Preloaded into the program, it installs handlers before main, as a sanitizer or a debugging
// library would: each ends the process with a status of its own, so a test sees whether the
// program kept it. One is a plain handler, the other takes the signal's information, as
// AddressSanitizer's do.
#include <signal.h>
#include <unistd.h>

namespace {

constexpr int sigterm_status = 42;
constexpr int sigint_status = 43;

void on_sigterm(int) { _exit(sigterm_status); }
void on_sigint(int, siginfo_t *, void *) { _exit(sigint_status); }

__attribute__((constructor)) void install_before_main() {
    struct sigaction plain {};
    plain.sa_handler = on_sigterm;
    sigaction(SIGTERM, &plain, nullptr);
    struct sigaction with_information {};
    with_information.sa_sigaction = on_sigint;
    with_information.sa_flags = SA_SIGINFO;
    sigaction(SIGINT, &with_information, nullptr);
}

}  // namespace
