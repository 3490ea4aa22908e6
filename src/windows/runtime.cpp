// SPDX-License-Identifier: MIT
// On Windows the script's platform is the C runtime and the command interpreter themselves; the
// clock is in clock.cpp.
#include "runtime.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace trelvix::runtime {

namespace {

// A key pressed during the count waits in the console's input, and the pause would take it and
// return at once. A pipe's bytes are left as they are: they are what its writer meant to send.
void discard_keys_typed_so_far() {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (GetConsoleMode(input, &mode)) FlushConsoleInputBuffer(input);
}

}  // namespace

void start() {}

int system(const char *command_line) {
    // The interpreter writes to the same console or pipe, after what the script has written.
    std::fflush(nullptr);
    if (command_line != nullptr && std::strcmp(command_line, "PAUSE") == 0) {
        discard_keys_typed_so_far();
    }
    return std::system(command_line);
}

}  // namespace trelvix::runtime
