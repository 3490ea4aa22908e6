// SPDX-License-Identifier: MIT
#include "key_modes.h"

#include <termios.h>
#include <unistd.h>

#include <atomic>

#include "foreground.h"

namespace trelvix::key_modes {
namespace {

static_assert(std::atomic<bool>::is_always_lock_free, "the signal handlers read these");

// Shared with the signal handlers, and changed only with the signals held.
std::atomic<bool> wanted{false};
// Whether ours are on and what to put back, in one: `found` is meaningful only while `on` is set,
// and `on` is set only once the terminal has taken ours.
struct {
    termios found;
    std::atomic<bool> on{false};
} saved;

void take(bool discard_typed_ahead) {
    if (!wanted || !in_foreground(STDIN_FILENO)) return;
    termios found = saved.found;
    if (!saved.on && ::tcgetattr(STDIN_FILENO, &found) != 0) return;
    termios single_key = found;
    single_key.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    single_key.c_cc[VMIN] = 1;
    single_key.c_cc[VTIME] = 0;
    // Only a key pressed from now on counts. TCSAFLUSH would also wait for the output to drain.
    if (discard_typed_ahead) ::tcflush(STDIN_FILENO, TCIFLUSH);
    // Set again even when ours are on, since a shell may have changed them while the job was
    // stopped.
    if (::tcsetattr(STDIN_FILENO, TCSANOW, &single_key) != 0) return;
    saved.found = found;
    saved.on = true;
}

}  // namespace

void want(const signal_guard::Held &, bool discard_typed_ahead) {
    wanted = true;
    take(discard_typed_ahead);
}

void drop(const signal_guard::Held &held) {
    wanted = false;
    put_back(held);
}

void take_again(const signal_guard::Held &) { take(false); }

void put_back(const signal_guard::Held &) {
    if (!saved.on || !in_foreground(STDIN_FILENO)) return;
    if (::tcsetattr(STDIN_FILENO, TCSANOW, &saved.found) == 0) saved.on = false;
}

}  // namespace trelvix::key_modes
