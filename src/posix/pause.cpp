// SPDX-License-Identifier: MIT
#include "pause.h"

#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>

#include "foreground.h"
#include "key_bytes.h"
#include "standard_input.h"

namespace trelvix::pause {
namespace {

using namespace std::chrono_literals;

// How long the rest of a key may take to arrive, byte by byte: a slow link splits a key.
constexpr auto key_byte_patience = 500ms;
constexpr size_t longest_key = 32;
// A pause this long after the key ends what came with it; a stream that never pauses (a key held
// down) is given up on after the longest a paste takes.
constexpr auto paste_pause = 100ms;
constexpr auto longest_paste = 2s;

// Standard input's modes for one key. The terminal guard's handlers reach them too, and the
// signal mask keeps them from seeing a change half made: they are read and changed only with the
// signals held. What a handler reads is a lock-free atomic, as C++ asks; `found` is written before
// `ours_on` says that it holds the modes to put back.
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handlers read these");
std::atomic<bool> ours_wanted{false};
struct {
    termios found;
    std::atomic<bool> ours_on{false};
} modes;

// Canonical mode and echo off, in the foreground only. A change is recorded once it is made.
void take_modes(bool discard_typed_ahead) {
    if (!ours_wanted || !in_foreground(STDIN_FILENO)) return;
    termios found = modes.found;
    if (!modes.ours_on && ::tcgetattr(STDIN_FILENO, &found) != 0) return;
    termios single_key = found;
    single_key.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    single_key.c_cc[VMIN] = 1;
    single_key.c_cc[VTIME] = 0;
    // TCSAFLUSH would also wait for the output to drain.
    if (discard_typed_ahead) ::tcflush(STDIN_FILENO, TCIFLUSH);
    // Set again even when ours are on, since a shell may have changed them while the job was
    // stopped.
    if (::tcsetattr(STDIN_FILENO, TCSANOW, &single_key) != 0) return;
    modes.found = found;
    modes.ours_on = true;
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
           standard_input::read_byte_within(key_byte_patience, next)) {
        key += next;
    }
    const auto give_up = std::chrono::steady_clock::now() + longest_paste;
    do {
        discard_typed_input();
    } while (std::chrono::steady_clock::now() < give_up &&
             standard_input::read_byte_within(paste_pause, next));
}

}  // namespace

void run() {
    const bool on_terminal = ::isatty(STDIN_FILENO);
    if (on_terminal) {
        signal_guard::Held held;
        ours_wanted = true;
        take_modes(true);  // only a key pressed from now on counts
    }
    std::fputs("Pressione qualquer tecla para continuar . . . ", stdout);
    std::fflush(stdout);
    char first = 0;
    if (standard_input::read_byte(first) && on_terminal) discard_rest_of_key(first);
    std::fputs("\n", stdout);
    std::fflush(stdout);
    if (on_terminal) {
        signal_guard::Held held;
        put_back_modes_for_good(held);
    }
}

void put_back_modes(const signal_guard::Held &) {
    if (!modes.ours_on || !in_foreground(STDIN_FILENO)) return;
    if (::tcsetattr(STDIN_FILENO, TCSANOW, &modes.found) == 0) modes.ours_on = false;
}

void take_modes_again(const signal_guard::Held &) { take_modes(false); }

void put_back_modes_for_good(const signal_guard::Held &held) {
    ours_wanted = false;
    put_back_modes(held);
}

}  // namespace trelvix::pause
