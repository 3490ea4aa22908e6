// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

// The command interpreter's PAUSE: its prompt, then one key. On a terminal, canonical mode and
// echo go off for that one key and come back after it, and input typed before the pause is
// discarded if it begins in the foreground; the whole key is read, however its bytes are split on
// the way, and what a paste sends with it is dropped, so that none of it reaches the shell.
// Elsewhere a byte or the end of input will do.
namespace trelvix::pause {

// Shows the prompt and returns once the key has come, or at the end of input.
void run();

// Whether `bytes`, read since a key began, hold the whole key: a plain byte, a multi-byte UTF-8
// character, or an escape sequence (CSI, SS3, or any of these after ESC for Alt). Malformed input
// counts as whole, so that reading never waits on bytes that no key would send.
bool is_whole_key(std::string_view bytes);

}  // namespace trelvix::pause
