// SPDX-License-Identifier: MIT
#pragma once

// The terminal as it was found, on every way out: the pause's modes and the window's title come
// back when main returns and at every signal that ends the process; Ctrl-Z puts them back too,
// and continuing in the foreground takes them again.
namespace trelvix::terminal_guard {

// Installs what puts them back, an exit handler and the signal guard's actions, before anything
// is changed.
void install();

}  // namespace trelvix::terminal_guard
