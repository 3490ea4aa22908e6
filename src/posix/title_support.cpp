// SPDX-License-Identifier: MIT
#include "title_support.h"

#include <cstdlib>
#include <string_view>

namespace trelvix {
namespace {

bool starts_with(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

}  // namespace

bool can_restore_title(const TerminalEnvironment &environment) {
    const std::string_view term = environment.term ? environment.term : "";
    for (std::string_view shows_no_title : {"dumb", "cons25", "emacs"})
        if (term == shows_no_title) return false;
    if (starts_with(term, "tmux")) return true;  // tmux is the innermost
    if (environment.sty) return false;           // screen, maybe inside tmux
    if (environment.tmux) return true;
    return !starts_with(term, "screen");  // screen with STY lost, as over ssh
}

bool can_restore_title() {
    return can_restore_title({std::getenv("TERM"), std::getenv("STY"), std::getenv("TMUX")});
}

}  // namespace trelvix
