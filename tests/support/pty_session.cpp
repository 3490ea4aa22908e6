// SPDX-License-Identifier: MIT
#include "pty_session.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

#include "job_shell.h"

namespace child {

// Runs a program on a pseudo-terminal, with a forked job shell between it and the test. The
// constructor opens the terminal, forks the shell and waits up to 10 seconds for the report that
// carries the program's pid. After that, read_available collects the screen and read_reports
// updates state_ from the shell's records; the waits for a stop or an end alternate the two, since
// a program blocked on a full terminal would never get there. Signals go straight to the program,
// while job-control requests go to the shell as single bytes.
PtySession::PtySession(const std::vector<std::string> &argv, const TerminalOptions &options) {
    std::signal(SIGPIPE, SIG_IGN);  // a command to a shell that has gone fails, and says so
    const std::string terminal = open_terminal(options.columns);
    if (options.stop_background_output) {
        termios tostop = modes();
        // With TOSTOP set, a background job that writes to the terminal is stopped by SIGTTOU.
        tostop.c_lflag |= TOSTOP;
        set_modes(tostop);
    }
    // Read after TOSTOP is set and before the program starts, so these are the modes the program
    // finds.
    initial_modes_ = modes();
    started_ = Clock::now();
    start_job_shell(terminal, argv, options);
    const auto deadline = Clock::now() + 10s;
    while (program_ <= 0 && Clock::now() < deadline) read_reports(100ms);
    if (program_ <= 0) {
        // The destructor does not run when a constructor throws, so the shell is ended and reaped
        // here.
        commands_.reset();
        waitpid(shell_, nullptr, 0);
        throw std::runtime_error("the job shell did not start the program");
    }
}

PseudoTerminal open_pseudo_terminal() {
    PseudoTerminal terminal;
    // O_NOCTTY keeps the terminal from becoming this process's own; the job shell claims it after
    // its setsid.
    terminal.master.reset(posix_openpt(O_RDWR | O_NOCTTY));
    const int master = terminal.master.get();
    // The slave can be opened only after grantpt and unlockpt have succeeded.
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) fail("posix_openpt");
    fcntl(master, F_SETFD, FD_CLOEXEC);
    terminal.slave_name = ptsname(master);
    terminal.slave.reset(open(terminal.slave_name.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (terminal.slave.get() < 0) fail("open pty slave");
    return terminal;
}

std::string PtySession::open_terminal(unsigned short columns) {
    PseudoTerminal terminal = open_pseudo_terminal();
    const winsize size{24, columns, 0, 0};
    ioctl(terminal.master.get(), TIOCSWINSZ, &size);
    master_ = std::move(terminal.master);
    // Held open here too, to read the terminal's modes and input from its own side.
    slave_ = std::move(terminal.slave);
    return terminal.slave_name;
}

void PtySession::start_job_shell(const std::string &terminal, const std::vector<std::string> &argv,
                                 const TerminalOptions &options) {
    // Without a pipe for standard output these stay -1: the loops below skip them, and the shell
    // takes -1 to mean the terminal.
    int out[2] = {-1, -1}, commands[2], reports[2];
    if (options.stdout_to_pipe) pipe_or_fail(out);
    pipe_or_fail(commands);
    pipe_or_fail(reports);
    Command command{argv,
                    {"TERM=" + options.term, "STY", "TMUX"},
                    options.ignored_signals,
                    options.user,
                    options.group,
                    options.descriptors_left_open_below,
                    options.on_one_processor};
    // Changes are applied in order and a later one replaces an earlier one, so a TERM among the
    // options wins over the one above.
    command.environment.insert(command.environment.end(), options.environment.begin(),
                               options.environment.end());

    shell_ = fork();
    if (shell_ < 0) fail("fork");
    if (shell_ == 0) {
        // If the shell kept its copy of commands[1], it would never see the command pipe close and
        // so never end.
        for (int fd : {master_.get(), slave_.get(), out[0], commands[1], reports[0]})
            if (fd >= 0) close(fd);
        job_shell::run({terminal, out[1], options.stderr_to_pipe, commands[0], reports[1],
                        options.in_background, options.nonblocking_input,
                        options.without_controlling_terminal},
                       command);
    }
    // With reports[1] still open here, the shell's death would not show as the end of the report
    // pipe; with out[1] open, piped_stdout would never finish.
    for (int fd : {out[1], commands[0], reports[1]})
        if (fd >= 0) close(fd);
    stdout_pipe_.reset(out[0]);
    commands_.reset(commands[1]);
    reports_.reset(reports[0]);
}

PtySession::~PtySession() {
    // Needs a real pid, since kill takes zero and negative numbers as groups or as every process
    // it may signal.
    if (state_ != State::ended && program_ > 0) kill(program_, SIGKILL);
    commands_.reset();  // the shell ends with it
    // Only after the command pipe is closed: the shell stays in its loop until then, even when the
    // program has long ended.
    waitpid(shell_, nullptr, 0);
}

void PtySession::read_reports(Clock::duration timeout) {
    // The shell outlives the program until its command pipe closes, so an end of the reports
    // before an `ended` record means that the shell itself failed, for instance because it could
    // not start the program.
    if (!read_some(reports_.get(), report_bytes_, timeout) && state_ != State::ended)
        throw std::runtime_error("the job shell ended before the program did");
    // A read may bring several records or part of one. With records of 8 bytes, 20 bytes give two
    // reports and leave 4 for the next call.
    while (report_bytes_.size() >= sizeof(job_shell::Report)) {
        job_shell::Report report{};
        std::memcpy(&report, report_bytes_.data(), sizeof report);
        report_bytes_.erase(0, sizeof report);
        switch (report.kind) {
            case job_shell::Report::started:
                program_ = report.value;
                break;
            case job_shell::Report::stopped:
                state_ = State::stopped;
                break;
            case job_shell::Report::ended:
                state_ = State::ended;
                raw_status_ = report.value;
                break;
        }
    }
}

// A partial write counts as a failure here; paste is the one that copes with a full terminal.
void PtySession::type(std::string_view keys) {
    if (write(master_.get(), keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
        fail("type");
}

std::string PtySession::paste(std::string_view keys) {
    const int flags = fcntl(master_.get(), F_GETFL);
    // A blocking write to a full terminal could hang while the program itself waits for its output
    // to be read.
    fcntl(master_.get(), F_SETFL, flags | O_NONBLOCK);
    while (!keys.empty()) {
        const ssize_t written = write(master_.get(), keys.data(), keys.size());
        if (written > 0) {
            keys.remove_prefix(static_cast<size_t>(written));
        } else if (errno != EAGAIN) {
            fail("paste");
        } else if (running()) {
            read_available(1ms);  // the terminal is full: what it shows meanwhile is kept
        } else {
            // The program has ended and will read no more, so the unwritten rest goes back to the
            // caller; an empty result means that all was taken.
            break;
        }
    }
    fcntl(master_.get(), F_SETFL, flags);
    return std::string(keys);
}

void PtySession::read_available(Clock::duration timeout) {
    std::string more;
    read_some(master_.get(), more, timeout);
    // After a timeout `more` is empty, and append ignores it.
    screen_.append(more, elapsed());
}

bool PtySession::read_until(std::string_view text, Clock::duration timeout) {
    return read_until(
        [text](const std::string &screen) { return screen.find(text) != std::string::npos; },
        timeout);
}

bool PtySession::read_until(const std::function<bool(const std::string &screen)> &shown,
                            Clock::duration timeout) {
    const auto deadline = Clock::now() + timeout;
    // Checked before the deadline, so text already on the screen succeeds even with a zero
    // timeout. The whole screen so far is looked at, including what was shown before this call.
    while (!shown(screen_.text())) {
        if (Clock::now() >= deadline) return false;
        read_available(50ms);
    }
    return true;
}

std::string PtySession::piped_stdout() {
    std::string out;
    // A quiet second does not end this, as read_some returns true on a timeout; it ends when every
    // writer has closed the pipe.
    while (read_some(stdout_pipe_.get(), out, 1s)) {
    }
    return out;
}

bool PtySession::running() {
    // Takes only the reports already there. A stopped program still counts as running.
    read_reports(0s);
    return state_ != State::ended;
}

void PtySession::send_signal(int signal) { kill(program_, signal); }

ExitStatus PtySession::wait_for_exit(Clock::duration timeout) {
    const auto deadline = Clock::now() + timeout;
    bool killed = false;
    while (state_ != State::ended) {
        // The kill is sent once, and the loop goes on: only the shell, as the parent, can reap the
        // program, so the status comes with its report.
        if (!killed && Clock::now() >= deadline) {
            kill(program_, SIGKILL);
            killed = true;
        }
        read_available(5ms);
        read_reports(5ms);
    }
    read_the_rest();
    return ExitStatus::from_wait(raw_status_);
}

// What the program wrote before it stopped or ended may come after the shell's report of it.
void PtySession::read_the_rest() {
    while (true) {
        const auto before = screen_.text().size();
        read_available(20ms);
        // read_available does not tell a timeout from an end, so an unchanged length after 20 ms
        // is the sign that nothing more is coming.
        if (screen_.text().size() == before) break;
    }
}

bool PtySession::wait_until_stopped(Clock::duration timeout) {
    const auto deadline = Clock::now() + timeout;
    // A program that ends also leaves this loop, and the answer is then false.
    while (state_ == State::running && Clock::now() < deadline) {
        read_available(5ms);
        read_reports(5ms);
    }
    if (state_ != State::stopped) return false;
    read_the_rest();
    return true;
}

void PtySession::continue_in_foreground() {
    // The shell reports stops but not continuations, so the state is reset here. Otherwise the
    // next wait_until_stopped would return at once on the old stop.
    state_ = State::running;
    if (write(commands_.get(), &job_shell::continue_in_foreground, 1) != 1) fail("fg");
}

void PtySession::continue_in_background() {
    state_ = State::running;
    if (write(commands_.get(), &job_shell::continue_in_background, 1) != 1) fail("bg");
}

// Leaves state_ alone, since this command sends no SIGCONT and a stopped job stays stopped.
void PtySession::bring_to_foreground() {
    if (write(commands_.get(), &job_shell::bring_to_foreground, 1) != 1) fail("fg");
}

termios PtySession::modes() const {
    termios modes{};
    tcgetattr(slave_.get(), &modes);
    return modes;
}

void PtySession::set_modes(const termios &modes) {
    if (tcsetattr(slave_.get(), TCSANOW, &modes) != 0) fail("tcsetattr");
}

bool PtySession::wait_for_single_key_modes(Clock::duration timeout) {
    const auto deadline = Clock::now() + timeout;
    // While ICANON is set the terminal hands over whole lines, so its clearing shows that the
    // program now reads key by key. Output is drained meanwhile, lest the program block on it
    // first.
    while (modes().c_lflag & ICANON) {
        if (Clock::now() >= deadline) return false;
        read_available(10ms);
    }
    return true;
}

std::string PtySession::unread_input() {
    const termios as_found = modes();
    termios raw = as_found;
    // With ICANON set, a line not yet ended could not be read. VMIN and VTIME at 0 make read
    // return 0 at once when nothing is left, which ends the loop. What is read here is gone for
    // the program.
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    tcsetattr(slave_.get(), TCSANOW, &raw);
    std::string left;
    char buffer[256];
    ssize_t got = 0;
    while ((got = read(slave_.get(), buffer, sizeof buffer)) > 0)
        left.append(buffer, static_cast<size_t>(got));
    tcsetattr(slave_.get(), TCSANOW, &as_found);
    return left;
}

std::optional<std::vector<pid_t>> PtySession::others_on_terminal() const {
    struct stat terminal {};
    fstat(slave_.get(), &terminal);
    std::vector<pid_t> others;
    DIR *processes = opendir("/proc");
    // No /proc, as on macOS, gives nullopt, which differs from an empty list: nobody else found.
    if (!processes) return std::nullopt;
    while (const dirent *entry = readdir(processes)) {
        // atoi gives 0 for names such as "self", which are skipped.
        const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (pid <= 0 || pid == shell_) continue;
        std::ifstream stat_file("/proc/" + std::string(entry->d_name) + "/stat");
        std::string line;
        // The name may itself hold spaces and parentheses, hence the cut after the last ")": "12
        // (a) b) S 1" leaves "S 1". If the process has gone meanwhile, the line is empty, the
        // fields fail to parse, and it is passed over.
        std::getline(stat_file, line);
        // After "pid (name)": state, parent, group, session, then the terminal's device.
        std::istringstream fields(line.substr(line.rfind(')') + 1));
        std::string state;
        long parent = 0, group = 0, session = 0, device = -1;
        // A process that has ended but is not yet reaped still names its terminal, and holds
        // none of it: Wine's, adopted by a PID 1 that reaps nothing, as in a job container.
        if (fields >> state >> parent >> group >> session >> device &&
            static_cast<dev_t>(device) == terminal.st_rdev && state != "Z" && state != "X")
            others.push_back(pid);
    }
    closedir(processes);
    return others;
}

// Compared field by field, because padding in the struct could differ between equal modes.
bool same_modes(const termios &a, const termios &b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

}  // namespace child
