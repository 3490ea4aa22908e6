// SPDX-License-Identifier: MIT
#include "terminal.h"

#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "foreground.h"
#include "key_bytes.h"
#include "key_modes.h"
#include "signal_guard.h"
#include "standard_input.h"
#include "title_stack.h"
#include "title_support.h"

namespace trelvix::terminal {
namespace {

using title_stack::Goal;

// How long Ctrl-Z and fg wait for a stopped or full output before they give up on the title.
constexpr int handler_patience_ms = 200;

// How long the rest of a key may take to arrive, byte by byte: a slow link splits a key.
constexpr auto key_byte_patience = std::chrono::milliseconds(500);
constexpr size_t longest_key = 32;
// A pause this long after the key ends what came with it; a stream that never pauses (a key held
// down) is given up on after the longest a paste takes.
constexpr auto paste_pause = std::chrono::milliseconds(100);
constexpr auto longest_paste = std::chrono::seconds(2);

// What the signal handlers run.
void release() {
    signal_guard::Held held;
    key_modes::put_back(held);
    title_stack::reach_within(held, title_stack::of_process(), Goal::users, handler_patience_ms);
}

void resume() {
    signal_guard::Held held;
    key_modes::take_again(held);
    title_stack::reach_within(held, title_stack::of_process(), Goal::ours, handler_patience_ms);
}

// The user's title waits for a stopped output (Ctrl-S) for as long as it stays stopped, as any
// write to the terminal would, so that the stack stays balanced; a second ending signal meanwhile
// ends the process at once, leaving our title shown. The modes go back first, which needs no
// output.
void end() {
    signal_guard::Held held;
    key_modes::drop(held);
    title_stack::Stack &stack = title_stack::of_process();
    stack.drop(held);
    const sigset_t second_signal_ends_it = signal_guard::mask_letting_ending_signals_through();
    title_stack::reach_within(held, stack, Goal::users, -1, &second_signal_ends_it);
}

void end_at_exit() {
    {
        signal_guard::Held held;
        key_modes::drop(held);
        title_stack::of_process().drop(held);
    }
    title_stack::reach(title_stack::of_process(), Goal::users);
}

void guard_every_way_out() {
    static bool guarded = false;
    if (guarded) return;
    guarded = true;
    std::atexit(end_at_exit);
    signal_guard::install({release, resume, end});
}

void discard_typed_input() {
    signal_guard::Held held;
    if (in_foreground(STDIN_FILENO)) ::tcflush(STDIN_FILENO, TCIFLUSH);
}

// A key such as an arrow sends several bytes, maybe apart; none of them may reach the shell. Nor
// may a paste, which reaches the terminal in bursts: what keeps coming with no pause after the
// key came with it, since no one types a second key that fast at "press any key".
void discard_rest_of_key(char first) {
    std::string key(1, first);
    char next = 0;
    while (!key_bytes::is_complete(key) && key.size() < longest_key &&
           standard_input::byte_arrives_within(key_byte_patience, next)) {
        key += next;
    }
    const auto give_up = std::chrono::steady_clock::now() + longest_paste;
    do {
        discard_typed_input();
    } while (std::chrono::steady_clock::now() < give_up &&
             standard_input::byte_arrives_within(paste_pause, next));
}

}  // namespace

bool set_title(std::string_view text) {
    if (!can_restore_title()) return false;
    {
        signal_guard::Held held;
        if (!title_stack::open_terminal(held)) return false;
        guard_every_way_out();
        title_stack::of_process().want(held, text);
    }
    title_stack::reach(title_stack::of_process(), Goal::ours);
    return true;
}

KeyPress::KeyPress() {
    if (!::isatty(STDIN_FILENO)) return;
    on_terminal_ = true;
    signal_guard::Held held;
    guard_every_way_out();
    key_modes::want(held, true);
}

KeyPress::~KeyPress() {
    if (!on_terminal_) return;
    signal_guard::Held held;
    key_modes::drop(held);
}

void KeyPress::wait() {
    char first = 0;
    if (standard_input::read_byte(first) && on_terminal_) discard_rest_of_key(first);
}

}  // namespace trelvix::terminal
