// SPDX-License-Identifier: MIT
#include "job_control.h"

#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "terminal.h"

namespace trelvix::job_control {
namespace {

using namespace std::chrono_literals;
using terminal::process_terminal;

// How long Ctrl-Z and fg wait for a stopped or full output before they give up on the title,
// rather than keep the job from stopping.
constexpr monotonic::Milliseconds handler_patience = 200ms;

// Every signal a handler can catch whose default action ends the process, but the real-time ones.
constexpr int ending_signals[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV,
    SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS,
#ifdef __linux__
    SIGSTKFLT, SIGIO,   SIGPWR,
#endif
#ifdef SIGEMT
    SIGEMT,
#endif
};

// Which ending signals were caught, so that the end can give them back their default. Past every
// signal's number: Linux's real-time signals end at 64, and macOS has 31 signals.
constexpr int most_signals = 128;
std::atomic<bool> caught[most_signals];
static_assert(std::atomic<bool>::is_always_lock_free, "the handlers read these");

// A handler runs with the others held, so nothing interrupts it.
void set_action(int signal_number, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = SA_RESTART;  // a read or a write of the script goes on after a stop
    action.sa_mask = terminal::held_signals();
    sigaction(signal_number, &action, nullptr);
}

// The user's title waits for a stopped output (Ctrl-S) for as long as it stays stopped, as any
// write to the terminal would, so that the stack stays balanced; a second ending signal meanwhile,
// back at its default, ends the process at once, leaving our title shown.
void on_ending_signal(int signal_number) {
    sigset_t second_signal_ends_it = terminal::held_signals();
    for (int other = 1; other < most_signals; ++other) {
        if (!caught[other]) continue;
        set_action(other, SIG_DFL);
        sigdelset(&second_signal_ends_it, other);
    }
    process_terminal.want_nothing();
    process_terminal.give_back(monotonic::forever, &second_signal_ends_it);
    // Held until the handler returns, then it ends the process as it would have.
    std::raise(signal_number);
}

void on_sigtstp(int) {
    const int saved_errno = errno;
    process_terminal.give_back(handler_patience);
    set_action(SIGTSTP, SIG_DFL);
    std::raise(SIGTSTP);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);  // stopped here until continued
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    set_action(SIGTSTP, on_sigtstp);
    // Also where SIGCONT has a handler not ours, or an orphaned process group did not stop.
    process_terminal.take(handler_patience);
    errno = saved_errno;
}

void on_sigcont(int) {
    const int saved_errno = errno;
    process_terminal.take(handler_patience);
    errno = saved_errno;
}

void at_exit() {
    process_terminal.want_nothing();
    process_terminal.give_back(monotonic::forever);
}

// True if it caught the signal.
bool catch_if_default(int signal_number, void (*handler)(int), bool ignored_is_default = false) {
    struct sigaction current {};
    if (sigaction(signal_number, nullptr, &current) != 0) return false;
    // Somebody's handler. Its sa_handler would be the other member of a union, not to be read.
    if (current.sa_flags & SA_SIGINFO) return false;
    const bool at_default =
        current.sa_handler == SIG_DFL || (ignored_is_default && current.sa_handler == SIG_IGN);
    if (at_default) set_action(signal_number, handler);
    return at_default;
}

void catch_ending_signal(int signal_number) {
    if (catch_if_default(signal_number, on_ending_signal) && signal_number < most_signals)
        caught[signal_number] = true;
}

}  // namespace

void install() {
    std::atexit(at_exit);
    for (int signal_number : ending_signals) catch_ending_signal(signal_number);
#ifdef __linux__
    for (int real_time = SIGRTMIN; real_time <= SIGRTMAX; ++real_time)
        catch_ending_signal(real_time);
#endif
    catch_if_default(SIGTSTP, on_sigtstp);
    catch_if_default(SIGCONT, on_sigcont, true);
}

}  // namespace trelvix::job_control
