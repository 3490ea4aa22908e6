// SPDX-License-Identifier: MIT
// The stand-in for the Windows command interpreter, driven as a separate process.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <thread>
#include <vector>

#include "descriptor.h"
#include "piped_run.h"
#include "pty_session.h"
#include "runtime.h"
#include "script_texts.h"
#include "whole_keys.h"

namespace {

using namespace std::chrono_literals;
using child::ExitStatus;

const std::string driver = COMMAND_DRIVER_PATH;

child::TerminalOptions stdout_on_a_pipe() {
    child::TerminalOptions options;
    options.stdout_to_pipe = true;
    return options;
}

TEST(CommandInterpreter, AnythingButTitleOrPauseFailsAndDoesNothing) {
    const auto run = child::run_piped(
        {driver, "", "TITLE", "title lower case", "PAUSE ", "pause", "ECHO oi", "TITLEX"}, "");
    EXPECT_EQ(run.err, "1\n1\n1\n1\n1\n1\n1\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.status, ExitStatus::with_code(0));
}

TEST(CommandInterpreter, TitleGoesToTheTerminalAndNotToStandardOutput) {
    child::PtySession session({driver, "TITLE Trelvix - by Xelto - trelvix.example "},
                              stdout_on_a_pipe());
    EXPECT_EQ(session.wait_for_exit(), ExitStatus::with_code(0));
    EXPECT_EQ(session.piped_stdout(), "");
    // Status 0, then the user's title back at exit.
    EXPECT_EQ(session.screen(), texts::title_sequence + "0\r\n" + texts::title_restored);
}

TEST(CommandInterpreter, TitleDropsControlBytesThatWouldReachTheTerminalRaw) {
    child::PtySession session({driver, "TITLE a\033]0;b\ac\x7f"}, stdout_on_a_pipe());
    EXPECT_EQ(session.wait_for_exit(), ExitStatus::with_code(0));
    EXPECT_EQ(session.screen(), "\033[22;0t\033]0;a]0;bc\a0\r\n" + texts::title_restored);
}

// A title is cut at 256 bytes, where a character starts: one that ends at the limit is kept.
TEST(CommandInterpreter, TitleCutAtItsLimitKeepsEveryWholeCharacter) {
    struct Cut {
        std::string text, shown;
    };
    const std::string a253(253, 'a'), a254(254, 'a'), a255(255, 'a');
    const std::string e_acute = "\xc3\xa9", euro = "\xe2\x82\xac";
    for (const Cut &cut : {Cut{a254 + e_acute + "b", a254 + e_acute}, Cut{a255 + e_acute, a255},
                           Cut{a253 + euro + "b", a253 + euro}, Cut{a254 + euro, a254}}) {
        child::PtySession session({driver, "TITLE " + cut.text}, stdout_on_a_pipe());
        EXPECT_EQ(session.wait_for_exit(), ExitStatus::with_code(0));
        EXPECT_EQ(session.screen(),
                  "\033[22;0t\033]0;" + cut.shown + "\a0\r\n" + texts::title_restored)
            << cut.text.size() << " bytes";
    }
}

// As with the C runtime's system(NULL), which asks whether there is an interpreter at all.
TEST(CommandInterpreter, AnswersThatItIsThereWhenGivenNoCommand) {
    EXPECT_NE(trelvix::runtime::system(nullptr), 0);
}

TEST(CommandInterpreter, TitleWithoutAControllingTerminalDoesNothing) {
    const auto run = child::run_piped({driver, "TITLE oi "}, "");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "1\n");
    EXPECT_EQ(run.status, ExitStatus::with_code(0));
}

struct PipedPause {
    const char *input;
    child::InputEnd end;
};
void PrintTo(const PipedPause &pause, std::ostream *out) {
    *out << testing::PrintToString(std::string(pause.input))
         << (pause.end == child::InputEnd::closed ? " then closed" : " kept open");
}

class PauseOffATerminal : public testing::TestWithParam<PipedPause> {};

TEST_P(PauseOffATerminal, EndsOnOneByteOrEndOfInput) {
    const auto run = child::run_piped({driver, "PAUSE"}, GetParam().input,
                                      {GetParam().end, child::Output::read, 20s});
    EXPECT_EQ(run.out, texts::pause_prompt + "\n");
    EXPECT_EQ(run.err, "0\n");
    EXPECT_EQ(run.status, ExitStatus::with_code(0));
}

INSTANTIATE_TEST_SUITE_P(Inputs, PauseOffATerminal,
                         testing::Values(PipedPause{"x", child::InputEnd::kept_open},
                                         PipedPause{"\n", child::InputEnd::kept_open},
                                         PipedPause{"", child::InputEnd::closed}));

// Off a terminal a byte is a key, and nothing is taken with it: two pauses end on two bytes.
TEST(CommandInterpreter, PausesOffATerminalEachEndOnOneByte) {
    const auto run = child::run_piped({driver, "PAUSE", "PAUSE"}, "xy",
                                      {child::InputEnd::kept_open, child::Output::read, 20s});
    EXPECT_EQ(run.out, texts::pause_prompt + "\n" + texts::pause_prompt + "\n");
    EXPECT_EQ(run.err, "0\n0\n");
    EXPECT_EQ(run.status, ExitStatus::with_code(0));
}

// A key as it reaches the terminal: in one write, or in pieces with a pause between them, as
// over a slow link.
struct Key {
    std::string name;
    std::vector<std::string> pieces;
};
void PrintTo(const Key &key, std::ostream *out) { *out << key.name; }

class PauseOnATerminal : public testing::TestWithParam<Key> {};

TEST_P(PauseOnATerminal, WaitsForAKeyAndLeavesNoneOfItsBytesBehind) {
    child::PtySession session({driver, "PAUSE"});
    ASSERT_TRUE(session.read_until(texts::pause_prompt));
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(session.running());
    EXPECT_FALSE(child::same_modes(session.modes(), session.initial_modes()))
        << "canonical mode and echo go off";

    for (const auto &piece : GetParam().pieces) {
        if (&piece != &GetParam().pieces.front()) std::this_thread::sleep_for(150ms);
        session.type(piece);
    }
    EXPECT_EQ(session.wait_for_exit(), ExitStatus::with_code(0));
    EXPECT_TRUE(child::same_modes(session.modes(), session.initial_modes()));
    EXPECT_EQ(session.unread_input(), "") << "these bytes would reach the shell";
    EXPECT_EQ(session.screen(), texts::pause_prompt + "\r\n0\r\n");  // no echo of the key
}

// Every whole key, in one write and split at each of its bytes, as Go's x/term replays its
// reader's input; and a lone Escape, and a key with more typed after it.
std::vector<Key> keys_at_every_split() {
    std::vector<Key> all;
    for (const keys::WholeKey &key : keys::whole) {
        all.push_back({key.name, {key.bytes}});
        for (size_t split = 1; split < key.bytes.size(); ++split) {
            all.push_back({std::string(key.name) + "SplitAt" + std::to_string(split),
                           {key.bytes.substr(0, split), key.bytes.substr(split)}});
        }
    }
    all.push_back({"Escape", {"\033"}});
    all.push_back({"LetterWithTypeAhead", {"xyz\r"}});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Keys, PauseOnATerminal, testing::ValuesIn(keys_at_every_split()),
                         [](const auto &info) { return info.param.name; });

struct Interruption {
    int signal;
    const char *keys;  // typed at the terminal, or empty to send the signal directly
    const char *name;
};
void PrintTo(const Interruption &interruption, std::ostream *out) { *out << interruption.name; }

class PauseInterrupted : public testing::TestWithParam<Interruption> {};

TEST_P(PauseInterrupted, LeavesModesAndTitleAsTheyWereAndEndsByTheSignal) {
    child::PtySession session({driver, "TITLE oi", "PAUSE"});
    ASSERT_TRUE(session.read_until(texts::pause_prompt));
    if (*GetParam().keys != '\0') {
        session.type(GetParam().keys);
    } else {
        session.send_signal(GetParam().signal);
    }
    EXPECT_EQ(session.wait_for_exit(), ExitStatus::killed_by(GetParam().signal));
    EXPECT_TRUE(child::same_modes(session.modes(), session.initial_modes()));
    const std::string &screen = session.screen();
    EXPECT_EQ(screen.substr(screen.size() - texts::title_restored.size()), texts::title_restored);
}

// Every signal whose default action ends the process that a handler can catch, but SIGPIPE,
// which the program ignores.
std::vector<Interruption> ending_signals() {
    std::vector<Interruption> all = {
        {SIGINT, "\x03", "CtrlC"},       {SIGQUIT, "\x1c", "CtrlBackslash"},
        {SIGTERM, "", "Term"},           {SIGHUP, "", "Hangup"},
        {SIGUSR1, "", "User1"},          {SIGALRM, "", "Alarm"},
        {SIGXCPU, "", "CpuTimeLimit"},   {SIGUSR2, "", "User2"},
        {SIGABRT, "", "Abort"},          {SIGXFSZ, "", "FileSizeLimit"},
        {SIGVTALRM, "", "VirtualAlarm"}, {SIGPROF, "", "ProfilingAlarm"},
        {SIGSYS, "", "BadSystemCall"},   {SIGILL, "", "IllegalInstruction"},
        {SIGTRAP, "", "Trap"},
    };
#ifndef __SANITIZE_ADDRESS__  // whose own handlers, set before main, take these
    all.insert(all.end(), {{SIGSEGV, "", "SegmentationFault"},
                           {SIGBUS, "", "BusError"},
                           {SIGFPE, "", "ArithmeticError"}});
#endif
#ifdef __linux__
    all.insert(all.end(), {{SIGSTKFLT, "", "StackFault"},
                           {SIGIO, "", "InputOutputPossible"},
                           {SIGPWR, "", "PowerFailure"},
                           {SIGRTMIN, "", "FirstRealTime"},
                           {SIGRTMAX, "", "LastRealTime"}});
#endif
    return all;
}

INSTANTIATE_TEST_SUITE_P(Signals, PauseInterrupted, testing::ValuesIn(ending_signals()),
                         [](const auto &info) { return std::string(info.param.name); });

const std::string title_oi = "\033[22;0t\033]0;oi\a";

TEST(PauseUnderAShell, EndsOnSigtermWhileStoppedInTheBackgroundAsKillDoesForAStoppedJob) {
    child::PtySession session({driver, "TITLE oi", "PAUSE"});
    ASSERT_TRUE(session.read_until(texts::pause_prompt));
    session.type("\x1a");
    ASSERT_TRUE(session.wait_until_stopped());
    session.send_signal(SIGTERM);
    session.send_signal(SIGCONT);
    EXPECT_EQ(session.wait_for_exit(10s), ExitStatus::killed_by(SIGTERM));
    EXPECT_TRUE(child::same_modes(session.modes(), session.initial_modes()));
    EXPECT_EQ(session.screen(), title_oi + "0\r\n" + texts::pause_prompt + texts::title_restored)
        << "in the background it takes nothing back";
}

// SIGSTOP, which no handler sees, leaves the terminal as the pause has it, and the shell's line
// editor sets its own modes while the job is stopped. `kill %1` then ends it from the background,
// and the line editor must find its own modes, not the ones the pause found: with those it would
// see what is typed echoed twice.
TEST(PauseUnderAShell, EndedWhileStoppedLeavesTheModesTheShellSetMeanwhile) {
    child::PtySession session({driver, "TITLE oi", "PAUSE"});
    ASSERT_TRUE(session.wait_for_single_key_modes());
    session.send_signal(SIGSTOP);
    ASSERT_TRUE(session.wait_until_stopped());
    termios line_editor = session.initial_modes();
    line_editor.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    line_editor.c_iflag &= ~static_cast<tcflag_t>(ICRNL);
    session.set_modes(line_editor);
    session.send_signal(SIGTERM);
    session.send_signal(SIGCONT);
    EXPECT_EQ(session.wait_for_exit(10s), ExitStatus::killed_by(SIGTERM));
    EXPECT_TRUE(child::same_modes(session.modes(), line_editor));
}

// Stopped with Ctrl-S, the terminal takes no output: an ending signal puts the modes back at
// once, and ends the process once the user's title has gone back, after Ctrl-Q; a second one
// ends it at once, with ours left shown. Standard output and error on a pipe leave the title the
// only output to the terminal.
child::TerminalOptions only_the_title_on_the_terminal() {
    child::TerminalOptions piped = stdout_on_a_pipe();
    piped.stderr_to_pipe = true;
    return piped;
}

// A launcher may leave the program so many descriptors open that its terminal's is numbered past
// what select() can wait on; it is waited for all the same.
child::TerminalOptions with_descriptors_left_open_below(int below) {
    child::TerminalOptions options = only_the_title_on_the_terminal();
    options.descriptors_left_open_below = below;
    return options;
}

class SigtermWhileTheOutputIsStopped : public testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(session.wait_for_single_key_modes());
        session.type("\x13");
        std::this_thread::sleep_for(100ms);
        session.send_signal(SIGTERM);
        std::this_thread::sleep_for(300ms);
    }

    child::PtySession session{{driver, "TITLE oi", "PAUSE"},
                              with_descriptors_left_open_below(GetParam())};
};

