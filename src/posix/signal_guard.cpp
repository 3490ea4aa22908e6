// SPDX-License-Identifier: MIT
#include "signal_guard.h"

#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <vector>

namespace trelvix::signal_guard {
namespace {

using Action = void (*)();
static_assert(std::atomic<Action>::is_always_lock_free, "the handlers read the actions");
std::atomic<Action> release_action{nullptr};
std::atomic<Action> resume_action{nullptr};
std::atomic<Action> end_action{nullptr};

// Raised by the instruction that faults: blocked, such a signal is undefined behaviour.
constexpr int fault_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS};

sigset_t all_but_faults() {
    sigset_t signals;
    sigfillset(&signals);
    for (int fault : fault_signals) sigdelset(&signals, fault);
    return signals;
}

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

// A handler runs with the others held, so nothing interrupts it.
void set_action(int signal_number, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = SA_RESTART;  // a read or a write of the script goes on after a stop
    action.sa_mask = all_but_faults();
    sigaction(signal_number, &action, nullptr);
}

// Which ending signals this guard caught, so that the end can give them back their default.
// Past every signal's number: Linux's real-time signals end at 64, and macOS has 31 signals.
constexpr int most_signals = 128;
std::atomic<bool> caught[most_signals];
static_assert(std::atomic<bool>::is_always_lock_free, "the handlers read these");

void on_ending_signal(int signal_number) {
    // Every caught ending signal, this one among them, back at its default: a second one, while
    // the end waits for the terminal, ends the process at once.
    for (int other = 1; other < most_signals; ++other)
        if (caught[other]) set_action(other, SIG_DFL);
    end_action.load()();
    // Held until the handler returns, then it ends the process as it would have.
    std::raise(signal_number);
}

void on_sigtstp(int) {
    const int saved_errno = errno;
    release_action.load()();
    set_action(SIGTSTP, SIG_DFL);
    std::raise(SIGTSTP);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);  // stopped here until continued
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    set_action(SIGTSTP, on_sigtstp);
    // Also where SIGCONT has a handler not ours, or an orphaned process group did not stop.
    resume_action.load()();
    errno = saved_errno;
}

void on_sigcont(int) {
    const int saved_errno = errno;
    resume_action.load()();
    errno = saved_errno;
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

}  // namespace

void install(const Actions &actions) {
    static bool installed = false;
    if (installed) return;
    installed = true;
    release_action = actions.release;
    resume_action = actions.resume;
    end_action = actions.end;
    for (int signal_number : ending_signals()) {
        if (catch_if_default(signal_number, on_ending_signal) && signal_number < most_signals)
            caught[signal_number] = true;
    }
    catch_if_default(SIGTSTP, on_sigtstp);
    catch_if_default(SIGCONT, on_sigcont, true);
}

sigset_t mask_letting_ending_signals_through() {
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    for (int signal_number = 1; signal_number < most_signals; ++signal_number)
        if (caught[signal_number]) sigdelset(&mask, signal_number);
    return mask;
}

Held::Held() {
    const sigset_t held = all_but_faults();
    pthread_sigmask(SIG_BLOCK, &held, &before_);
}

Held::~Held() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

}  // namespace trelvix::signal_guard
