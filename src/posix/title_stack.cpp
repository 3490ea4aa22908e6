// SPDX-License-Identifier: MIT
#include "title_stack.h"

#include <fcntl.h>
#include <sys/select.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "foreground.h"
#include "signal_guard.h"

namespace trelvix::title_stack {
namespace {

constexpr std::string_view push_title = "\033[22;0t";
constexpr std::string_view pop_title = "\033[23;0t";
constexpr std::string_view title_start = "\033]0;";
constexpr std::string_view title_end = "\a";
constexpr size_t longest_title = 256;  // bytes of text, which no window shows whole anyway
constexpr size_t longest_title_sequence = title_start.size() + longest_title + title_end.size();

static_assert(std::atomic<int>::is_always_lock_free, "the signal handlers read these");
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handlers read these");
static_assert(std::atomic<size_t>::is_always_lock_free, "the signal handlers read these");

// Shared with the signal handlers, and changed only with the signals held, so that a handler
// never sees a change half done.
std::atomic<int> tty_fd{-1};
std::atomic<bool> terminal_gone{false};  // a write failed for good (a hangup)

char wanted_sequence[longest_title_sequence];
std::atomic<size_t> wanted_size{0};
std::atomic<bool> wanted{false};
std::atomic<int> wanted_version{0};  // which title the terminal is to show

std::atomic<bool> user_title_pushed{false};  // our push went out whole, and no pop since
std::atomic<bool> wanted_title_shown{false};

// The sequence on its way out, with how much of it has gone: it must go out whole before any
// other, or the terminal would take what follows for the rest of it.
enum Sequence : int { none, push_and_title, title, pop };
char outgoing[push_title.size() + longest_title_sequence];
std::atomic<size_t> outgoing_size{0};
std::atomic<size_t> outgoing_sent{0};
std::atomic<int> outgoing_sequence{none};
std::atomic<int> outgoing_version{0};

void start_sending(Sequence sequence) {
    size_t size = 0;
    const auto append = [&size](const char *bytes, size_t count) {
        std::memcpy(outgoing + size, bytes, count);
        size += count;
    };
    if (sequence == push_and_title) append(push_title.data(), push_title.size());
    if (sequence == pop) append(pop_title.data(), pop_title.size());
    if (sequence != pop) append(wanted_sequence, wanted_size);
    outgoing_size = size;
    outgoing_sent = 0;
    outgoing_version = wanted_version.load();
    outgoing_sequence = sequence;
}

void sent_whole(int sequence) {
    if (sequence == pop) {
        user_title_pushed = false;
        wanted_title_shown = false;
    } else {
        // A title wanted while this one was on its way still has to be shown.
        wanted_title_shown = outgoing_version == wanted_version;
    }
    outgoing_sequence = none;
}

enum class Progress { done, blocked };

// The descriptor does not block: what the terminal cannot take now waits for the next call.
Progress send_outgoing() {
    while (outgoing_sent < outgoing_size) {
        const ssize_t written =
            ::write(tty_fd, outgoing + outgoing_sent, outgoing_size - outgoing_sent);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Progress::blocked;
        if (written <= 0) {
            terminal_gone = true;
            return Progress::done;
        }
        outgoing_sent += static_cast<size_t>(written);
        if (outgoing_sequence == push_and_title && outgoing_sent >= push_title.size())
            user_title_pushed = true;
    }
    sent_whole(outgoing_sequence);
    return Progress::done;
}

// One step towards the goal, as far as the terminal takes it without waiting.
Progress step(Goal goal) {
    while (tty_fd >= 0 && !terminal_gone && in_foreground(tty_fd)) {
        if (outgoing_sequence != none) {
            if (send_outgoing() == Progress::blocked) return Progress::blocked;
            continue;
        }
        const bool show = goal == Goal::shown && wanted;
        if (show && !user_title_pushed) {
            start_sending(push_and_title);
        } else if (show && !wanted_title_shown) {
            start_sending(title);  // a new title over ours, with the user's still kept
        } else if (!show && user_title_pushed) {
            start_sending(pop);
        } else {
            break;
        }
    }
    return Progress::done;
}

timespec now() {
    timespec time{};
    ::clock_gettime(CLOCK_MONOTONIC, &time);
    return time;
}

long long milliseconds_between(const timespec &from, const timespec &to) {
    return (to.tv_sec - from.tv_sec) * 1000LL + (to.tv_nsec - from.tv_nsec) / 1000000;
}

// select() rather than poll(), which macOS does not support on terminals. False when the
// terminal cannot be waited for at all; a signal ends the wait early.
bool wait_until_writable(long long patience_ms) {
    fd_set writable;
    FD_ZERO(&writable);
    FD_SET(tty_fd, &writable);
    timeval timeout{static_cast<time_t>(patience_ms / 1000),
                    static_cast<suseconds_t>(patience_ms % 1000 * 1000)};
    const int ready =
        ::select(tty_fd + 1, nullptr, &writable, nullptr, patience_ms < 0 ? nullptr : &timeout);
    return ready >= 0 || errno == EINTR;
}

// How many of `size` bytes of UTF-8 end with a whole character: a last one cut short is dropped.
size_t whole_characters(const char *text, size_t size) {
    size_t lead = size;
    while (lead > 0 && (static_cast<unsigned char>(text[lead - 1]) & 0xc0) == 0x80) --lead;
    if (lead == 0) return size;  // no lead byte at all: nothing to tell apart
    const auto first = static_cast<unsigned char>(text[lead - 1]);
    const size_t length = first >= 0xf0 ? 4 : first >= 0xe0 ? 3 : first >= 0xc0 ? 2 : 1;
    return size - (lead - 1) >= length ? size : lead - 1;
}

// A control byte in the text would end the title sequence early and reach the terminal raw. A
// text cut short is cut where a character starts, so that no UTF-8 sequence is left half.
void set_wanted_sequence(std::string_view text) {
    constexpr size_t text_start = title_start.size();
    std::memcpy(wanted_sequence, title_start.data(), text_start);
    size_t size = text_start;
    bool cut = false;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) continue;
        cut = size == text_start + longest_title;
        if (cut) break;
        wanted_sequence[size++] = c;
    }
    if (cut) size = text_start + whole_characters(wanted_sequence + text_start, size - text_start);
    std::memcpy(wanted_sequence + size, title_end.data(), title_end.size());
    wanted_size = size + title_end.size();
}

}  // namespace

bool open_terminal() {
    if (tty_fd >= 0) return true;
    int fd = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    // Kept clear of the standard descriptors, so a closed one is not filled by the terminal.
    if (fd >= 0 && fd <= STDERR_FILENO) {
        const int high = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        ::close(fd);
        fd = high;
    }
    tty_fd = fd;
    return fd >= 0;
}

void want(std::string_view text) {
    set_wanted_sequence(text);
    ++wanted_version;
    wanted = true;
    wanted_title_shown = false;
}

void drop() { wanted = false; }

void reach(Goal goal) {
    while (true) {
        {
            signal_guard::Held held;
            if (step(goal) == Progress::done) return;
        }
        // Signals come through here: a handler may change what is wanted, or what has gone.
        if (!wait_until_writable(-1)) return;
    }
}

void reach_within(Goal goal, int patience_ms) {
    const timespec started = now();
    while (step(goal) == Progress::blocked) {
        const long long left = patience_ms - milliseconds_between(started, now());
        if (left <= 0 || !wait_until_writable(left)) return;
    }
}

}  // namespace trelvix::title_stack
