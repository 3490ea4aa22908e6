// SPDX-License-Identifier: MIT
// A line still in standard output's buffer when the pause starts: the interpreter's prompt must
// come after it. On a pipe Windows' runtime holds whatever the program writes until its buffer
// is flushed, the script's last message among it. Wine's writes a line out as soon as fputc ends
// it, as MinGW's printf writes, but holds what fputs writes: so the line goes through fputs.
#include <cstdio>

#include "runtime.h"

int main() {
    trelvix::runtime::start();
    std::fputs("written before the pause\n", stdout);
    trelvix::runtime::system("PAUSE");
    return 0;
}
