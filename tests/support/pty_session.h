// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "descriptor.h"
#include "output_lines.h"
#include "process.h"

// Runs a real program as a person at a terminal would: on a new pseudo-terminal, as a job of a
// job-control shell that leads the terminal's session.
namespace child {

struct TerminalOptions {
    bool stdout_to_pipe = false;  // standard output to a pipe rather than the terminal
    bool stderr_to_pipe = false;  // and standard error with it
    std::string term = "xterm-256color";
    // More "NAME=value" or "NAME", as in Command; whatever multiplexer runs the tests, the
    // program's terminal is a plain one.
    std::vector<std::string> environment;
    std::vector<int> ignored_signals;
    unsigned short columns = 80;
    bool in_background = false;            // started with `&`
    bool stop_background_output = false;   // as after `stty tostop`
    bool nonblocking_input = false;        // as another process on the terminal may leave it
    uid_t user = static_cast<uid_t>(-1);   // the program run as another user and group, as
    gid_t group = static_cast<gid_t>(-1);  // after su, on a terminal it may not open by name
    int descriptors_left_open_below = 0;   // as in Command
    bool on_one_processor = false;         // as in Command
    // As in job_shell::Setup.
    bool without_controlling_terminal = false;
};

class PtySession {
  public:
    explicit PtySession(const std::vector<std::string> &argv, const TerminalOptions &options = {});
    ~PtySession();
    PtySession(const PtySession &) = delete;
    PtySession &operator=(const PtySession &) = delete;

    void type(std::string_view keys);
    // Types `keys` as fast as the terminal takes them, as a terminal pastes; returns what it had
    // not taken by the time the program ended.
    std::string paste(std::string_view keys);
    // Reads terminal output until it holds `text`, or until `shown` holds for it; false at the
    // timeout.
    bool read_until(std::string_view text, Clock::duration timeout = 60s);
    bool read_until(const std::function<bool(const std::string &screen)> &shown,
                    Clock::duration timeout);
    // Everything the terminal has shown so far, and the same as lines, each with the moment its
    // line end arrived.
    const std::string &screen() const { return screen_.text(); }
    std::vector<Line> lines() const { return screen_.lines(); }
    // When the byte at `offset` of the screen arrived, and how long ago the program started,
    // both counted from its start.
    Clock::duration arrival_of(size_t offset) const { return screen_.arrival_of(offset); }
    Clock::duration elapsed() const { return Clock::now() - started_; }
    // Everything written to the piped standard output, once the child has closed it.
    std::string piped_stdout();

    bool running();
    void send_signal(int signal);
    ExitStatus wait_for_exit(Clock::duration timeout = 60s);
    // Job control: true once the program has stopped and the shell has the terminal again, with
    // what the program wrote before it stopped read.
    bool wait_until_stopped(Clock::duration timeout = 10s);
    void continue_in_foreground();  // fg
    void continue_in_background();  // bg
    // fg of a job continued in the background: bash gives it the terminal and no SIGCONT.
    void bring_to_foreground();

    // The terminal's modes before the child started, and as they stand now.
    const termios &initial_modes() const { return initial_modes_; }
    termios modes() const;
    // Changes them from outside the job, as a shell's line editor does while the job is stopped
    // or in the background.
    void set_modes(const termios &modes);
    // Waits until canonical mode is off, as it is while a key is awaited; false at the timeout.
    bool wait_for_single_key_modes(Clock::duration timeout = 10s);
    // The input no one has read, read with canonical mode off so that a partial line counts.
    std::string unread_input();
    // The processes still running, beside the job shell, whose controlling terminal this is,
    // read from Linux's /proc; none where there is no /proc to read them from (macOS).
    std::optional<std::vector<pid_t>> others_on_terminal() const;

  private:
    std::string open_terminal(unsigned short columns);  // returns the slave's name
    void start_job_shell(const std::string &terminal, const std::vector<std::string> &argv,
                         const TerminalOptions &options);
    void read_available(Clock::duration timeout);
    void read_the_rest();
    void read_reports(Clock::duration timeout);

    enum class State { running, stopped, ended };
    pid_t shell_ = -1;
    pid_t program_ = -1;
    Descriptor master_;
    Descriptor slave_;
    Descriptor stdout_pipe_;
    Descriptor commands_;
    Descriptor reports_;
    State state_ = State::running;
    int raw_status_ = 0;
    std::string report_bytes_;
    termios initial_modes_{};
    ArrivingOutput screen_;
    Clock::time_point started_;
};

// Compares the parts of two terminal modes that a program can change.
bool same_modes(const termios &a, const termios &b);

// A new pseudo-terminal, both sides closed on exec and neither anyone's controlling terminal;
// throws with what failed.
struct PseudoTerminal {
    Descriptor master;
    Descriptor slave;
    std::string slave_name;
};
PseudoTerminal open_pseudo_terminal();

}  // namespace child
