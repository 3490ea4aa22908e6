#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// Runs a real program as a person or a wrapper would: through pipes, or on a pseudo-terminal
// that is its controlling terminal.
namespace child {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct ExitStatus {
    bool exited = false;
    int code = -1;   // when exited
    int signal = 0;  // when killed

    static ExitStatus with_code(int code) { return {true, code, 0}; }
    static ExitStatus killed_by(int signal) { return {false, -1, signal}; }
    bool operator==(const ExitStatus &other) const {
        return exited == other.exited && code == other.code && signal == other.signal;
    }
};
std::ostream &operator<<(std::ostream &out, const ExitStatus &status);

// Waits for the child, killing it once the timeout has passed.
ExitStatus wait_for_exit(pid_t pid, Clock::duration timeout);

struct Line {
    std::string text;         // without its line end
    Clock::duration arrival;  // since the child was started
};

struct PipedRun {
    std::string out;
    std::string err;
    std::vector<Line> lines;  // of standard output
    ExitStatus status;
};

enum class InputEnd { closed, kept_open };
enum class Output { read, closed };

// Runs argv with its standard streams on pipes, in a session of its own and so without a
// controlling terminal; input is written as the child reads it, then closed or kept open until
// the child has ended. A closed output has no reader from the start.
PipedRun run_piped(const std::vector<std::string> &argv, std::string_view input,
                   InputEnd end = InputEnd::closed, Output output = Output::read,
                   Clock::duration timeout = 90s);

class PtySession {
  public:
    // Starts argv on a new pseudo-terminal, its controlling terminal; standard output goes to
    // the terminal too unless stdout_to_pipe asks for a pipe.
    explicit PtySession(const std::vector<std::string> &argv, bool stdout_to_pipe = false);
    ~PtySession();
    PtySession(const PtySession &) = delete;
    PtySession &operator=(const PtySession &) = delete;

    void type(std::string_view keys);
    // Reads terminal output until it holds `text`; false at the timeout.
    bool read_until(std::string_view text, Clock::duration timeout = 60s);
    // Everything the terminal has shown so far.
    const std::string &screen() const { return screen_; }
    // Everything written to the piped standard output, once the child has closed it.
    std::string piped_stdout();
    bool running();
    void send_signal(int signal);
    ExitStatus wait_for_exit(Clock::duration timeout = 60s);

    // The terminal's modes before the child started, and as they stand now.
    const termios &initial_modes() const { return initial_modes_; }
    termios modes() const;
    int unread_input() const;

  private:
    void read_available(Clock::duration timeout);

    pid_t pid_ = -1;
    int master_ = -1;
    int slave_ = -1;
    int stdout_pipe_ = -1;
    termios initial_modes_{};
    std::string screen_;
    bool reaped_ = false;
};

// Compares the parts of two terminal modes that a program can change.
bool same_modes(const termios &a, const termios &b);

}  // namespace child
