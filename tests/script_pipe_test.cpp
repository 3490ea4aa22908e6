// SPDX-License-Identifier: MIT
// The program as a wrapper or a log sees it: its standard streams on pipes, no terminal. The same
// cases run against the Windows build under Wine, where the platform is the real thing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "count_pacing.h"
#include "descriptor.h"
#include "piped_run.h"
#include "pty_session.h"
#include "script_texts.h"

namespace {

using namespace std::chrono_literals;
using child::ExitStatus;

#ifdef TRELVIX_UNDER_WINE
// Wine's own command interpreter prints its prompt and no line end after the key.
const std::string pause_output = "Press any key to continue... ";
std::string as_written(const std::string &text) { return texts::with_crlf(text); }
#else
const std::string pause_output = texts::pause_output;
std::string as_written(const std::string &text) { return text; }
#endif

// The words that start the program, its launcher first ('|' between words), then the program.
std::vector<std::string> program_command(const char *program) {
    std::vector<std::string> words;
    std::string launcher = TRELVIX_LAUNCHER;
    for (size_t end; !launcher.empty(); launcher.erase(0, end + 1)) {
        end = std::min(launcher.find('|'), launcher.size());
        words.push_back(launcher.substr(0, end));
    }
    words.push_back(program);
    return words;
}

struct Answer {
    const char *name;
    std::string input;
    std::vector<std::string> arguments;
};
void PrintTo(const Answer &answer, std::ostream *out) { *out << answer.name; }

std::vector<std::string> command(const Answer &answer, const char *program = TRELVIX_PATH) {
    std::vector<std::string> argv = program_command(program);
    argv.insert(argv.end(), answer.arguments.begin(), answer.arguments.end());
    return argv;
}

std::string name_of(const testing::TestParamInfo<Answer> &info) { return info.param.name; }

class Refusal : public testing::TestWithParam<Answer> {};

TEST_P(Refusal, EndsAfterThePromptWithNothingMore) {
    const auto run = child::run_piped(command(GetParam()), GetParam().input);
    EXPECT_EQ(run.out, as_written(texts::intro));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, ExitStatus::with_code(0));
}

INSTANTIATE_TEST_SUITE_P(Answers, Refusal,
                         testing::Values(Answer{"LowerN", "n\n", {}}, Answer{"UpperN", "N\n", {}},
                                         Answer{"Letter", "x\n", {}}, Answer{"Digit", "1\n", {}},
                                         Answer{"Nao", "nao\n", {}}, Answer{"NoInput", "", {}},
                                         Answer{"OnlyBlankLines", "\n\n   \t\r\n\n", {}},
                                         Answer{"BlanksThenN", " \t\r\n  n\n", {}},
                                         Answer{"Nul", std::string("\0S\n", 3), {}},
                                         Answer{"Binary", "\x80\xff\x01s\n", {}},
                                         Answer{
                                             "LongLine", std::string(100 * 1024, 'n') + "\n", {}},
                                         Answer{"ArgumentsIgnored", "n\n", {"S", "--help", "-y"}}),
                         name_of);

TEST(ClosedOutput, WritesFailQuietlyAndTheStatusStaysZero) {
    const auto run = child::run_piped(command({"", "n\n", {}}), "n\n",
                                      {child::InputEnd::closed, child::Output::closed});
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, ExitStatus::with_code(0)) << "no death by SIGPIPE";
}

// The answer is there from the start, and the count is due once the prompt has come.
void expect_paced(const std::vector<child::Line> &lines) {
    const auto prompt = std::find_if(lines.begin(), lines.end(), [](const child::Line &line) {
        return line.text.rfind("Quando estiver pronto", 0) == 0;
    });
    ASSERT_NE(prompt, lines.end());
    pacing::expect_paced(lines, child::Clock::duration::zero(), prompt->arrival);
}

const Answer sim_after_blank_lines{
    "SimAfterBlankLinesWithArguments", "\n  \t\n sim\n", {"n", "--version"}};
