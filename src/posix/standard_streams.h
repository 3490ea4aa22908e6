// SPDX-License-Identifier: MIT
#pragma once

#include "clock.h"

// The standard streams as the Windows console gives them, however the descriptors were left.
// Every process on a terminal shares the open file description its standard streams came from,
// and any of them may set O_NONBLOCK on it (as the parent that made a pipe may, libuv under Node
// among them), so a read may end at once and a write fail while the output is stopped. Clearing
// the flag would change the others' reads too: standard output gets a description of its own
// where it can, and standard input, which cannot always, waits instead.
namespace trelvix::standard_streams {

// On a terminal other than a pseudo-terminal's master side, opens standard output afresh, so that
// a stopped output holds the count as it does any program's output.
void give_output_its_own_description();

// Makes std::cin wait for its input, reading a buffer at a time as the C runtime's stdin does.
void make_std_cin_wait();

// Reads one byte of standard input, waiting for it if the descriptor does not block; false at the
// end of input or on an error.
bool read_byte(char &byte);

// The same, if a byte arrives within `patience`.
bool read_byte_within(monotonic::Milliseconds patience, char &byte);

}  // namespace trelvix::standard_streams
