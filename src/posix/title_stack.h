// SPDX-License-Identifier: MIT
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <string_view>

#include "signal_guard.h"

// The window's title on the controlling terminal, with xterm's sequences: the user's own title is
// pushed on the terminal's title stack as ours is shown, and popped back after. Each sequence
// goes out whole, a pop only once its push has, and only while the process is in the foreground
// of the terminal; in the background the title is only wanted, and shown when the job comes back.
namespace trelvix::title_stack {

// What the sequences are written with: write(2), or a test's stand-in that answers as it does.
using Write = ssize_t (*)(int fd, const void *bytes, size_t size);

enum class Goal {
    ours,  // the title wanted, or the user's own once none is
    users  // the user's own
};

constexpr size_t longest_title = 256;  // bytes of text, which no window shows whole anyway

// One terminal's title, set once, on a descriptor that does not block. The process has one
// (below); a test can make its own, with its own Write.
//
// The handlers reach it too, and what keeps them from seeing a change half made is the signal
// mask: it is read and changed only with the signals held (the Held each member takes), by the
// program and by the handlers alike. What a handler reads is a lock-free atomic, as C++ asks; the
// title's bytes are written before the size that makes them part of the sequence.
class Stack {
  public:
    constexpr explicit Stack(Write write) : write_(write) {}
    Stack(const Stack &) = delete;
    Stack &operator=(const Stack &) = delete;

    void use_terminal(const signal_guard::Held &, int fd) { fd_ = fd; }
    int terminal() const { return fd_; }
    // `text` is the title from now on, control bytes left out, cut at longest_title bytes where
    // a character starts. Once only: false, with nothing changed, for a second title.
    bool want(const signal_guard::Held &, std::string_view text);
    // No title is wanted any more, so that a job continued as the program ends does not show
    // it again; nothing is written.
    void stop_wanting(const signal_guard::Held &) { wanted_ = false; }
    // Writes what `goal` needs, as far as the terminal takes it now; false while the terminal
    // takes no more, true once the goal is reached or cannot be (no terminal, a hangup, the
    // background).
    bool step(const signal_guard::Held &, Goal goal);

  private:
    enum class Sequence { none, push_and_title, pop };
    static constexpr std::string_view push_title = "\033[22;0t";
    static constexpr std::string_view pop_title = "\033[23;0t";
    static constexpr std::string_view title_start = "\033]0;";
    static constexpr std::string_view title_end = "\a";

    bool send_outgoing();

    const Write write_;
    std::atomic<int> fd_{-1};
    std::atomic<bool> terminal_gone_{false};  // a write failed for good (a hangup)

    // The push, then the title: the one sequence that shows ours.
    char push_and_title_[push_title.size() + title_start.size() + longest_title +
                         title_end.size()] = {};
    std::atomic<size_t> push_and_title_size_{0};
    std::atomic<bool> wanted_{false};
    std::atomic<bool> users_title_pushed_{false};  // our push went out whole, and no pop since

    // The sequence on its way out, with how much of it has gone: it must go out whole before any
    // other, or the terminal would take what follows for the rest of it.
    std::atomic<Sequence> outgoing_{Sequence::none};
    std::atomic<size_t> outgoing_sent_{0};

    static_assert(std::atomic<Sequence>::is_always_lock_free, "the signal handlers read these");
    static_assert(std::atomic<size_t>::is_always_lock_free, "the signal handlers read these");
};

// The process's own, on its controlling terminal. Constant-initialised, so that no handler ever
// runs an initialisation.
extern Stack process_stack;

// Sets the title of the controlling terminal, now or once the job is in the foreground; false
// when the process has none, when the terminal could not give the user's own title back, or when
// a title was set already.
bool set(std::string_view text);

// Writes what the goal needs. A full or stopped output (Ctrl-S) is waited for, as any write to
// the terminal would be, with the signals let through meanwhile; in the background it returns
// at once.
void reach(Stack &stack, Goal goal);
// The same for the signal handlers, async-signal-safe: it gives up once `patience_ms` is over,
// or where it is negative waits as long as it takes, with the signal mask `wait_mask` meanwhile
// (the signals held stay held without one).
void reach_within(const signal_guard::Held &held, Stack &stack, Goal goal, int patience_ms,
                  const sigset_t *wait_mask = nullptr);

}  // namespace trelvix::title_stack