#ifdef TRELVIX_UNDER_WINE
// "S" alone is the piped check that the MSVC job makes, Windows.PipedRunWritesTheExpectedBytes.
const Answer paced_answer = sim_after_blank_lines;
#else
const Answer paced_answer{"UpperS", "S\n", {}};
#endif

// A plain case, not a parameterised one, so that CTest starts it among the first: it takes the
// whole twenty seconds.
TEST(Consent, CountsBothPhasesOneLineASecondThenPauses) {
    child::PipedOptions options;
    options.on_one_processor = true;
    const auto run = child::run_piped(command(paced_answer), paced_answer.input, options);
    EXPECT_EQ(run.out, as_written(texts::intro + texts::after_consent(pause_output)));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, ExitStatus::with_code(0));
    expect_paced(run.lines);
}

#ifndef TRELVIX_UNDER_WINE
// The answer's other forms need only reach the end: the same script on the test build's faster
// clock. An answer with no line end after it (`printf S | trelvix`) is an answer all the same.
class ConsentingAnswerOnAFastClock : public testing::TestWithParam<Answer> {};

TEST_P(ConsentingAnswerOnAFastClock, CountsBothPhasesThenPauses) {
    const auto run =
        child::run_piped(command(GetParam(), TRELVIX_FAST_CLOCK_PATH), GetParam().input);
    EXPECT_EQ(run.out, texts::intro + texts::after_consent(pause_output));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, ExitStatus::with_code(0));
}

INSTANTIATE_TEST_SUITE_P(Answers, ConsentingAnswerOnAFastClock,
                         testing::Values(sim_after_blank_lines, Answer{"SWithoutLineEnd", "S", {}}),
                         name_of);

// NTP or `date -s` may step the system's clock back during the count, which must go on as before:
// libfaketime steps it back a day, three seconds in, for the program alone.
TEST(ConsentWithTheSystemClockSteppedBack, CountsBothPhasesOneLineASecond) {
    if (std::string(LIBFAKETIME).empty()) GTEST_SKIP() << "libfaketime is not installed";
    child::PipedOptions options;
    options.on_one_processor = true;
    options.environment = {"LD_PRELOAD=" LIBFAKETIME, "FAKETIME=-1d",
                           "FAKETIME_START_AFTER_SECONDS=3", "FAKETIME_DONT_FAKE_MONOTONIC=1",
                           "ASAN_OPTIONS=verify_asan_link_order=0"};
    const auto run = child::run_piped(command(paced_answer), paced_answer.input, options);
    EXPECT_EQ(run.out, texts::intro + texts::after_consent(pause_output));
    EXPECT_EQ(run.status, ExitStatus::with_code(0));
    expect_paced(run.lines);
}

// The answer's read takes all the input there is, as the Windows runtime's buffered read does:
// what came with the answer is not there for the pause, which waits for more.
TEST(ConsentOnAFastClock, WhatCameWithTheAnswerDoesNotEndThePause) {
    child::PipedOptions options;
    options.end = child::InputEnd::kept_open;
    options.timeout = 12s;
    const Answer with_more{"SThenMore", "S\nx", {}};
    const auto run =
        child::run_piped(command(with_more, TRELVIX_FAST_CLOCK_PATH), with_more.input, options);
    // Cut off then, the run's input closes as it is killed, so its status may be either.
    EXPECT_EQ(run.out, texts::intro + texts::after_consent(texts::pause_prompt))
        << "the pause must still wait, its line not ended";
}

