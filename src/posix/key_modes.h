// SPDX-License-Identifier: MIT
#pragma once

#include "signal_guard.h"

// Standard input's modes for reading a single key: canonical mode and echo off. The modes found
// are kept and put back; both are read and changed only while the process is in the foreground,
// so what a shell has set for itself in the meantime is never taken for the user's.
namespace trelvix::key_modes {

// All of these are changed only with the signals held, and are async-signal-safe and never
// block, for the signal handlers.

// The modes are wanted from now on, and taken at once in the foreground, where typed-ahead input
// is discarded too if `discard_typed_ahead`; in the background they wait for take_again().
void want(const signal_guard::Held &held, bool discard_typed_ahead);

// No longer wanted; put back at once.
void drop(const signal_guard::Held &held);

// Takes them again where they are wanted and the process is in the foreground, without a flush:
// a key pressed as the job came back counts.
void take_again(const signal_guard::Held &held);
// Puts back the modes found, if ours are on; still wanted.
void put_back(const signal_guard::Held &held);

}  // namespace trelvix::key_modes
