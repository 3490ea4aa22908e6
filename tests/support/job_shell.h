// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "process.h"

// What a job-control shell does for one job, run in a forked child of the test: it leads the
// session of the terminal, starts the program in a process group of its own, in the foreground
// or with `&`, takes the terminal back when the program stops or ends, and reports both to the
// test.
namespace job_shell {

// What the shell reports, one record at a time, on its report pipe.
struct Report {
    enum Kind : char { started, stopped, ended } kind;
    int value;  // the program's pid, its stop signal, or its raw wait status
};

// What the test asks of it, one byte at a time, on its command pipe; closing the pipe ends the
// shell, and the program with it if it is still there.
constexpr char continue_in_foreground = 'f';  // fg
constexpr char continue_in_background = 'b';  // bg
// fg of a job that runs in the background: the terminal alone, without SIGCONT, as bash does.
constexpr char bring_to_foreground = 'g';

struct Setup {
    std::string terminal;     // the pseudo-terminal's slave
    int stdout_fd = -1;       // or -1 for the terminal
    bool stderr_too = false;  // standard error to stdout_fd as well
    int commands = -1;
    int reports = -1;
    bool in_background = false;  // started with `&`
    // O_NONBLOCK on the terminal's open file description, which the program shares, as any
    // process on the terminal can leave it.
    bool nonblocking_input = false;
    // The program in a session of its own, as after setsid(1): the terminal is then only its
    // descriptors, and not its controlling terminal.
    bool without_controlling_terminal = false;
};

[[noreturn]] void run(const Setup &setup, const child::Command &command);

}  // namespace job_shell
