// SPDX-License-Identifier: MIT
#include "title_stack.h"

#include <fcntl.h>
#include <sys/select.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "foreground.h"
#include "title_support.h"
#include "utf8.h"

namespace trelvix::title_stack {

Stack process_stack{::write};

namespace {

// How long a stopped or full terminal is left before it is tried again. A wait on the descriptor
// itself, with select(), could not take one numbered past FD_SETSIZE, which a launcher that
// leaks descriptors gives the program; and this wait only runs while the user holds Ctrl-S.
constexpr long retry_nanoseconds = 10 * 1000 * 1000;

// With `mask` meanwhile, if given, so that a signal it lets through ends the pause early.
void pause_before_retry(const sigset_t *mask) {
    const timespec retry{0, retry_nanoseconds};
    ::pselect(0, nullptr, nullptr, nullptr, &retry, mask);
}

timespec now() {
    timespec time{};
    ::clock_gettime(CLOCK_MONOTONIC, &time);
    return time;
}

long long milliseconds_between(const timespec &from, const timespec &to) {
    return (to.tv_sec - from.tv_sec) * 1000LL + (to.tv_nsec - from.tv_nsec) / 1000000;
}

// Opens the controlling terminal for the process's stack, once; false when there is none.
bool open_terminal(const signal_guard::Held &held) {
    if (process_stack.terminal() >= 0) return true;
    int fd = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    // Kept clear of the standard descriptors, so a closed one is not filled by the terminal.
    if (fd >= 0 && fd <= STDERR_FILENO) {
        const int high = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        ::close(fd);
        fd = high;
    }
    process_stack.use_terminal(held, fd);
    return fd >= 0;
}

}  // namespace

// A control byte in the text would end the title sequence early and reach the terminal raw.
bool Stack::want(const signal_guard::Held &, std::string_view text) {
    if (push_and_title_size_ != 0) return false;
    size_t size = 0;
    const auto append = [this, &size](std::string_view bytes) {
        std::memcpy(push_and_title_ + size, bytes.data(), bytes.size());
        size += bytes.size();
    };
    append(push_title);
    append(title_start);
    const size_t text_start = size;
    bool cut = false;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) continue;
        cut = size == text_start + longest_title;
        if (cut) break;
        push_and_title_[size++] = c;
    }
    if (cut)
        size = text_start + utf8::whole_characters({push_and_title_ + text_start, longest_title});
    append(title_end);
    push_and_title_size_ = size;
    wanted_ = true;
    return true;
}

// False where the terminal takes no more now: the rest waits for the next call.
bool Stack::send_outgoing() {
    const std::string_view sequence = outgoing_ == Sequence::pop
                                          ? pop_title
                                          : std::string_view(push_and_title_, push_and_title_size_);
    while (outgoing_sent_ < sequence.size()) {
        const ssize_t written =
            write_(fd_, sequence.data() + outgoing_sent_, sequence.size() - outgoing_sent_);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
        if (written <= 0) {
            terminal_gone_ = true;
            return true;
        }
        outgoing_sent_ += static_cast<size_t>(written);
        // Once the push is out, a pop is owed, whatever becomes of the title after it.
        if (outgoing_ == Sequence::push_and_title && outgoing_sent_ >= push_title.size())
            users_title_pushed_ = true;
    }
    if (outgoing_ == Sequence::pop) users_title_pushed_ = false;
    outgoing_ = Sequence::none;
    return true;
}

bool Stack::step(const signal_guard::Held &, Goal goal) {
    while (fd_ >= 0 && !terminal_gone_ && in_foreground(fd_)) {
        if (outgoing_ != Sequence::none) {
            if (!send_outgoing()) return false;
            continue;
        }
        const bool show = goal == Goal::ours && wanted_;
        if (show == users_title_pushed_) break;
        outgoing_sent_ = 0;
        outgoing_ = show ? Sequence::push_and_title : Sequence::pop;
    }
    return true;
}

bool set(std::string_view text) {
    if (!can_restore_title()) return false;
    {
        signal_guard::Held held;
        if (!open_terminal(held) || !process_stack.want(held, text)) return false;
    }
    reach(process_stack, Goal::ours);
    return true;
}

void reach(Stack &stack, Goal goal) {
    while (true) {
        {
            signal_guard::Held held;
            if (stack.step(held, goal)) return;
        }
        // Signals come through here: a handler may change what is wanted, or what has gone.
        pause_before_retry(nullptr);
    }
}

void reach_within(const signal_guard::Held &held, Stack &stack, Goal goal, int patience_ms,
                  const sigset_t *wait_mask) {
    const timespec started = now();
    while (!stack.step(held, goal)) {
        if (patience_ms >= 0 && milliseconds_between(started, now()) >= patience_ms) return;
        pause_before_retry(wait_mask);
    }
}

}  // namespace trelvix::title_stack
