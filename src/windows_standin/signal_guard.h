// SPDX-License-Identifier: MIT
#pragma once

#include <csignal>

// The signals that must not find the terminal changed: those that end the process, and the
// job-control stop and continue.
namespace signal_guard {

// Installs, once, handlers that end the process through terminal::end() by the same signal,
// stop it for Ctrl-Z through terminal::release(), and on continuing call terminal::resume().
// A signal ignored at start stays ignored.
void install();

// Holds those signals back for its lifetime, so that no handler finds the terminal half changed.
// A job-control stop for touching the terminal from the background (SIGTTIN, SIGTTOU) still
// happens, as it should.
class Held {
  public:
    Held();
    ~Held();
    Held(const Held &) = delete;
    Held &operator=(const Held &) = delete;

  private:
    sigset_t before_{};
};

}  // namespace signal_guard