TEST_P(SigtermWhileTheOutputIsStopped, EndsItOnceTheUsersTitleIsBack) {
    EXPECT_TRUE(session.running()) << "it cannot end before the user's title is back";
    EXPECT_TRUE(child::same_modes(session.modes(), session.initial_modes()));
    session.type("\x11");
    EXPECT_EQ(session.wait_for_exit(10s), ExitStatus::killed_by(SIGTERM));
    EXPECT_EQ(session.screen(), title_oi + texts::title_restored) << "one push, one pop";
}

TEST_P(SigtermWhileTheOutputIsStopped, AndASecondOneEndsItAtOnce) {
    session.send_signal(SIGTERM);
    EXPECT_EQ(session.wait_for_exit(10s), ExitStatus::killed_by(SIGTERM));
    EXPECT_TRUE(child::same_modes(session.modes(), session.initial_modes()));
    session.type("\x11");
    EXPECT_EQ(session.screen(), title_oi) << "the pop could not go out";
}

// So does any other signal that ends it, such as Ctrl-C's.
TEST_P(SigtermWhileTheOutputIsStopped, AndCtrlCEndsItAtOnce) {
    session.type("\x03");
    EXPECT_EQ(session.wait_for_exit(10s), ExitStatus::killed_by(SIGINT));
    EXPECT_TRUE(child::same_modes(session.modes(), session.initial_modes()));
}

