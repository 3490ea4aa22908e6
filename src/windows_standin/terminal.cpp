#include "terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

namespace terminal {
namespace {

// xterm's title stack keeps the user's title while ours is shown.
constexpr std::string_view push_title = "\033[22;0t";
constexpr std::string_view pop_title = "\033[23;0t";

constexpr int guarded_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Read by the signal handler, hence plain data and sig_atomic_t flags.
int title_fd = -1;
volatile std::sig_atomic_t title_pushed = 0;
termios saved_modes{};
volatile std::sig_atomic_t modes_changed = 0;

void write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
}

// Only async-signal-safe calls from here on down to the handler.
void restore_modes() {
    if (modes_changed) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_modes);
        modes_changed = 0;
    }
}

void restore_title() {
    if (title_pushed) {
        write_all(title_fd, pop_title);
        title_pushed = 0;
    }
}

void restore_all() {
    restore_modes();
    restore_title();
}

// The signal is blocked while the handler runs and SA_RESETHAND has put back its default action,
// so the raised signal ends the process, as it would have, as soon as the handler returns.
void restore_and_reraise(int signal_number) {
    restore_all();
    std::raise(signal_number);
}

void guard_every_way_out() {
    static bool guarded = false;
    if (guarded) return;
    guarded = true;
    std::atexit(restore_all);

    struct sigaction action {};
    action.sa_handler = restore_and_reraise;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal_number : guarded_signals) sigaddset(&action.sa_mask, signal_number);
    for (int signal_number : guarded_signals) {
        struct sigaction previous {};
        sigaction(signal_number, nullptr, &previous);
        // A signal the user's shell chose to ignore (nohup, a background job) stays ignored.
        if (previous.sa_handler != SIG_IGN) sigaction(signal_number, &action, nullptr);
    }
}

int open_controlling_terminal() {
    int fd = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    // Kept clear of the standard descriptors, so a closed one is not filled by the terminal.
    if (fd >= 0 && fd <= STDERR_FILENO) {
        const int high = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        ::close(fd);
        fd = high;
    }
    return fd;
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

void discard_rest_of_key() {
    // A key such as an arrow sends several bytes at once; none of them may reach the shell.
    pollfd input{STDIN_FILENO, POLLIN, 0};
    char bytes[64];
    constexpr int quiet_ms = 30;
    while (::poll(&input, 1, quiet_ms) > 0 && (input.revents & POLLIN) &&
           ::read(STDIN_FILENO, bytes, sizeof bytes) > 0) {
    }
}

}  // namespace

bool set_title(std::string_view text) {
    if (title_fd < 0) title_fd = open_controlling_terminal();
    if (title_fd < 0) return false;
    guard_every_way_out();

    std::string sequence;
    if (!title_pushed) sequence += push_title;
    sequence += "\033]0;" + printable(text) + "\a";
    title_pushed = 1;
    write_all(title_fd, sequence);
    return true;
}

KeyPress::KeyPress() {
    if (!::isatty(STDIN_FILENO) || ::tcgetattr(STDIN_FILENO, &saved_modes) != 0) return;
    on_terminal_ = true;
    guard_every_way_out();

    termios single_key = saved_modes;
    single_key.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    single_key.c_cc[VMIN] = 1;
    single_key.c_cc[VTIME] = 0;
    modes_changed = 1;
    // TCSAFLUSH drops what was typed during the count, so only a key pressed now counts.
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &single_key);
}

KeyPress::~KeyPress() { restore_modes(); }

void KeyPress::wait() {
    char byte = 0;
    ssize_t got = 0;
    do {
        got = ::read(STDIN_FILENO, &byte, 1);
    } while (got < 0 && errno == EINTR);
    if (got > 0 && on_terminal_) discard_rest_of_key();
}

}  // namespace terminal
