// SPDX-License-Identifier: MIT
#include "pause.h"

#include <unistd.h>

#include <cstdio>

#include "standard_streams.h"
#include "terminal.h"
#include "utf8.h"

namespace trelvix::pause {
namespace {

using namespace std::chrono_literals;
using monotonic::Milliseconds;
using terminal::process_terminal;

// How long the rest of a key may take to arrive, byte by byte: a slow link splits a key.
constexpr Milliseconds key_byte_patience = 500ms;
constexpr size_t longest_key = 32;
// A pause this long after the key ends what came with it; a stream that never pauses (a key held
// down) is given up on after the longest a paste takes.
constexpr Milliseconds paste_pause = 100ms;
constexpr Milliseconds longest_paste = 2s;

constexpr char escape = '\x1b';

// After "ESC [": parameter and intermediate bytes up to one final byte. The Linux console's
// function keys add one more "[" before their final byte.
bool csi_is_whole(std::string_view rest) {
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

bool escape_is_whole(std::string_view rest) {
    if (rest.empty()) return false;
    if (rest[0] == '[') return csi_is_whole(rest.substr(1));
    if (rest[0] == 'O') return rest.size() >= 2;  // SS3 and one final byte
    return is_whole_key(rest);                    // Alt and a key, an escape sequence among them
}

// A key such as an arrow sends several bytes, maybe apart; none of them may reach the shell. Nor
// may a paste, which reaches the terminal in bursts: what keeps coming with no pause after the
// key came with it, since no one types a second key that fast at "press any key".
void discard_rest_of_key(char first) {
    char key[longest_key] = {first};
    size_t size = 1;
    while (!is_whole_key({key, size}) && size < longest_key &&
           standard_streams::read_byte_within(key_byte_patience, key[size])) {
        ++size;
    }
    char next = 0;
    const Milliseconds give_up = monotonic::now() + longest_paste;
    do {
        process_terminal.discard_typed_input();
    } while (monotonic::now() < give_up && standard_streams::read_byte_within(paste_pause, next));
}

}  // namespace

bool is_whole_key(std::string_view bytes) {
    if (bytes.empty()) return false;
    if (bytes[0] == escape) return escape_is_whole(bytes.substr(1));
    return utf8::holds_whole_character(bytes);  // ASCII among it, one byte long
}

void run() {
    const bool on_terminal = ::isatty(STDIN_FILENO);
    if (on_terminal) process_terminal.want_single_key();
    std::fputs("Pressione qualquer tecla para continuar . . . ", stdout);
    std::fflush(stdout);
    char first = 0;
    if (standard_streams::read_byte(first) && on_terminal) discard_rest_of_key(first);
    std::fputs("\n", stdout);
    std::fflush(stdout);
    if (on_terminal) process_terminal.stop_wanting_single_key();
}

}  // namespace trelvix::pause
