// SPDX-License-Identifier: MIT
#include "title.h"

#include <cstdlib>
#include <cstring>

#include "utf8.h"

namespace trelvix::title {
namespace {

bool starts_with(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

// The TERMs of the terminals known to take xterm's title sequences, by the start of their names:
// xterm's own, which most emulators say they are (VTE's, Konsole's, iTerm2's, Terminal.app's,
// PuTTY's, WezTerm's and Windows Terminal by default, kitty's xterm-kitty), and those of the
// emulators with entries of their own.
constexpr std::string_view takes_xterms_title[] = {"xterm", "rxvt",    "alacritty", "foot",
                                                   "st-",   "wezterm", "konsole",   "vte",
                                                   "gnome", "putty",   "mintty"};

}  // namespace

size_t push_and_show(std::string_view text, char (&sequence)[longest_push_and_show]) {
    size_t size = 0;
    const auto append = [&sequence, &size](std::string_view bytes) {
        std::memcpy(sequence + size, bytes.data(), bytes.size());
        size += bytes.size();
    };
    append(push);
    append(show_start);
    const size_t text_start = size;
    bool cut = false;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) continue;
        cut = size == text_start + longest_text;
        if (cut) break;
        sequence[size++] = c;
    }
    if (cut) size = text_start + utf8::whole_characters({sequence + text_start, longest_text});
    append(show_end);
    return size;
}

bool restorable(const Environment &environment) {
    const std::string_view term = environment.term ? environment.term : "";
    if (starts_with(term, "tmux")) return true;  // tmux is the innermost
    if (environment.sty) return false;           // screen, maybe inside tmux
    // tmux's own TERM, or screen reached with STY lost, as over ssh.
    if (starts_with(term, "screen")) return environment.tmux != nullptr;
    if (term == "st") return true;  // the rest of st's begin with "st-"
    for (std::string_view family : takes_xterms_title)
        if (starts_with(term, family)) return true;
    return false;
}

bool restorable() {
    return restorable({std::getenv("TERM"), std::getenv("STY"), std::getenv("TMUX")});
}

}  // namespace trelvix::title
