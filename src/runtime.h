// SPDX-License-Identifier: MIT
#pragma once

// What the script takes from the platform: on Windows the C runtime and the command interpreter
// themselves, elsewhere a stand-in of our own that behaves as the script expects them to.
namespace runtime {

// Readies the process before the script writes anything.
void start();

// Passes a command line to the command interpreter and returns its status; a null command line
// asks whether an interpreter is present.
int system(const char *command_line);

// Elapsed real time in milliseconds, counted from a fixed point that only the differences
// between readings make sense against.
long long clock();

}  // namespace runtime
