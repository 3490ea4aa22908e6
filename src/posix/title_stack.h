// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

// The window's title on the controlling terminal, with xterm's sequences: the user's own title is
// pushed on the terminal's title stack before ours is shown, and popped back after. Each sequence
// goes out whole, a pop only once its push has, and only while the process is in the foreground
// of the terminal; in the background a title is only wanted, and shown when the job comes back.
namespace trelvix::title_stack {

// Opens the controlling terminal, once; false when the process has none.
bool open_terminal();

// With the signals held: `text` is the title wanted from now on (control bytes left out).
void want(std::string_view text);
// With the signals held: no title is wanted any more.
void drop();

enum class Goal {
    shown,  // the wanted title, or none if none is wanted
    hidden  // the user's own
};

// Writes what the goal needs. A full or stopped output (Ctrl-S) is waited for, as any write to
// the terminal would, with the signals let through meanwhile; in the background it returns at once.
void reach(Goal goal);
// The same for the signal handlers: async-signal-safe, and giving up once `patience_ms` is over.
void reach_within(Goal goal, int patience_ms);

}  // namespace trelvix::title_stack
