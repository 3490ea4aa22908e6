// SPDX-License-Identifier: MIT
#pragma once

#include "signal_guard.h"

// The command interpreter's PAUSE: its prompt, then one key. On a terminal, canonical mode and
// echo go off for that one key and come back after it, and input typed before the pause is
// discarded if it begins in the foreground; the whole key is read, however its bytes are split on
// the way, and what a paste sends with it is dropped, so that none of it reaches the shell.
// Elsewhere a byte or the end of input will do.
namespace trelvix::pause {

// Shows the prompt and returns once the key has come, or at the end of input.
void run();

// For the terminal guard's handlers: async-signal-safe, never blocking, and called with the
// signals held. The modes are read and changed only while the process is in the foreground, so
// that what a shell has set for itself in the meantime is never taken for the user's.

// Before a stop: the modes found go back, and ours are still wanted.
void put_back_modes(const signal_guard::Held &held);
// Once continued: ours are taken again where they are still wanted, without a flush, so that a
// key pressed as the job came back counts.
void take_modes_again(const signal_guard::Held &held);
// At the end: the modes found go back, and ours are wanted no more.
void put_back_modes_for_good(const signal_guard::Held &held);

}  // namespace trelvix::pause
