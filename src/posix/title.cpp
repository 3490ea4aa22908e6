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
    for (std::string_view shows_no_title : {"dumb", "cons25", "emacs"})
        if (term == shows_no_title) return false;
    if (starts_with(term, "tmux")) return true;  // tmux is the innermost
    if (environment.sty) return false;           // screen, maybe inside tmux
    if (environment.tmux) return true;
    return !starts_with(term, "screen");  // screen with STY lost, as over ssh
}

bool restorable() {
    return restorable({std::getenv("TERM"), std::getenv("STY"), std::getenv("TMUX")});
}

}  // namespace trelvix::title
