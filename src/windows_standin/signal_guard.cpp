// SPDX-License-Identifier: MIT
#include "signal_guard.h"

#include <cerrno>
#include <vector>

#include "terminal.h"

namespace signal_guard {
namespace {

// Every signal a handler can catch whose default action ends the process.
std::vector<int> ending_signals() {
    std::vector<int> signals = {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                                SIGFPE,  SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
                                SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS};
#ifdef __linux__
    signals.insert(signals.end(), {SIGSTKFLT, SIGIO, SIGPWR});
    for (int real_time = SIGRTMIN; real_time <= SIGRTMAX; ++real_time) signals.push_back(real_time);
#endif
#ifdef SIGEMT
    signals.push_back(SIGEMT);
#endif
    return signals;
}

// Handlers run with every signal blocked, SIGTTOU among them: so nothing interrupts them, and
// putting the modes back from the background neither stops the process nor waits.
void set_action(int signal_number, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = SA_RESTART;  // the script's reads and writes go on after a stop
    sigfillset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
}

void end_by(int signal_number) {
    terminal::end();
    set_action(signal_number, SIG_DFL);
    // Blocked until the handler returns, then it ends the process as it would have.
    std::raise(signal_number);
}

void stop_for_the_shell(int) {
    const int saved_errno = errno;
    terminal::release();
    set_action(SIGTSTP, SIG_DFL);
    std::raise(SIGTSTP);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);  // stopped here until continued
    sigprocmask(SIG_BLOCK, &stop, nullptr);
    set_action(SIGTSTP, stop_for_the_shell);
    // Also where SIGCONT is ignored, or the stop was discarded in an orphaned process group.
    terminal::resume();
    errno = saved_errno;
}

void continue_from_the_shell(int) {
    const int saved_errno = errno;
    terminal::resume();
    errno = saved_errno;
}

void take_over(int signal_number, void (*handler)(int)) {
    struct sigaction previous {};
    sigaction(signal_number, nullptr, &previous);
    // A signal the user's shell chose to ignore (nohup, a background job) stays ignored.
    if (previous.sa_handler != SIG_IGN) set_action(signal_number, handler);
}

}  // namespace

void install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    for (int signal_number : ending_signals()) take_over(signal_number, end_by);
    take_over(SIGTSTP, stop_for_the_shell);
    take_over(SIGCONT, continue_from_the_shell);
}

Held::Held() {
    sigset_t held;
    sigfillset(&held);
    sigdelset(&held, SIGTTIN);
    sigdelset(&held, SIGTTOU);
    sigprocmask(SIG_BLOCK, &held, &before_);
}

Held::~Held() { sigprocmask(SIG_SETMASK, &before_, nullptr); }

}  // namespace signal_guard