INSTANTIATE_TEST_SUITE_P(Descriptors, SigtermWhileTheOutputIsStopped, testing::Values(0, 1100),
                         [](const auto &info) {
                             return std::string(info.param ? "NumberedPastSelectsLimit" : "Few");
                         });

// The pop waits for the output as any write to the terminal would, so that the user's title
// comes back; standard output and error on a pipe leave the pop the only write to the terminal.
TEST(PauseUnderAShell, PutsTheUsersTitleBackOnceCtrlQLetsTheOutputGo) {
    child::PtySession session({driver, "TITLE oi", "PAUSE"}, only_the_title_on_the_terminal());
    ASSERT_TRUE(session.wait_for_single_key_modes());
    session.type("\x13");
    std::this_thread::sleep_for(100ms);
    session.type("x");
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(session.running()) << "it cannot end before the user's title is back";

    session.type("\x11");
    EXPECT_EQ(session.wait_for_exit(10s), ExitStatus::with_code(0));
    EXPECT_EQ(session.screen(), title_oi + texts::title_restored) << "one push, one pop";
    EXPECT_EQ(session.piped_stdout(), "0\n" + texts::pause_output + "0\n");
}

// A second Ctrl-Z at the same pause gives the terminal back as the first did.
TEST(PauseUnderAShell, GivesTheTerminalBackAtEachCtrlZ) {
    child::PtySession session({driver, "TITLE oi", "PAUSE"});
    for (int stop = 0; stop < 2; ++stop) {
        ASSERT_TRUE(session.wait_for_single_key_modes());
        session.type("\x1a");
        ASSERT_TRUE(session.wait_until_stopped());
        EXPECT_TRUE(child::same_modes(session.modes(), session.initial_modes())) << stop;
        session.continue_in_foreground();
    }
    ASSERT_TRUE(session.wait_for_single_key_modes());
    session.type("x");
    EXPECT_EQ(session.wait_for_exit(10s), ExitStatus::with_code(0));
    EXPECT_TRUE(child::same_modes(session.modes(), session.initial_modes()));
}