// Short of memory, as under a low limit on its address space, the program still shows the prompt
// and ends as a refusal, never aborting: nothing it does before it touches the terminal allocates
// or throws, but standard output's stream, without which the C runtime's stdout stays. Tried from
// the lowest limit at which it starts at all, where there is no room for its heap, through the
// next megabyte.
TEST(ShortOfMemory, StillShowsThePromptAndEndsAsARefusal) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer needs more address space than any limit tried here";
#endif
    const auto run_within = [](rlim_t kib) {
        child::PipedOptions options;
        options.address_space_limit = kib * 1024;
        return child::run_piped(command({"", "", {}}), "", options);
    };
    // Below that, the dynamic loader cannot map the libraries, or the kernel the program.
    const auto starts = [](const child::PipedRun &run) {
        return !run.out.empty() || run.status != ExitStatus::with_code(127);
    };
    rlim_t not_started = 1024, started = 64 * 1024;
    ASSERT_FALSE(starts(run_within(not_started)));
    ASSERT_TRUE(starts(run_within(started)));
    while (started - not_started > 4) {
        const rlim_t middle = (not_started + started) / 2;
        (starts(run_within(middle)) ? started : not_started) = middle;
    }
    for (rlim_t kib = started; kib < started + 1024; kib += 8) {
        const auto run = run_within(kib);
        EXPECT_EQ(run.out, texts::intro) << kib << " KiB";
        EXPECT_EQ(run.err, "") << kib << " KiB";
        EXPECT_EQ(run.status, ExitStatus::with_code(0)) << kib << " KiB";
    }
}

// A parent may hand the program a pipe it left non-blocking, and be slow to read it: what is
// written while the pipe is full waits for room, as it would on a pipe that blocks, and the
// program waits idle meanwhile, without spinning on the descriptor.
TEST(OutputOnAFullPipeLeftNotBlocking, LosesNothingAndWaitsIdle) {
    int out[2], in[2], err[2];
    child::pipe_or_fail(out);
    child::pipe_or_fail(in);
    child::pipe_or_fail(err);
    child::Descriptor output(out[0]), program_output(out[1]), errors(err[0]);
    fcntl(program_output.get(), F_SETFL, O_NONBLOCK);
    std::string filler;
    const std::string page(4096, '.');
    for (ssize_t written; (written = write(program_output.get(), page.data(), page.size())) > 0;)
        filler.append(page, 0, static_cast<size_t>(written));
    ASSERT_EQ(write(in[1], "s\n", 2), 2);
    close(in[1]);
    const pid_t pid =
        child::start({{TRELVIX_FAST_CLOCK_PATH}, {}, {}}, {in[0], program_output.get(), err[1]},
                     child::Group::own_session);
    close(in[0]);
    close(err[1]);
    program_output.reset();
    std::this_thread::sleep_for(2s);

    std::string read;
    while (child::read_some(output.get(), read, 10s)) {
    }
    std::string errors_read;
    while (child::read_some(errors.get(), errors_read, 10s)) {
    }
    rusage usage{};
    EXPECT_EQ(child::wait_for_exit(pid, 60s, &usage), ExitStatus::with_code(0));
    EXPECT_EQ(read, filler + texts::intro + texts::after_consent(pause_output));
    EXPECT_EQ(errors_read, "");
    const double cpu_seconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                               (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    EXPECT_LT(cpu_seconds, 1.0) << "busy while the pipe was full";
}

// A parent that reads the program from a pseudo-terminal, as script(1) does, may hand it the
// master side as its output, and read what it writes from the slave. Opened by its name, a master
// would be a new terminal that nobody reads.
TEST(OutputOnAPseudoTerminalsMasterSide, ReachesTheSlave) {
    const child::PseudoTerminal terminal = child::open_pseudo_terminal();
    const child::Descriptor &master = terminal.master, &slave = terminal.slave;
    termios as_written{};
    tcgetattr(slave.get(), &as_written);
    as_written.c_iflag = 0;
    as_written.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    ASSERT_EQ(tcsetattr(slave.get(), TCSANOW, &as_written), 0);

    const child::Descriptor nothing(open("/dev/null", O_RDWR | O_CLOEXEC));
    const pid_t pid =
        child::start({{TRELVIX_PATH}, {}, {}}, {nothing.get(), master.get(), nothing.get()},
                     child::Group::own_session);
    EXPECT_EQ(child::wait_for_exit(pid, 10s), ExitStatus::with_code(0));
    std::string read;
    const auto deadline = child::Clock::now() + 5s;
    while (read.size() < texts::intro.size() && child::Clock::now() < deadline)
        child::read_some(slave.get(), read, 100ms);
    EXPECT_EQ(read, texts::intro);
}
#endif

}  // namespace
