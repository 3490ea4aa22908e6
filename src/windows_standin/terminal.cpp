// SPDX-License-Identifier: MIT
#include "terminal.h"

#include <fcntl.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>

#include "key_bytes.h"
#include "signal_guard.h"

namespace terminal {
namespace {

// xterm's title stack keeps the user's title while ours is shown.
constexpr std::string_view push_title = "\033[22;0t";
constexpr std::string_view pop_title = "\033[23;0t";

// How long the rest of a key may take to arrive, byte by byte: a slow link splits a key.
constexpr auto key_byte_patience = std::chrono::milliseconds(500);
constexpr size_t longest_key = 32;

// Shared with the signal handlers. Changed only with the signals held, so a handler never sees
// it half done; hence plain data and sig_atomic_t flags.
int tty_fd = -1;
std::string title_sequence;
volatile std::sig_atomic_t title_wanted = 0;
volatile std::sig_atomic_t title_shown = 0;
termios found_modes{};
volatile std::sig_atomic_t single_key_wanted = 0;
volatile std::sig_atomic_t modes_changed = 0;

// From here down to end(), what the signal handlers run: only async-signal-safe calls, and
// none that can block.

// The descriptor does not block: on an output stopped with Ctrl-S, what cannot go now is dropped.
void write_now(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(tty_fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
}

void show_title() {
    if (!title_wanted || title_shown) return;
    write_now(push_title);
    write_now(title_sequence);
    title_shown = 1;
}

void hide_title() {
    if (!title_shown) return;
    write_now(pop_title);
    title_shown = 0;
}

// Set again even when ours are on, since a shell may have reset them while the process was
// stopped; the modes to put back are read afresh only when ours are off. Typed-ahead input is
// discarded only as the pause begins: coming back from a stop, which takes the modes twice
// (once from each handler), a key already pressed for the pause must not be lost.
void take_single_key_modes(bool discard_typed_ahead) {
    if (!modes_changed && ::tcgetattr(STDIN_FILENO, &found_modes) != 0) return;
    termios single_key = found_modes;
    single_key.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    single_key.c_cc[VMIN] = 1;
    single_key.c_cc[VTIME] = 0;
    // Only a key pressed from now on counts. TCSAFLUSH would also wait for the output to drain.
    if (discard_typed_ahead) ::tcflush(STDIN_FILENO, TCIFLUSH);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &single_key);
    modes_changed = 1;
}

void put_modes_back() {
    if (!modes_changed) return;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &found_modes);
    modes_changed = 0;
}

bool in_foreground() { return ::tcgetpgrp(tty_fd >= 0 ? tty_fd : STDIN_FILENO) == ::getpgrp(); }

}  // namespace

void release() {
    put_modes_back();
    hide_title();
}

void resume() {
    if (!in_foreground()) return;
    if (single_key_wanted) take_single_key_modes(false);
    show_title();
}

void end() {
    single_key_wanted = 0;
    title_wanted = 0;
    release();
}

// The rest runs in the script alone.
namespace {

void end_at_exit() {
    signal_guard::Held held;
    end();
}

void guard_every_way_out() {
    static bool guarded = false;
    if (guarded) return;
    guarded = true;
    std::atexit(end_at_exit);
    signal_guard::install();
}

bool is_dumb() {
    const char *term = std::getenv("TERM");
    return term != nullptr && std::string_view(term) == "dumb";
}

bool open_controlling_terminal() {
    if (tty_fd >= 0) return true;
    int fd = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    // Kept clear of the standard descriptors, so a closed one is not filled by the terminal.
    if (fd >= 0 && fd <= STDERR_FILENO) {
        const int high = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        ::close(fd);
        fd = high;
    }
    tty_fd = fd;
    return tty_fd >= 0;
}

// A control byte in the text would end the title sequence early and reach the terminal raw.
std::string printable(std::string_view text) {
    std::string kept;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) kept += c;
    }
    return kept;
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
    ::tcflush(STDIN_FILENO, TCIFLUSH);  // and whatever else was typed with it
}

}  // namespace

bool set_title(std::string_view text) {
    if (is_dumb()) return false;
    signal_guard::Held held;
    if (!open_controlling_terminal()) return false;
    guard_every_way_out();
    title_sequence = "\033]0;" + printable(text) + "\a";
    title_wanted = 1;
    if (title_shown) {
        write_now(title_sequence);  // a new title over ours, with the user's still kept
    } else {
        show_title();
    }
    return true;
}

KeyPress::KeyPress() {
    if (!::isatty(STDIN_FILENO)) return;
    signal_guard::Held held;
    on_terminal_ = true;
    guard_every_way_out();
    single_key_wanted = 1;
    take_single_key_modes(true);
}

KeyPress::~KeyPress() {
    signal_guard::Held held;
    single_key_wanted = 0;
    put_modes_back();
}

void KeyPress::wait() {
    char first = 0;
    if (read_byte(first) && on_terminal_) discard_rest_of_key(first);
}

}  // namespace terminal
