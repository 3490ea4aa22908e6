// SPDX-License-Identifier: MIT
// Passes each argument to the POSIX build's command interpreter, reporting each status on standard
// error, so the tests can drive it as a separate process on a pipe or a terminal.
#include <cstdio>

#include "runtime.h"

int main(int argc, char **argv) {
    trelvix::runtime::start();
    for (int i = 1; i < argc; ++i) std::fprintf(stderr, "%d\n", trelvix::runtime::system(argv[i]));
    return 0;
}
