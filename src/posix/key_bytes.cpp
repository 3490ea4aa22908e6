// SPDX-License-Identifier: MIT
#include "key_bytes.h"

namespace trelvix::key_bytes {
namespace {

constexpr unsigned char escape = 0x1b;

unsigned char byte_at(std::string_view bytes, size_t index) {
    return static_cast<unsigned char>(bytes[index]);
}

bool is_utf8_continuation(unsigned char byte) { return (byte & 0xc0) == 0x80; }

size_t utf8_length(unsigned char lead) {
    if (lead >= 0xc2 && lead <= 0xdf) return 2;
    if (lead >= 0xe0 && lead <= 0xef) return 3;
    if (lead >= 0xf0 && lead <= 0xf4) return 4;
    return 1;  // a stray continuation byte or an invalid lead stands alone
}

bool utf8_is_complete(std::string_view bytes) {
    const size_t length = utf8_length(byte_at(bytes, 0));
    for (size_t i = 1; i < bytes.size() && i < length; ++i)
        if (!is_utf8_continuation(byte_at(bytes, i))) return true;
    return bytes.size() >= length;
}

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
    const unsigned char first = byte_at(bytes, 0);
    if (first == escape) return escape_is_complete(bytes.substr(1));
    return utf8_is_complete(bytes);  // ASCII among it, one byte long
}

}  // namespace trelvix::key_bytes
