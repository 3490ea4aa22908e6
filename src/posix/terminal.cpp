// SPDX-License-Identifier: MIT
#include "terminal.h"

#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>

#include "foreground.h"
#include "key_bytes.h"
#include "key_modes.h"
#include "signal_guard.h"
#include "title_stack.h"
#include "title_support.h"

namespace trelvix::terminal {
namespace {

using title_stack::Goal;

// How long a signal handler waits for a stopped or full output before it gives up on the title.
constexpr int handler_patience_ms = 200;

// How long the rest of a key may take to arrive, byte by byte: a slow link splits a key.
constexpr auto key_byte_patience = std::chrono::milliseconds(500);
constexpr size_t longest_key = 32;

// What the signal handlers run.
void release() {
    key_modes::put_back();
    title_stack::reach_within(Goal::hidden, handler_patience_ms);
}

void resume() {
    key_modes::take_again();
    title_stack::reach_within(Goal::shown, handler_patience_ms);
}

void end() {
    key_modes::drop();
    title_stack::drop();
    title_stack::reach_within(Goal::hidden, handler_patience_ms);
}

void end_at_exit() {
    {
        signal_guard::Held held;
        key_modes::drop();
        title_stack::drop();
    }
    title_stack::reach(Goal::hidden);
}

void guard_every_way_out() {
    static bool guarded = false;
    if (guarded) return;
    guarded = true;
    std::atexit(end_at_exit);
    signal_guard::install({release, resume, end});
}

bool read_byte(char &byte) {
    ssize_t got = 0;
    do {
        got = ::read(STDIN_FILENO, &byte, 1);
    } while (got < 0 && errno == EINTR);
    return got > 0;
}

// select() rather than poll(), which macOS does not support on terminals.
bool byte_arrives_within(std::chrono::milliseconds patience, char &byte) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + patience;
    while (true) {
        const auto left =
            std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        timeval timeout{static_cast<time_t>(left.count() / 1000000),
                        static_cast<suseconds_t>(left.count() % 1000000)};
        fd_set input;
        FD_ZERO(&input);
        FD_SET(STDIN_FILENO, &input);
        const int ready = ::select(STDIN_FILENO + 1, &input, nullptr, nullptr, &timeout);
        if (ready > 0) return read_byte(byte);
        if (ready == 0 || errno != EINTR) return false;
    }
}

// A key such as an arrow sends several bytes, maybe apart; none of them may reach the shell.
void discard_rest_of_key(char first) {
    std::string key(1, first);
    char next = 0;
    while (!key_bytes::is_complete(key) && key.size() < longest_key &&
           byte_arrives_within(key_byte_patience, next)) {
        key += next;
    }
    signal_guard::Held held;
    if (in_foreground(STDIN_FILENO)) ::tcflush(STDIN_FILENO, TCIFLUSH);  // and what came with it
}

}  // namespace

bool set_title(std::string_view text) {
    if (!can_restore_title()) return false;
    {
        signal_guard::Held held;
        if (!title_stack::open_terminal()) return false;
        guard_every_way_out();
        title_stack::want(text);
    }
    title_stack::reach(Goal::shown);
    return true;
}

KeyPress::KeyPress() {
    if (!::isatty(STDIN_FILENO)) return;
    on_terminal_ = true;
    signal_guard::Held held;
    guard_every_way_out();
    key_modes::want(true);
}

KeyPress::~KeyPress() {
    if (!on_terminal_) return;
    signal_guard::Held held;
    key_modes::drop();
}

void KeyPress::wait() {
    char first = 0;
    if (read_byte(first) && on_terminal_) discard_rest_of_key(first);
}

}  // namespace trelvix::terminal
