// SPDX-License-Identifier: MIT
#include "title_stack.h"

#include <fcntl.h>
#include <sys/select.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "foreground.h"
#include "key_bytes.h"

namespace trelvix::title_stack {
namespace {

// How many of `size` bytes of UTF-8 end with a whole character: a last one cut short is dropped.
// The text holds no control byte, so key_bytes reads its characters as UTF-8 alone.
size_t whole_characters(const char *text, size_t size) {
    size_t start = size;
    while (start > 0 && (static_cast<unsigned char>(text[start - 1]) & 0xc0) == 0x80) --start;
    if (start == 0) return size;  // no lead byte at all: nothing to tell apart
    --start;
    return key_bytes::is_complete({text + start, size - start}) ? size : start;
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
// terminal cannot be waited for at all; a signal let through ends the wait early.
bool wait_until_writable(int fd, long long patience_ms, const sigset_t *wait_mask) {
    fd_set writable;
    FD_ZERO(&writable);
    FD_SET(fd, &writable);
    const timespec timeout{static_cast<time_t>(patience_ms / 1000), patience_ms % 1000 * 1000000};
    const int ready = ::pselect(fd + 1, nullptr, &writable, nullptr,
                                patience_ms < 0 ? nullptr : &timeout, wait_mask);
    return ready >= 0 || errno == EINTR;
}

}  // namespace

// A control byte in the text would end the title sequence early and reach the terminal raw.
void Stack::want(const signal_guard::Held &, std::string_view text) {
    constexpr size_t text_start = title_start.size();
    std::memcpy(wanted_sequence_, title_start.data(), text_start);
    size_t size = text_start;
    bool cut = false;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) continue;
        cut = size == text_start + longest_title;
        if (cut) break;
        wanted_sequence_[size++] = c;
    }
    if (cut) size = text_start + whole_characters(wanted_sequence_ + text_start, size - text_start);
    std::memcpy(wanted_sequence_ + size, title_end.data(), title_end.size());
    wanted_size_ = size + title_end.size();
    ++wanted_version_;
    wanted_ = true;
    wanted_title_shown_ = false;
}

void Stack::start_sending(Sequence sequence) {
    size_t size = 0;
    const auto append = [this, &size](const char *bytes, size_t count) {
        std::memcpy(outgoing_ + size, bytes, count);
        size += count;
    };
    if (sequence == Sequence::push_and_title) append(push_title.data(), push_title.size());
    if (sequence == Sequence::pop) append(pop_title.data(), pop_title.size());
    if (sequence != Sequence::pop) append(wanted_sequence_, wanted_size_);
    outgoing_size_ = size;
    outgoing_sent_ = 0;
    outgoing_version_ = wanted_version_.load();
    outgoing_sequence_ = sequence;
}

void Stack::sent_whole() {
    if (outgoing_sequence_ == Sequence::pop) {
        users_title_pushed_ = false;
        wanted_title_shown_ = false;
    } else {
        // A title wanted while this one was on its way still has to be shown.
        wanted_title_shown_ = outgoing_version_ == wanted_version_;
    }
    outgoing_sequence_ = Sequence::none;
}

// False where the terminal takes no more now: the rest waits for the next call.
bool Stack::send_outgoing() {
    while (outgoing_sent_ < outgoing_size_) {
        const ssize_t written =
            write_(fd_, outgoing_ + outgoing_sent_, outgoing_size_ - outgoing_sent_);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
        if (written <= 0) {
            terminal_gone_ = true;
            return true;
        }
        outgoing_sent_ += static_cast<size_t>(written);
        // Once the push is out, a pop is owed, whatever becomes of the title after it.
        if (outgoing_sequence_ == Sequence::push_and_title && outgoing_sent_ >= push_title.size())
            users_title_pushed_ = true;
    }
    sent_whole();
    return true;
}

bool Stack::step(const signal_guard::Held &, Goal goal) {
    while (fd_ >= 0 && !terminal_gone_ && in_foreground(fd_)) {
        if (outgoing_sequence_ != Sequence::none) {
            if (!send_outgoing()) return false;
            continue;
        }
        const bool show = goal == Goal::ours && wanted_;
        if (show && !users_title_pushed_) {
            start_sending(Sequence::push_and_title);
        } else if (show && !wanted_title_shown_) {
            start_sending(Sequence::title);  // a new title over ours, with the user's still kept
        } else if (!show && users_title_pushed_) {
            start_sending(Sequence::pop);
        } else {
            break;
        }
    }
    return true;
}

Stack &of_process() {
    static Stack stack(::write);
    return stack;
}

bool open_terminal(const signal_guard::Held &held) {
    Stack &stack = of_process();
    if (stack.terminal() >= 0) return true;
    int fd = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    // Kept clear of the standard descriptors, so a closed one is not filled by the terminal.
    if (fd >= 0 && fd <= STDERR_FILENO) {
        const int high = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        ::close(fd);
        fd = high;
    }
    stack.use_terminal(held, fd);
    return fd >= 0;
}

void reach(Stack &stack, Goal goal) {
    while (true) {
        {
            signal_guard::Held held;
            if (stack.step(held, goal)) return;
        }
        // Signals come through here: a handler may change what is wanted, or what has gone.
        if (!wait_until_writable(stack.terminal(), -1, nullptr)) return;
    }
}

void reach_within(const signal_guard::Held &held, Stack &stack, Goal goal, int patience_ms,
                  const sigset_t *wait_mask) {
    const timespec started = now();
    while (!stack.step(held, goal)) {
        long long left = -1;
        if (patience_ms >= 0) {
            left = patience_ms - milliseconds_between(started, now());
            if (left <= 0) return;
        }
        if (!wait_until_writable(stack.terminal(), left, wait_mask)) return;
    }
}

}  // namespace trelvix::title_stack
