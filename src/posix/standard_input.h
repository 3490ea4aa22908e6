// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstddef>

// Standard input read as the Windows console reads it, however the descriptor was left: its
// O_NONBLOCK belongs to an open file description that others share (every process on the
// terminal; the parent that made the pipe, as libuv, under Node, makes its pipes non-blocking),
// so another one may have set it, and clearing it would change that one's reads too. A pipe
// cannot be opened afresh, as the output is, so the reads wait instead.
namespace trelvix::standard_input {

// Reads one byte, waiting for it if the descriptor does not block; false at the end of input or
// on an error.
bool read_byte(char &byte);

// Reads one byte if one arrives within `patience`; false otherwise, at the end of input or on an
// error.
bool read_byte_within(std::chrono::milliseconds patience, char &byte);

// Reads what is there, up to `most` bytes, waiting for something if the descriptor does not
// block: how many bytes came, 0 at the end of input, or -1 on an error.
long read_some(char *bytes, size_t most);

// Makes std::cin wait for its input in the same way, reading a buffer at a time as the C
// runtime's stdin does (waiting_cin.cpp).
void take_for_std_cin();

}  // namespace trelvix::standard_input
