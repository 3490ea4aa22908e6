// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

// What Wine's console, drawing on a terminal, shows a person. It draws each character on its
// own between hide-cursor and show-cursor sequences, a blank as erase-line and cursor-forward,
// and a line end as "\r\r\n".
namespace console {

struct Screen {
    std::string text;                       // the characters shown, "\n" at each line end
    std::vector<size_t> line_ends;          // where in the output each line of text ended
    std::vector<std::string> osc_commands;  // the operating-system commands, as "0;title"
};

// Reads the console's output: cursor-forward sequences become blanks, carriage returns and
// every other sequence are dropped.
Screen read_screen(std::string_view output);

}  // namespace console
