// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

#include "clock.h"

// The standard streams as the Windows console gives them, however the descriptors were left.
// Every process on a terminal shares the open file description its standard streams came from,
// and any of them may set O_NONBLOCK on it (as the parent that made a pipe may, libuv under Node
// among them), so a read may end at once and a write fail while the output is stopped or full.
// Clearing the flag would change the others' reads too: both streams wait instead, as they would
// on a descriptor that blocks.
namespace trelvix::standard_streams {

// Puts a stdio stream of our own in place of stdout, with the buffering stdout would have had,
// which writes with write_output; std::cout writes into it, so that its bytes and printf's keep
// their order. Without memory for it, the C runtime's stdout stays. In standard_output.cpp: a
// stream with a write function of one's own is no POSIX call.
void make_output_wait();

// Writes all of `bytes` to standard output, waiting whenever the descriptor takes nothing now;
// false on an error (a closed pipe). The terminal is made what is wanted first, without waiting.
bool write_output(const char *bytes, size_t size);

// Makes std::cin wait for its input, reading a buffer at a time as the C runtime's stdin does.
void make_std_cin_wait();

// Reads one byte of standard input, waiting for it if the descriptor does not block; false at the
// end of input or on an error.
bool read_byte(char &byte);

// The same, if a byte arrives within `patience`.
bool read_byte_within(monotonic::Milliseconds patience, char &byte);

}  // namespace trelvix::standard_streams
