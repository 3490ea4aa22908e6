// SPDX-License-Identifier: MIT
#include "console_screen.h"

#include <cstdlib>

namespace console {
namespace {

constexpr char escape = '\033';
constexpr char bell = '\a';

// An operating-system command runs from "ESC ]" to a bell or to "ESC \"; returns its end.
size_t read_osc(std::string_view output, size_t start, Screen &screen) {
    size_t end = start + 2;
    while (end < output.size() && output[end] != bell && output.compare(end, 2, "\033\\") != 0)
        ++end;
    screen.osc_commands.emplace_back(output.substr(start + 2, end - start - 2));
    if (end == output.size()) return end;
    return end + (output[end] == bell ? 1 : 2);
}

// A control sequence runs from "ESC [" through its final byte; returns its end.
size_t read_csi(std::string_view output, size_t start, Screen &screen) {
    size_t end = start + 2;
    while (end < output.size() && (output[end] < '@' || output[end] > '~')) ++end;
    if (end == output.size()) return end;
    if (output[end] == 'C') {
        const std::string count(output.substr(start + 2, end - start - 2));
        screen.text.append(count.empty() ? 1 : std::strtoul(count.c_str(), nullptr, 10), ' ');
    }
    return end + 1;
}

}  // namespace

Screen read_screen(std::string_view output) {
    Screen screen;
    for (size_t at = 0; at < output.size();) {
        const char c = output[at];
        if (c == escape && output.compare(at, 2, "\033]") == 0) {
            at = read_osc(output, at, screen);
        } else if (c == escape && output.compare(at, 2, "\033[") == 0) {
            at = read_csi(output, at, screen);
        } else if (c == escape) {
            at += 2;
        } else {
            if (c == '\n') screen.line_ends.push_back(at);
            if (c != '\r') screen.text += c;
            ++at;
        }
    }
    return screen;
}

}  // namespace console
