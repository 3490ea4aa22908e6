// SPDX-License-Identifier: MIT
// The least a program can do before its prompt: write it, and wait for the answer. Linked
// statically, its start to prompt is what starting any program costs on the machine, the floor
// under the programs' own figures.
#include <unistd.h>

int main() {
    static const char prompt[] =
        "Quando estiver pronto para comecar, pressione S e depois Enter \n";
    if (write(STDOUT_FILENO, prompt, sizeof prompt - 1) < 0) return 1;
    char answer = 0;
    return read(STDIN_FILENO, &answer, 1) < 0 ? 1 : 0;
}
