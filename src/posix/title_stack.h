// SPDX-License-Identifier: MIT
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <string_view>

#include "signal_guard.h"

// The window's title on the controlling terminal, with xterm's sequences: the user's own title is
// pushed on the terminal's title stack before ours is shown, and popped back after. Each sequence
// goes out whole, a pop only once its push has, and only while the process is in the foreground
// of the terminal; in the background a title is only wanted, and shown when the job comes back.
namespace trelvix::title_stack {

// What the sequences are written with: write(2), or a test's stand-in that answers as it does.
using Write = ssize_t (*)(int fd, const void *bytes, size_t size);

enum class Goal {
    ours,  // the title wanted, or the user's own if none is
    users  // the user's own
};

constexpr size_t longest_title = 256;  // bytes of text, which no window shows whole anyway

// The title of one terminal, on a descriptor that does not block. The process has one (below);
// a test can make its own, with its own Write. Shared with the signal handlers: it is changed
// only with the signals held, in lock-free atomics, so that a handler never sees a change half
// done.
class Stack {
  public:
    explicit Stack(Write write) : write_(write) {}
    Stack(const Stack &) = delete;
    Stack &operator=(const Stack &) = delete;

    void use_terminal(const signal_guard::Held &, int fd) { fd_ = fd; }
    int terminal() const { return fd_; }
    // `text` is the title wanted from now on, control bytes left out, cut at longest_title bytes
    // where a character starts.
    void want(const signal_guard::Held &, std::string_view text);
    // No title is wanted any more.
    void drop(const signal_guard::Held &) { wanted_ = false; }
    // Writes what `goal` needs, as far as the terminal takes it now; false while the terminal
    // takes no more, true once the goal is reached or cannot be (no terminal, a hangup, the
    // background).
    bool step(const signal_guard::Held &, Goal goal);

  private:
    enum class Sequence { none, push_and_title, title, pop };
    static constexpr std::string_view push_title = "\033[22;0t";
    static constexpr std::string_view pop_title = "\033[23;0t";
    static constexpr std::string_view title_start = "\033]0;";
    static constexpr std::string_view title_end = "\a";
    static constexpr size_t longest_title_sequence =
        title_start.size() + longest_title + title_end.size();

    void start_sending(Sequence sequence);
    void sent_whole();
    bool send_outgoing();

    const Write write_;
    std::atomic<int> fd_{-1};
    std::atomic<bool> terminal_gone_{false};  // a write failed for good (a hangup)

    char wanted_sequence_[longest_title_sequence] = {};
    std::atomic<size_t> wanted_size_{0};
    std::atomic<bool> wanted_{false};
    std::atomic<int> wanted_version_{0};  // which title the terminal is to show

    std::atomic<bool> users_title_pushed_{false};  // our push went out whole, and no pop since
    std::atomic<bool> wanted_title_shown_{false};

    // The sequence on its way out, with how much of it has gone: it must go out whole before any
    // other, or the terminal would take what follows for the rest of it.
    char outgoing_[push_title.size() + longest_title_sequence] = {};
    std::atomic<size_t> outgoing_size_{0};
    std::atomic<size_t> outgoing_sent_{0};
    std::atomic<Sequence> outgoing_sequence_{Sequence::none};
    std::atomic<int> outgoing_version_{0};

    static_assert(std::atomic<Sequence>::is_always_lock_free, "the signal handlers read these");
    static_assert(std::atomic<size_t>::is_always_lock_free, "the signal handlers read these");
};

// The process's own, on its controlling terminal.
Stack &of_process();
// Opens the controlling terminal for it, once; false when the process has none.
bool open_terminal(const signal_guard::Held &held);

// Writes what the goal needs. A full or stopped output (Ctrl-S) is waited for, as any write to
// the terminal would, with the signals let through meanwhile; in the background it returns at
// once.
void reach(Stack &stack, Goal goal);
// The same for the signal handlers, async-signal-safe: it gives up once `patience_ms` is over,
// or where it is negative waits as long as it takes, with the signal mask `wait_mask` meanwhile
// (the signals held stay held without one).
void reach_within(const signal_guard::Held &held, Stack &stack, Goal goal, int patience_ms,
                  const sigset_t *wait_mask = nullptr);

}  // namespace trelvix::title_stack
