// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string_view>

// The window's title as xterm's sequences set it: the user's own title pushed on the terminal's
// title stack as ours is shown, and popped back after. Which terminals take them, and their bytes;
// the terminal's owner (terminal.h) writes them.
namespace trelvix::title {

inline constexpr std::string_view push = "\033[22;0t";
inline constexpr std::string_view pop = "\033[23;0t";
inline constexpr std::string_view show_start = "\033]0;";
inline constexpr std::string_view show_end = "\a";
inline constexpr size_t longest_text = 256;  // bytes, which no window shows whole anyway
inline constexpr size_t longest_push_and_show =
    push.size() + show_start.size() + longest_text + show_end.size();

// Writes the push, then the sequence that shows `text`, into `sequence`, and returns its size. The
// text loses its control bytes, which would end the sequence early and reach the terminal raw, and
// is cut at longest_text bytes where a character starts.
size_t push_and_show(std::string_view text, char (&sequence)[longest_push_and_show]);

// The environment that tells which terminal the program is in, each variable null when unset.
struct Environment {
    const char *term = nullptr;  // TERM
    const char *sty = nullptr;   // STY, which GNU screen sets for what runs inside it
    const char *tmux = nullptr;  // TMUX, which tmux sets
};

// Whether the terminal can take our title and give the user's back: only where TERM names one
// known to take xterm's title sequences, so not where it is unset or unknown, nor on the Linux
// console; and not under GNU screen, which shows a title but drops the title stack, so that the
// user's would never come back. tmux keeps the stack: inside it, a TERM of screen's is tmux's own
// unless screen is there too. Where it cannot tell which is innermost, it sets no title.
bool restorable(const Environment &environment);

// The same for this process's environment.
bool restorable();

}  // namespace trelvix::title
