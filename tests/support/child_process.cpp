/*
 * Starts a program by fork and exec and watches it from the parent, either over three pipes with
 * one poll loop or on a pseudo-terminal that a test can type into. Both routes prepare descriptors
 * and arguments before the fork, and the child rewires its standard streams and then becomes the
 * program. Ends meet in one timed wait, which turns the raw wait status into an ExitStatus and
 * kills a child that overstays. A terminal session gathers output only while one of its methods is
 * reading, and remembers whether its child has been reaped.
 */
#include "child_process.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <thread>

namespace child {
namespace {

// Reads errno, so call it straight after the call that failed.
void fail(const char *what) {
    throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

// The pointers borrow from argv, whose strings must stay alive and unchanged until the exec. The
// closing null is how execv finds the end.
std::vector<char *> c_argv(const std::vector<std::string> &argv) {
    std::vector<char *> pointers;
    for (const auto &arg : argv) pointers.push_back(const_cast<char *>(arg.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

// In the forked child: SIGPIPE as a shell would start it (an ignored signal stays ignored across
// exec), no core files from the signals the tests send, then the program.
[[noreturn]] void exec_child(std::vector<char *> &argv) {
    std::signal(SIGPIPE, SIG_DFL);
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    execv(argv[0], argv.data());
    // Reached only if execv failed. _exit skips the exit handlers and stdio buffers copied from
    // the test process, which would otherwise run or be flushed twice.
    _exit(127);
}

void pipe_or_fail(int fds[2]) {
    if (pipe(fds) != 0) fail("pipe");
}

ExitStatus decode(int raw) {
    if (WIFEXITED(raw)) return ExitStatus::with_code(WEXITSTATUS(raw));
    // waitpid is called without WUNTRACED, so a child that has not exited was killed by a signal.
    return ExitStatus::killed_by(WTERMSIG(raw));
}

// Waits for the child, doing `meanwhile` between looks, and kills it once the timeout has passed.
ExitStatus reap(pid_t pid, Clock::duration timeout, const std::function<void()> &meanwhile) {
    const auto deadline = Clock::now() + timeout;
    int raw = 0;
    // Zero means the child is still running. The look comes before the deadline check, so a child
    // that has already ended keeps its own status even with a timeout of zero or less.
    while (waitpid(pid, &raw, WNOHANG) == 0) {
        if (Clock::now() >= deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &raw, 0);
            break;
        }
        meanwhile();
    }
    return decode(raw);
}

// Appends what is readable on fd within the timeout; false once it is at its end.
bool read_some(int fd, std::string &into, int timeout_ms) {
    pollfd p{fd, POLLIN, 0};
    // A quiet wait counts as "not at the end", so callers may simply try again.
    if (poll(&p, 1, timeout_ms) <= 0) return true;
    char buffer[4096];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) return got < 0 && errno == EINTR;
    into.append(buffer, static_cast<size_t>(got));
    return true;
}

}  // namespace

std::ostream &operator<<(std::ostream &out, const ExitStatus &status) {
    if (status.exited) return out << "exit " << status.code;
    return out << "killed by signal " << status.signal << " (" << strsignal(status.signal) << ")";
}

ExitStatus wait_for_exit(pid_t pid, Clock::duration timeout) {
    return reap(pid, timeout, [] { std::this_thread::sleep_for(5ms); });
}

PipedRun run_piped(const std::vector<std::string> &argv, std::string_view input, InputEnd end,
                   Output output, Clock::duration timeout) {
    std::signal(SIGPIPE, SIG_IGN);  // the child may end before it has read all of its input
    int in[2], out[2], err[2];
    pipe_or_fail(in);
    pipe_or_fail(out);
    pipe_or_fail(err);
    if (output == Output::closed) {  // before the fork, so that no write can ever find a reader
        close(out[0]);
        out[0] = -1;
    }
    auto args = c_argv(argv);
    // Taken before the fork, so line arrivals include the time to start the program.
    const auto started = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) fail("fork");
    if (pid == 0) {
        setsid();
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        // The child must drop its own copy of in[1], or its standard input would never come to an
        // end.
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
            if (fd >= 0) close(fd);
        exec_child(args);
    }
    // Likewise the parent's copies of the write ends: while they were open, the reads below would
    // never see the end of output.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    // A blocking write larger than the room in the pipe could stall here while the child stalls on
    // output nobody is reading.
    fcntl(in[1], F_SETFL, O_NONBLOCK);

    PipedRun run;
    std::string partial;
    int to_child = in[1];
    bool out_open = out[0] >= 0, err_open = true;
    const auto deadline = started + timeout;
    while ((out_open || err_open) && Clock::now() < deadline) {
        if (to_child >= 0 && input.empty() && end == InputEnd::closed) {
            close(to_child);
            to_child = -1;
        }
        // poll skips negative descriptors and leaves their revents zero, so each stream keeps its
        // index after it has closed.
        pollfd fds[3] = {{out_open ? out[0] : -1, POLLIN, 0},
                         {err_open ? err[0] : -1, POLLIN, 0},
                         {to_child >= 0 && !input.empty() ? to_child : -1, POLLOUT, 0}};
        if (poll(fds, 3, 100) < 0 && errno != EINTR) fail("poll");
        const auto now = Clock::now();
        char buffer[4096];
        // Any event leads to a read, since a hang-up may come without POLLIN; the read then
        // returns 0 and closes the stream.
        if (fds[0].revents) {
            const ssize_t got = read(out[0], buffer, sizeof buffer);
            if (got <= 0) out_open = false;
            for (ssize_t i = 0; i < got; ++i) {
                run.out += buffer[i];
                // From "ab\ncd", lines gets "ab" while "cd" waits in partial; if no line end
                // follows, it shows up only in out.
                if (buffer[i] == '\n') {
                    run.lines.push_back({partial, now - started});
                    partial.clear();
                } else {
                    partial += buffer[i];
                }
            }
        }
        if (fds[1].revents) {
            const ssize_t got = read(err[0], buffer, sizeof buffer);
            if (got <= 0) err_open = false;
            if (got > 0) run.err.append(buffer, static_cast<size_t>(got));
        }
        if (fds[2].revents) {
            const ssize_t sent = write(to_child, input.data(), input.size());
            if (sent > 0) input.remove_prefix(static_cast<size_t>(sent));
            if (sent < 0 && errno != EAGAIN) input = {};  // the child has closed its input
        }
    }
    if (out_open || err_open) ADD_FAILURE() << argv[0] << ": output still open after the timeout";
    // The wait gets what is left of the one timeout: output that ends after 30s of 90s leaves 60s
    // to exit.
    run.status = child::wait_for_exit(pid, deadline - Clock::now());
    for (int fd : {to_child, out[0], err[0]})
        if (fd >= 0) close(fd);
    return run;
}

PtySession::PtySession(const std::vector<std::string> &argv, bool stdout_to_pipe) {
    // O_NOCTTY keeps the test process from taking the terminal as its own, as it can control only
    // one session.
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) fail("posix_openpt");
    const std::string slave_name = ptsname(master_);
    // Held open here too, to read the terminal's modes and input queue from its own side.
    slave_ = open(slave_name.c_str(), O_RDWR | O_NOCTTY);
    if (slave_ < 0) fail("open pty slave");
    // Before the fork, so the child cannot have changed them yet.
    initial_modes_ = modes();
    int out[2] = {-1, -1};
    if (stdout_to_pipe) pipe_or_fail(out);

