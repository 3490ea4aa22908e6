// SPDX-License-Identifier: MIT
// A line still in standard output's buffer when the pause starts: the interpreter's prompt must
// come after it. On a pipe Windows' runtime holds whatever the program writes until its buffer
// is flushed, the script's last message among it. Wine's runtime writes out what printf writes
// at every line end, and holds only what fputs writes, so the line goes through fputs.
#include <cstdio>

#include "runtime.h"

int main() {
    trelvix::runtime::start();
    std::fputs("written before the pause\n", stdout);
    trelvix::runtime::system("PAUSE");
    return 0;
}
