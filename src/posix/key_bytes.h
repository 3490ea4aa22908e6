// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

// The bytes one key press sends to a terminal: a plain byte, a multi-byte UTF-8 character, or an
// escape sequence (CSI, SS3, or any of these after ESC for Alt).
namespace trelvix::key_bytes {

// Whether `bytes`, read since the key began, hold the whole key. Malformed input counts as
// complete, so that reading never waits on bytes that no key would send.
bool is_complete(std::string_view bytes);

}  // namespace trelvix::key_bytes