    auto args = c_argv(argv);
    pid_ = fork();
    if (pid_ < 0) fail("fork");
    if (pid_ == 0) {
        // Only a session leader without a controlling terminal can acquire one, so this precedes
        // the open.
        setsid();
        const int terminal = open(slave_name.c_str(), O_RDWR);  // becomes the controlling tty
        ioctl(terminal, TIOCSCTTY, 0);
        dup2(terminal, STDIN_FILENO);
        dup2(stdout_to_pipe ? out[1] : terminal, STDOUT_FILENO);
        dup2(terminal, STDERR_FILENO);
        for (int fd : {terminal, master_, slave_, out[0], out[1]})
            if (fd > STDERR_FILENO) close(fd);
        exec_child(args);
    }
    if (stdout_to_pipe) {
        close(out[1]);
        stdout_pipe_ = out[0];
    }
}

PtySession::~PtySession() {
    // Once reaped, the pid may belong to another process and must not be signalled.
    if (!reaped_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    for (int fd : {master_, slave_, stdout_pipe_})
        if (fd >= 0) close(fd);
}

void PtySession::type(std::string_view keys) {
    if (write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) fail("type");
}

void PtySession::read_available(Clock::duration timeout) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(timeout).count();
    read_some(master_, screen_, static_cast<int>(ms));
}

// Searches everything gathered so far, so text shown before the call matches at once.
bool PtySession::read_until(std::string_view text, Clock::duration timeout) {
    const auto deadline = Clock::now() + timeout;
    while (screen_.find(text) == std::string::npos) {
        if (Clock::now() >= deadline) return false;
        read_available(50ms);
    }
    return true;
}

std::string PtySession::piped_stdout() {
    std::string out;
    while (read_some(stdout_pipe_, out, 1000)) {
    }
    return out;
}

bool PtySession::running() {
    if (reaped_) return false;
    siginfo_t info{};
    // WNOWAIT leaves an ended child to be reaped later, so wait_for_exit still gets its status.
    return waitid(P_PID, pid_, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

void PtySession::send_signal(int signal) { kill(pid_, signal); }

ExitStatus PtySession::wait_for_exit(Clock::duration timeout) {
    // Reading while waiting keeps the terminal's buffer from filling up and blocking the child's
    // writes.
    const ExitStatus status = reap(pid_, timeout, [this] { read_available(10ms); });
    reaped_ = true;
    while (true) {  // the rest of what it wrote before it ended
        const auto before = screen_.size();
        read_available(20ms);
        if (screen_.size() == before) break;
    }
    return status;
}

termios PtySession::modes() const {
    termios modes{};
    tcgetattr(slave_, &modes);
    return modes;
}

int PtySession::unread_input() const {
    int pending = 0;
    ioctl(slave_, FIONREAD, &pending);
    return pending;
}

bool same_modes(const termios &a, const termios &b) {
    // Field by field, as a memcmp of the whole struct would also compare any padding.
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

}  // namespace child
