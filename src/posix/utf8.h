// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string_view>

// Where UTF-8 characters begin and end: for the bytes of a key, which may arrive apart, and for a
// title cut at its limit.
namespace trelvix::utf8 {

constexpr bool is_continuation(unsigned char byte) { return (byte & 0xc0) == 0x80; }

// How many bytes the character begun by `lead` takes. A byte that begins none (a stray
// continuation byte, an invalid lead, C0 and C1 overlong leads) stands alone.
constexpr size_t length_begun_by(unsigned char lead) {
    if (lead >= 0xc2 && lead <= 0xdf) return 2;
    if (lead >= 0xe0 && lead <= 0xef) return 3;
    if (lead >= 0xf0 && lead <= 0xf4) return 4;
    return 1;
}

// Whether `bytes`, from a character's first byte, hold all of it. A byte that breaks the
// character off ends it too, so that no one waits for bytes that will never come.
constexpr bool holds_whole_character(std::string_view bytes) {
    const size_t length = length_begun_by(static_cast<unsigned char>(bytes[0]));
    for (size_t i = 1; i < bytes.size() && i < length; ++i)
        if (!is_continuation(static_cast<unsigned char>(bytes[i]))) return true;
    return bytes.size() >= length;
}

// How many bytes of `text` are whole characters: a last one cut short is left out.
constexpr size_t whole_characters(std::string_view text) {
    size_t start = text.size();
    while (start > 0 && is_continuation(static_cast<unsigned char>(text[start - 1]))) --start;
    if (start == 0) return text.size();  // no first byte of a character to cut at
    --start;
    return holds_whole_character(text.substr(start)) ? text.size() : start;
}

}  // namespace trelvix::utf8
