// SPDX-License-Identifier: MIT
#pragma once

// Whether a terminal can take our title and give the user's back: it must show a title and keep
// xterm's title stack. Told from the environment, each variable null when unset.
namespace trelvix {

struct TerminalEnvironment {
    const char *term = nullptr;  // TERM
    const char *sty = nullptr;   // STY, which GNU screen sets for what runs inside it
    const char *tmux = nullptr;  // TMUX, which tmux sets
};

// False for terminals that show no title (dumb ones, the BSD console, Emacs), and for GNU screen,
// which shows a title but drops the title stack, so that the user's would never come back. tmux
// keeps the stack: inside it, a TERM of screen's is tmux's own unless screen is there too. Where
// it cannot tell which is innermost, it sets no title.
bool can_restore_title(const TerminalEnvironment &environment);

// The same for this process's environment.
bool can_restore_title();

}  // namespace trelvix