// The modes put back at the end are those found when the job last came to the foreground: what
// the user set while it was stopped stays.
TEST(PauseUnderAShell, KeepsTheModesSetWhileTheJobWasStopped) {
    child::PtySession session({driver, "PAUSE"});
    ASSERT_TRUE(session.wait_for_single_key_modes());
    session.type("\x1a");
    ASSERT_TRUE(session.wait_until_stopped());
    termios without_flow_control = session.modes();
    without_flow_control.c_iflag &= ~static_cast<tcflag_t>(IXON);  // stty -ixon
    session.set_modes(without_flow_control);
    session.continue_in_foreground();
    ASSERT_TRUE(session.wait_for_single_key_modes());
    session.type("x");
    EXPECT_EQ(session.wait_for_exit(10s), ExitStatus::with_code(0));
    EXPECT_TRUE(child::same_modes(session.modes(), without_flow_control));
}

// A paste reaches the terminal in bursts; none of it may be left for the shell to run.
TEST(PauseUnderAShell, LeavesNothingOfAPasteForTheShell) {
    child::PtySession session({driver, "PAUSE"});
    ASSERT_TRUE(session.wait_for_single_key_modes());
    const std::string line = "echo pasted line\r";
    for (int burst = 0; burst < 8; ++burst) {
        std::string pasted;
        for (int i = 0; i < 20; ++i) pasted += line;
        session.type(pasted);
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(session.wait_for_exit(), ExitStatus::with_code(0));
    EXPECT_EQ(session.unread_input(), "") << "the rest of the paste would reach the shell";
}

// A long paste fills the terminal's input many times over: what it holds is discarded as it
// comes, so that the whole paste is gone well before the longest a paste may take.
TEST(PauseUnderAShell, LeavesNothingOfALongPasteForTheShell) {
    child::PtySession session({driver, "PAUSE"});
    ASSERT_TRUE(session.wait_for_single_key_modes());
    std::string pasted;
    while (pasted.size() < 3000000) pasted += "echo pasted line\r";
    pasted.resize(3000000);
    const std::string not_taken = session.paste(pasted);
    EXPECT_EQ(session.wait_for_exit(), ExitStatus::with_code(0));
    EXPECT_EQ(not_taken.size() + session.unread_input().size(), 0u)
        << "bytes of the paste would reach the shell";
}

// A stream that never pauses, as a key held down, is given up on after the longest a paste takes:
// the pause ends while it goes on.
TEST(PauseUnderAShell, EndsWhileAKeyHeldDownKeepsRepeating) {
    child::PtySession session({driver, "PAUSE"});
    ASSERT_TRUE(session.wait_for_single_key_modes());
    for (int repeat = 0; repeat < 200 && session.running(); ++repeat) {
        session.type("x");
        std::this_thread::sleep_for(30ms);
    }
    EXPECT_FALSE(session.running()) << "still at the pause after six seconds of repeats";
    EXPECT_EQ(session.wait_for_exit(10s), ExitStatus::with_code(0));
}

// A signal that comes between the bytes of a key does not end the wait for the rest of it.
TEST(PauseUnderAShell, ReadsTheRestOfAKeyAfterASignal) {
    child::PtySession session({driver, "PAUSE"});
    ASSERT_TRUE(session.wait_for_single_key_modes());
    session.type("\033");
    std::this_thread::sleep_for(100ms);
    session.send_signal(SIGCONT);
    std::this_thread::sleep_for(250ms);  // longer than a paste's pause, within a key's
    session.type("[A");
    EXPECT_EQ(session.wait_for_exit(10s), ExitStatus::with_code(0));
    EXPECT_EQ(session.unread_input(), "") << "these bytes would reach the shell";
}

// Standard input may be a terminal that is not the process's controlling one, which gives it no
// job control: it is the program's, and the pause reads a single key from it.
TEST(PauseOnAnotherTerminal, EndsOnOneKey) {
    const child::PseudoTerminal pseudo_terminal = child::open_pseudo_terminal();
    const child::Descriptor &master = pseudo_terminal.master, &terminal = pseudo_terminal.slave;
    termios found{};
    tcgetattr(terminal.get(), &found);

    const int fd = terminal.get();
    const pid_t pid =
        child::start({{driver, "PAUSE"}, {}, {}}, {fd, fd, fd}, child::Group::own_session);
    std::string shown;
    while (shown.find(texts::pause_prompt) == std::string::npos &&
           child::read_some(master.get(), shown, 10s)) {
    }
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(write(master.get(), "x", 1), 1);
    EXPECT_EQ(child::wait_for_exit(pid, 10s), ExitStatus::with_code(0)) << "no Enter came";
    termios left{};
    tcgetattr(terminal.get(), &left);
    EXPECT_TRUE(child::same_modes(left, found));
}

TEST(PauseUnderAShell, KeepsASignalIgnoredAtStartIgnored) {
    child::TerminalOptions nohup;
    nohup.ignored_signals = {SIGHUP};
    child::PtySession session({driver, "PAUSE"}, nohup);
    ASSERT_TRUE(session.read_until(texts::pause_prompt));
    session.send_signal(SIGHUP);
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(session.running()) << "as nohup asked";
    session.type("x");
    EXPECT_EQ(session.wait_for_exit(), ExitStatus::with_code(0));
}

#ifdef __linux__
struct ForeignHandler {
    const char *name;
    int signal;
    int status;  // which the preloaded handler ends the process with
};
void PrintTo(const ForeignHandler &handler, std::ostream *out) { *out << handler.name; }

class HandlerSetBeforeMain : public testing::TestWithParam<ForeignHandler> {};

// As a sanitizer's: the program catches only what is at its default.
TEST_P(HandlerSetBeforeMain, IsKeptOnceTheTitleAndThePauseHaveRun) {
    child::TerminalOptions preloaded;
    // Under AddressSanitizer, its own runtime would insist on coming first.
    preloaded.environment = {"LD_PRELOAD=" HANDLER_SHIM_PATH,
                             "ASAN_OPTIONS=verify_asan_link_order=0"};
    child::PtySession session({driver, "TITLE oi", "PAUSE"}, preloaded);
    ASSERT_TRUE(session.read_until(texts::pause_prompt));
    session.send_signal(GetParam().signal);
    EXPECT_EQ(session.wait_for_exit(10s), ExitStatus::with_code(GetParam().status));
}

// With somebody else's SIGCONT handler in place of the program's, continuing from Ctrl-Z still
// takes the terminal again: the Ctrl-Z handler does so itself once the process runs again.
TEST(HandlerSetBeforeMainForSigcont, LeavesTheTerminalTakenAgainAfterCtrlZ) {
    child::TerminalOptions preloaded;
    preloaded.environment = {"LD_PRELOAD=" SIGCONT_SHIM_PATH,
                             "ASAN_OPTIONS=verify_asan_link_order=0"};
    child::PtySession session({driver, "PAUSE"}, preloaded);
    ASSERT_TRUE(session.wait_for_single_key_modes());
    session.type("\x1a");
    ASSERT_TRUE(session.wait_until_stopped());
    EXPECT_TRUE(child::same_modes(session.modes(), session.initial_modes()));
    session.continue_in_foreground();
    ASSERT_TRUE(session.wait_for_single_key_modes());
    session.type("x");
    EXPECT_EQ(session.wait_for_exit(10s), ExitStatus::with_code(0));
}

// That handler, set without SA_RESTART, breaks off the read of the answer: it is read again, not
// taken for a refusal.
TEST(HandlerSetBeforeMainForSigcont, LeavesTheAnswerReadAfterItInterruptsTheRead) {
    child::TerminalOptions preloaded;
    preloaded.environment = {"LD_PRELOAD=" SIGCONT_SHIM_PATH,
                             "ASAN_OPTIONS=verify_asan_link_order=0"};
    child::PtySession session({TRELVIX_FAST_CLOCK_PATH}, preloaded);
    ASSERT_TRUE(session.read_until(texts::with_crlf(texts::intro)));
    std::this_thread::sleep_for(200ms);
    session.send_signal(SIGCONT);
    std::this_thread::sleep_for(200ms);
    ASSERT_TRUE(session.running()) << "the answer must still be waited for";
    session.type("s\r");
    ASSERT_TRUE(session.read_until(texts::pause_prompt));
    session.type("x");
    EXPECT_EQ(session.wait_for_exit(10s), ExitStatus::with_code(0));
}

INSTANTIATE_TEST_SUITE_P(Handlers, HandlerSetBeforeMain,
                         testing::Values(ForeignHandler{"Plain", SIGTERM, 42},
                                         ForeignHandler{"WithSignalInformation", SIGINT, 43}),
                         [](const auto &info) { return std::string(info.param.name); });
#endif

}  // namespace
