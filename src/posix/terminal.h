// SPDX-License-Identifier: MIT
#pragma once

#include <signal.h>
#include <sys/types.h>
#include <termios.h>

#include <atomic>
#include <cstddef>
#include <string_view>

#include "clock.h"
#include "title.h"

// What the program changes on the terminal, and the one place that changes it: standard input's
// modes (echo off during the count, the pause's single key), and the window's title on the
// controlling terminal. Each
// change has one record of whether it is wanted and whether it is applied; `take` makes the
// terminal what is wanted, `give_back` what it was found. Only in the foreground: job control lets
// only the foreground process group of a controlling terminal read or change it, and what a shell
// sets for itself while the job is stopped or in the background is never taken for the user's.
namespace trelvix::terminal {

// What the title is written with: write(2), or a test's stand-in that answers as it does.
using Write = ssize_t (*)(int fd, const void *bytes, size_t size);

// Every member holds the signals back for its length (all but the faults an instruction raises
// itself): so that no handler finds a change half made, and so that no call made meanwhile can
// stop the process for touching the terminal from the background (SIGTTIN, SIGTTOU) while an
// ending signal waits behind it. Each is async-signal-safe, for job control's handlers.
class Terminal {
  public:
    // The title goes to `controlling_terminal`, opened once it is wanted.
    constexpr Terminal(Write write, const char *controlling_terminal)
        : write_(write), controlling_terminal_(controlling_terminal) {}
    Terminal(const Terminal &) = delete;
    Terminal &operator=(const Terminal &) = delete;

    // Echo off, canonical mode kept, from the next take on: what is typed during the count is not
    // shown in it, Ctrl-C and Ctrl-Z still work, and the pause discards what was typed.
    void want_no_echo();
    // Canonical mode and echo off, from now on; taken at once in the foreground, and input typed
    // before them discarded, so that only a key pressed from now on counts.
    void want_single_key();
    // The modes found go back, and ours are wanted no more.
    void stop_wanting_single_key();
    // Input typed so far discarded, in the foreground.
    void discard_typed_input();
    // `text` is the title from now on (title::push_and_show); false, with nothing changed, for a
    // second title or where there is no controlling terminal.
    bool want_title(std::string_view text);
    // Nothing wanted any more, so that a job continued as the program ends takes nothing again.
    void want_nothing();

    // Make the terminal what is wanted, or what it was found, as far as it takes it within
    // `patience`: true once it has, or cannot (no terminal, a hangup, the background). A full or
    // stopped output (Ctrl-S) is tried again every 10 ms, with the signal mask `mask` meanwhile,
    // or the caller's own. The modes go at once, since they need no output.
    bool take(monotonic::Milliseconds patience, const sigset_t *mask = nullptr);
    bool give_back(monotonic::Milliseconds patience, const sigset_t *mask = nullptr);

  private:
    enum class Modes { as_found, no_echo, single_key };
    enum class Goal { wanted, found };
    enum class Sequence { none, push_and_show, pop };
    class Held;

    bool reach(Goal goal, monotonic::Milliseconds patience, const sigset_t *mask);
    void settle_modes(const Held &, Goal goal, bool discard_typed_ahead = false);
    bool step_title(const Held &, Goal goal);
    bool send_outgoing(const Held &);

    const Write write_;
    const char *const controlling_terminal_;

    struct {
        std::atomic<Modes> wanted{Modes::as_found};
        std::atomic<bool> applied{false};
        termios found{};  // written before `applied` says that it holds the modes to put back
    } modes_;

    struct {
        std::atomic<bool> wanted{false};
        std::atomic<bool> applied{false};  // our push went out whole, and no pop since
        std::atomic<int> fd{-1};
        std::atomic<bool> gone{false};  // a write failed for good (a hangup)
        char push_and_show[title::longest_push_and_show] = {};  // written before its size
        std::atomic<size_t> size{0};
        // The sequence on its way out, with how much of it has gone: it must go out whole before
        // any other, or the terminal would take what follows for the rest of it.
        std::atomic<Sequence> outgoing{Sequence::none};
        std::atomic<size_t> sent{0};
    } title_;

    static_assert(std::atomic<bool>::is_always_lock_free, "the signal handlers read these");
    static_assert(std::atomic<size_t>::is_always_lock_free, "the signal handlers read these");
    static_assert(std::atomic<Sequence>::is_always_lock_free, "the signal handlers read these");
    static_assert(std::atomic<Modes>::is_always_lock_free, "the signal handlers read these");
};

// The process's own, on standard input and /dev/tty. Constant-initialised, so that no handler
// ever runs an initialisation.
extern Terminal process_terminal;

// The signals held while the terminal is changed, and while a handler of job control runs.
sigset_t held_signals();

}  // namespace trelvix::terminal
