// SPDX-License-Identifier: MIT
#pragma once

#include <csignal>

// The signals that must not find the terminal changed: those that end the process, and the
// job-control stop and continue.
namespace trelvix::signal_guard {

// What the handlers run, each async-signal-safe. Release and resume never block for long; end
// may wait, since a second ending signal meanwhile ends the process at once.
struct Actions {
    void (*release)();  // before the process stops for Ctrl-Z
    void (*resume)();   // once it is continued
    void (*end)();      // before a signal ends it
};

// Installs, once, handlers that run `actions` and then do what the signal would have done: end
// the process by that same signal, or stop it. Only a signal at its default action is caught, so
// one ignored at start stays ignored (nohup) and a handler set before main stays in place (a
// sanitizer's). SIGCONT is caught when ignored too: ignoring it changes nothing, since it
// continues a stopped process either way.
void install(const Actions &actions);

// For the end action: the signal mask to wait with so that a second ending signal ends the
// process at once, by its default action, while the others stay held.
sigset_t mask_letting_ending_signals_through();

// Holds back, for its lifetime, every signal but the faults an instruction raises itself: so
// that no handler finds the terminal half changed, and so that no call made meanwhile can stop
// the process for touching the terminal from the background (SIGTTIN, SIGTTOU) while an ending
// signal waits behind it.
class Held {
  public:
    Held();
    ~Held();
    Held(const Held &) = delete;
    Held &operator=(const Held &) = delete;

  private:
    sigset_t before_{};
};

}  // namespace trelvix::signal_guard
