// SPDX-License-Identifier: MIT
#include "terminal_guard.h"

#include <cstdlib>

#include "pause.h"
#include "signal_guard.h"
#include "title_stack.h"

namespace trelvix::terminal_guard {
namespace {

using title_stack::Goal;
using title_stack::process_stack;

// How long Ctrl-Z and fg wait for a stopped or full output before they give up on the title.
constexpr int handler_patience_ms = 200;

void release() {
    signal_guard::Held held;
    pause::put_back_modes(held);
    title_stack::reach_within(held, process_stack, Goal::users, handler_patience_ms);
}

void resume() {
    signal_guard::Held held;
    pause::take_modes_again(held);
    title_stack::reach_within(held, process_stack, Goal::ours, handler_patience_ms);
}

// The user's title waits for a stopped output (Ctrl-S) for as long as it stays stopped, as any
// write to the terminal would, so that the stack stays balanced; a second ending signal meanwhile
// ends the process at once, leaving our title shown. The modes go back first, which needs no
// output.
void end() {
    signal_guard::Held held;
    pause::put_back_modes_for_good(held);
    process_stack.stop_wanting(held);
    const sigset_t second_signal_ends_it = signal_guard::mask_letting_ending_signals_through();
    title_stack::reach_within(held, process_stack, Goal::users, -1, &second_signal_ends_it);
}

void end_at_exit() {
    {
        signal_guard::Held held;
        pause::put_back_modes_for_good(held);
        process_stack.stop_wanting(held);
    }
    title_stack::reach(process_stack, Goal::users);
}

}  // namespace

void install() {
    std::atexit(end_at_exit);
    signal_guard::install({release, resume, end});
}

}  // namespace trelvix::terminal_guard
