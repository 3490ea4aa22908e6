// SPDX-License-Identifier: MIT
#pragma once

// What the script takes from the platform: on Windows the C runtime and the command interpreter
// themselves; on Linux and macOS, where neither exists, a layer of our own (src/posix/) that
// behaves as the script expects them to.
namespace trelvix::runtime {

// Readies the process before the script writes anything.
void start();

// Passes a command line to the command interpreter and returns its status; a null command line
// asks whether an interpreter is present.
int system(const char *command_line);

// Elapsed real time in milliseconds, with whatever fraction of one the platform's clock tells,
// counted from a fixed point that only the differences between readings make sense against.
double clock();

}  // namespace trelvix::runtime
