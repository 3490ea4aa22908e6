// SPDX-License-Identifier: MIT
#include "key_bytes.h"

#include "utf8.h"

namespace trelvix::key_bytes {
namespace {

constexpr char escape = '\x1b';

// After "ESC [": parameter and intermediate bytes up to one final byte. The Linux console's
// function keys add one more "[" before their final byte.
bool csi_is_complete(std::string_view rest) {
    if (rest.empty()) return false;
    if (rest[0] == '[') return rest.size() >= 2;
    // Parameter and intermediate bytes lie in 0x20-0x3f; any other byte ends the sequence, the
    // final byte (0x40-0x7e) as much as one that shows it was not a sequence after all.
    for (char c : rest) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte > 0x3f) return true;
    }
    return false;
}

bool escape_is_complete(std::string_view rest) {
    if (rest.empty()) return false;
    if (rest[0] == '[') return csi_is_complete(rest.substr(1));
    if (rest[0] == 'O') return rest.size() >= 2;  // SS3 and one final byte
    return is_complete(rest);                     // Alt and a key, an escape sequence among them
}

}  // namespace

bool is_complete(std::string_view bytes) {
    if (bytes.empty()) return false;
    if (bytes[0] == escape) return escape_is_complete(bytes.substr(1));
    return utf8::holds_whole_character(bytes);  // ASCII among it, one byte long
}

}  // namespace trelvix::key_bytes
