// SPDX-License-Identifier: MIT
#include "terminal.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/select.h>
#include <unistd.h>

#include <cerrno>

#include "system_call.h"

namespace trelvix::terminal {

Terminal process_terminal{::write, "/dev/tty"};

namespace {

using monotonic::Milliseconds;

// Raised by the instruction that faults: blocked, such a signal is undefined behaviour.
constexpr int fault_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS};

// Whether this process may read or change the terminal open on `fd` now. A terminal that is not
// this process's controlling one has no job control for it, and is always the program's.
bool in_foreground(int fd) {
    const pid_t foreground = ::tcgetpgrp(fd);
    if (foreground < 0) return errno == ENOTTY;
    return foreground == ::getpgrp();
}

// A wait on the descriptor itself, with select(), could not take one numbered past FD_SETSIZE,
// which a launcher that leaks descriptors gives the program; and this wait only runs while the
// user holds Ctrl-S. A signal that `mask` lets through ends it early.
void pause_before_retry(const sigset_t *mask) {
    const timespec retry{0, 10 * 1000 * 1000};
    ::pselect(0, nullptr, nullptr, nullptr, &retry, mask);
}

// Kept clear of the standard descriptors, so that a closed one is not filled by the terminal.
int open_past_standard_descriptors(const char *path) {
    int fd = ::open(path, O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0 && fd <= STDERR_FILENO) {
        const int high = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        ::close(fd);
        fd = high;
    }
    return fd;
}

}  // namespace

sigset_t held_signals() {
    sigset_t signals;
    sigfillset(&signals);
    for (int fault : fault_signals) sigdelset(&signals, fault);
    return signals;
}

// What guards the records from the handlers: a handler never runs while one is held.
class Terminal::Held {
  public:
    Held() {
        const sigset_t held = held_signals();
        pthread_sigmask(SIG_BLOCK, &held, &before_);
    }
    ~Held() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    Held(const Held &) = delete;
    Held &operator=(const Held &) = delete;
    const sigset_t &before() const { return before_; }

  private:
    sigset_t before_{};
};

void Terminal::want_no_echo() {
    Held held;
    modes_.wanted = Modes::no_echo;
}

void Terminal::want_single_key() {
    Held held;
    modes_.wanted = Modes::single_key;
    settle_modes(held, Goal::wanted, true);
}

void Terminal::stop_wanting_single_key() {
    Held held;
    modes_.wanted = Modes::as_found;
    settle_modes(held, Goal::wanted);
}

void Terminal::discard_typed_input() {
    Held held;
    if (in_foreground(STDIN_FILENO)) ::tcflush(STDIN_FILENO, TCIFLUSH);
}

bool Terminal::want_title(std::string_view text) {
    Held held;
    if (title_.size != 0) return false;
    if (title_.fd < 0) title_.fd = open_past_standard_descriptors(controlling_terminal_);
    if (title_.fd < 0) return false;
    title_.size = title::push_and_show(text, title_.push_and_show);
    title_.wanted = true;
    return true;
}

void Terminal::want_nothing() {
    Held held;
    modes_.wanted = Modes::as_found;
    title_.wanted = false;
}

bool Terminal::take(Milliseconds patience, const sigset_t *mask) {
    return reach(Goal::wanted, patience, mask);
}

bool Terminal::give_back(Milliseconds patience, const sigset_t *mask) {
    return reach(Goal::found, patience, mask);
}

bool Terminal::reach(Goal goal, Milliseconds patience, const sigset_t *mask) {
    Held held;
    settle_modes(held, goal);
    const Milliseconds started = monotonic::now();
    while (!step_title(held, goal)) {
        if (monotonic::now() - started >= patience) return false;
        pause_before_retry(mask ? mask : &held.before());
    }
    return true;
}

// A change is recorded once it is made.
void Terminal::settle_modes(const Held &, Goal goal, bool discard_typed_ahead) {
    const Modes modes = goal == Goal::wanted ? modes_.wanted.load() : Modes::as_found;
    if ((modes == Modes::as_found && !modes_.applied) || !in_foreground(STDIN_FILENO)) return;
    if (modes == Modes::as_found) {
        if (::tcsetattr(STDIN_FILENO, TCSANOW, &modes_.found) == 0) modes_.applied = false;
        return;
    }
    termios found = modes_.found;
    if (!modes_.applied && ::tcgetattr(STDIN_FILENO, &found) != 0) return;
    termios ours = found;
    ours.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
    if (modes == Modes::single_key) {
        ours.c_lflag &= ~static_cast<tcflag_t>(ICANON);
        ours.c_cc[VMIN] = 1;
        ours.c_cc[VTIME] = 0;
    }
    // TCSAFLUSH would also wait for the output to drain.
    if (discard_typed_ahead) ::tcflush(STDIN_FILENO, TCIFLUSH);
    // Set again even when ours are on, since a shell may have changed them while the job was
    // stopped.
    if (::tcsetattr(STDIN_FILENO, TCSANOW, &ours) != 0) return;
    modes_.found = found;
    modes_.applied = true;
}

// False while the terminal takes no more now: the rest waits for the next step.
bool Terminal::step_title(const Held &held, Goal goal) {
    while (title_.fd >= 0 && !title_.gone && in_foreground(title_.fd)) {
        if (title_.outgoing != Sequence::none) {
            if (!send_outgoing(held)) return false;
            continue;
        }
        const bool show = goal == Goal::wanted && title_.wanted;
        if (show == title_.applied) break;
        title_.sent = 0;
        title_.outgoing = show ? Sequence::push_and_show : Sequence::pop;
    }
    return true;
}

bool Terminal::send_outgoing(const Held &) {
    const std::string_view sequence = title_.outgoing == Sequence::pop
                                          ? title::pop
                                          : std::string_view(title_.push_and_show, title_.size);
    while (title_.sent < sequence.size()) {
        const ssize_t written = system_call::restarting([this, sequence] {
            return write_(title_.fd, sequence.data() + title_.sent, sequence.size() - title_.sent);
        });
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
        if (written <= 0) {
            title_.gone = true;
            return true;
        }
        title_.sent += static_cast<size_t>(written);
        // Once the push is out, a pop is owed, whatever becomes of the title after it.
        if (title_.outgoing == Sequence::push_and_show && title_.sent >= title::push.size())
            title_.applied = true;
    }
    if (title_.outgoing == Sequence::pop) title_.applied = false;
    title_.outgoing = Sequence::none;
    return true;
}

}  // namespace trelvix::terminal
