// SPDX-License-Identifier: MIT
// The program as a person sees it, on a pseudo-terminal that is its controlling terminal.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <thread>
#include <vector>

#include "count_pacing.h"
#include "pty_session.h"
#include "script_texts.h"

namespace {

using namespace std::chrono_literals;
using child::ExitStatus;

const std::string program = TRELVIX_PATH;
// The same script on a clock five times as fast, for the cases that need only reach a moment of
// the count or the pause.
const std::string fast_program = TRELVIX_FAST_CLOCK_PATH;
const std::string prompt_shown = texts::with_crlf(texts::intro);
// All a confirmed run shows when nothing comes in its way.
const std::string confirmed_run_shown = texts::title_sequence + prompt_shown + "s\r\n" +
                                        texts::with_crlf(texts::after_consent()) +
                                        texts::title_restored;

size_t occurrences(const std::string &text, const std::string &part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

bool ends_with(const std::string &text, const std::string &end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string without(std::string text, const std::vector<std::string> &parts) {
    for (const auto &part : parts)
        for (size_t at; (at = text.find(part)) != std::string::npos;) text.erase(at, part.size());
    return text;
}

std::string without_title(const std::string &screen) {
    return without(screen, {texts::title_sequence, texts::title_restored});
}

TEST(OnATerminal, RefusalNamesTheWindowFirstAndPutsTheTitleBack) {
    child::PtySession session({program});
    ASSERT_TRUE(session.read_until(prompt_shown));
    session.type("n\r");
    EXPECT_EQ(session.wait_for_exit(), ExitStatus::with_code(0));
    EXPECT_EQ(session.screen(),
              texts::title_sequence + prompt_shown + "n\r\n" + texts::title_restored);
    EXPECT_TRUE(child::same_modes(session.modes(), session.initial_modes()));
}

// With standard output closed the introduction goes nowhere, as on Windows: the title's own
// descriptor to the terminal is kept clear of the standard ones, which a closed one would take.
TEST(OnATerminal, OutputClosedShowsTheTitleAlone) {
    child::PtySession session({"/bin/sh", "-c", "exec \"$0\" >&-", program});
    ASSERT_TRUE(session.read_until(texts::title_sequence));
    std::this_thread::sleep_for(200ms);
    session.type("n\r");
    EXPECT_EQ(session.wait_for_exit(), ExitStatus::with_code(0));
    EXPECT_EQ(session.screen(), texts::title_sequence + "n\r\n" + texts::title_restored);
}

// Any process on the terminal may set O_NONBLOCK on the description it shares with the program.
child::TerminalOptions left_not_blocking() {
    child::TerminalOptions nonblocking;
    nonblocking.nonblocking_input = true;
    return nonblocking;
}

// Both reads still wait, and the flag, which is the other processes' too, is not cleared.
TEST(OnATerminal, InputLeftNotBlockingStillWaitsForTheAnswerAndTheKey) {
    child::PtySession session({fast_program}, left_not_blocking());
    ASSERT_TRUE(session.read_until(prompt_shown));
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(session.running()) << "the answer must be waited for";
    session.type("s\r");
    ASSERT_TRUE(session.read_until(texts::pause_prompt, 60s));
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(session.running()) << "the pause must wait for a key";
    session.type("x");
    EXPECT_EQ(session.wait_for_exit(), ExitStatus::with_code(0));
    EXPECT_TRUE(child::same_modes(session.modes(), session.initial_modes()));
}

// Whether every folder on the way to `path`, and the file, let any user in.
bool anyone_can_run(std::string path) {
    for (; !path.empty(); path.erase(path.find_last_of('/'))) {
        struct stat status {};
        if (stat(path.c_str(), &status) != 0 || !(status.st_mode & S_IXOTH)) return false;
    }
    return true;
}

// End of input (Ctrl-D) at the prompt is a refusal, on a terminal left not blocking as well: the
// read that found nothing waits, and the end that comes then ends it.
TEST(OnATerminal, InputLeftNotBlockingTakesCtrlDAtThePromptForARefusal) {
    child::PtySession session({fast_program}, left_not_blocking());
    ASSERT_TRUE(session.read_until(prompt_shown));
    std::this_thread::sleep_for(200ms);
    session.type("\x04");
    EXPECT_EQ(session.wait_for_exit(10s), ExitStatus::with_code(0));
    EXPECT_EQ(session.screen(), texts::title_sequence + prompt_shown + texts::title_restored);
}

// Stopped with Ctrl-S, a terminal takes no output: the count waits for Ctrl-Q, and no line of it
// is lost, however another process left the descriptor, and a signal that comes meanwhile does not
// end the wait. So too when the program runs as another user, as after su, on a terminal whose
// device it may not open: as its controlling terminal, or after setsid only through the
// descriptors it was given, where it sets no title.
struct TerminalAccess {
    const char *name;
    bool as_nobody;
    bool controlling;
};
void PrintTo(const TerminalAccess &access, std::ostream *out) { *out << access.name; }

class OutputLeftNotBlocking : public testing::TestWithParam<TerminalAccess> {};

TEST_P(OutputLeftNotBlocking, LosesNoCountLineWhileStopped) {
    child::TerminalOptions options = left_not_blocking();
    if (GetParam().as_nobody) {
        const passwd *nobody = getpwnam("nobody");
        if (geteuid() != 0 || !nobody) GTEST_SKIP() << "only root can run the program as nobody";
        if (!anyone_can_run(fast_program)) GTEST_SKIP() << "nobody cannot run " << fast_program;
        options.user = nobody->pw_uid;
        options.group = nobody->pw_gid;
    }
    options.without_controlling_terminal = !GetParam().controlling;
    child::PtySession session({fast_program}, options);
    ASSERT_TRUE(session.read_until(prompt_shown));
    session.type("s\r");
    ASSERT_TRUE(session.read_until("Contando!...\r\n10\r\n"));
    session.type("\x13");
    std::this_thread::sleep_for(1500ms);
    session.send_signal(SIGCONT);
    std::this_thread::sleep_for(1500ms);
    session.type("\x11");
    ASSERT_TRUE(session.read_until(texts::pause_prompt, 60s));
    session.type("x");
    EXPECT_EQ(session.wait_for_exit(), ExitStatus::with_code(0));
    EXPECT_EQ(session.screen(),
              GetParam().controlling ? confirmed_run_shown : without_title(confirmed_run_shown));
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, OutputLeftNotBlocking,
    testing::Values(TerminalAccess{"OnItsOwnTerminal", false, true},
                    TerminalAccess{"OnSomeoneElsesTerminal", true, true},
                    TerminalAccess{"OnSomeoneElsesTerminalWithoutControllingIt", true, false}),
    [](const auto &info) { return std::string(info.param.name); });

// So too when only the answer comes from elsewhere (`echo s | trelvix`): the output is still the
// terminal, and its own description is opened all the same.
TEST(OnATerminal, OutputLeftNotBlockingLosesNoCountLineWithTheAnswerPipedIn) {
    child::PtySession session({"/bin/sh", "-c", "echo s | \"$0\"", fast_program},
                              left_not_blocking());
    ASSERT_TRUE(session.read_until("Contando!...\r\n10\r\n"));
    session.type("\x13");
    std::this_thread::sleep_for(3s);
    session.type("\x11");
    EXPECT_EQ(session.wait_for_exit(), ExitStatus::with_code(0));
    EXPECT_EQ(session.screen(), texts::title_sequence + prompt_shown +
                                    texts::with_crlf(texts::after_consent()) +
                                    texts::title_restored);
}

// The program as shipped, on the real clock: the count comes live, a line a second, and the
// pause waits for a key, of which no byte is left for the shell.
TEST(OnATerminal, ConfirmedRunCountsLiveAndAnArrowEndsThePauseLeavingNothingBehind) {
    child::TerminalOptions options;
    options.on_one_processor = true;
    child::PtySession session({program}, options);
    ASSERT_TRUE(session.read_until(prompt_shown));
    const auto answered = session.elapsed();
    session.type("s\r");
    ASSERT_TRUE(session.read_until(texts::pause_prompt, 60s));
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(session.running()) << "the pause must wait for a key";

    session.type("\033[B");
    EXPECT_EQ(session.wait_for_exit(), ExitStatus::with_code(0));
    EXPECT_TRUE(child::same_modes(session.modes(), session.initial_modes()));
    EXPECT_EQ(session.unread_input(), "") << "bytes of the key would reach the shell";
    EXPECT_EQ(session.screen(), confirmed_run_shown);
    pacing::expect_paced(session.lines(), answered, answered);
}

// A key typed during the count is not echoed into it, nor taken for the pause's: echo is off
// during the count, and canonical mode is kept, so that the pause can discard what was typed.
TEST(OnATerminal, KeyTypedDuringTheCountIsNotShownAndDoesNotEndThePause) {
    child::PtySession session({fast_program});
    ASSERT_TRUE(session.read_until(prompt_shown));
    session.type("s\r");
    ASSERT_TRUE(session.read_until("\r\n8\r\n", 60s));
    const termios counting = session.modes();
    EXPECT_FALSE(counting.c_lflag & ECHO) << "what is typed would show in the count";
    EXPECT_TRUE(counting.c_lflag & ICANON);
    session.type("x");
    ASSERT_TRUE(session.read_until(texts::pause_prompt, 60s));
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(session.running()) << "the pause must wait for a key pressed at it";
    session.type("y");
    EXPECT_EQ(session.wait_for_exit(), ExitStatus::with_code(0));
    EXPECT_TRUE(child::same_modes(session.modes(), session.initial_modes()));
    EXPECT_EQ(session.screen(), confirmed_run_shown);
}

// What was typed before the pause is discarded, but not a key that waits as the pause comes back
// to the foreground: the terminal is taken again without a flush, however often that happens.
TEST(OnATerminal, KeyPressedAsThePauseComesBackToTheForegroundEndsIt) {
    child::PtySession session({fast_program});
    ASSERT_TRUE(session.read_until(prompt_shown));
    session.type("s\r");
    ASSERT_TRUE(session.read_until(texts::pause_prompt, 60s));
    ASSERT_TRUE(session.wait_for_single_key_modes());
    session.type("\x1a");
    ASSERT_TRUE(session.wait_until_stopped());
    session.type("x");  // nobody reads it while the job is stopped
    session.continue_in_foreground();
    EXPECT_EQ(session.wait_for_exit(), ExitStatus::with_code(0));
    EXPECT_TRUE(child::same_modes(session.modes(), session.initial_modes()));
}

struct Surroundings {
    const char *name;
    std::string term;
    std::vector<std::string> environment;
    bool titled;
};
void PrintTo(const Surroundings &surroundings, std::ostream *out) { *out << surroundings.name; }

class TerminalKinds : public testing::TestWithParam<Surroundings> {};

// Only a terminal known to take a title gets one; GNU screen shows a title but drops the title
// stack, so the user's would never come back.
TEST_P(TerminalKinds, GetATitleOnlyWhereTheUsersComesBack) {
    child::TerminalOptions options;
    options.term = GetParam().term;
    options.environment = GetParam().environment;
    child::PtySession session({program}, options);
    ASSERT_TRUE(session.read_until(prompt_shown));
    session.type("n\r");
    EXPECT_EQ(session.wait_for_exit(), ExitStatus::with_code(0));
    EXPECT_EQ(session.screen(), GetParam().titled ? texts::title_sequence + prompt_shown + "n\r\n" +
                                                        texts::title_restored
                                                  : prompt_shown + "n\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Environments, TerminalKinds,
    testing::Values(
        Surroundings{"NoTerm", "", {"TERM"}, false},
        Surroundings{"LinuxConsole", "linux", {}, false},
        Surroundings{"Unknown", "vt100", {}, false}, Surroundings{"Dumb", "dumb", {}, false},
        Surroundings{"GnuScreen", "screen.xterm-256color", {"STY=99.pts-9.host"}, false},
        // Reached over ssh, which carries TERM but not STY.
        Surroundings{"GnuScreenOverSsh", "screen.xterm-256color", {}, false},
        Surroundings{"Tmux", "screen-256color", {"TMUX=/tmp/tmux-0/default,99,0"}, true}),
    [](const auto &info) { return std::string(info.param.name); });

// The real GNU screen, told to pass window titles on to the terminal it runs in, as Debian's
// own screenrc does for xterm: the program inside it sets none, so none reaches the terminal.
TEST(OnATerminal, UnderGnuScreenSetsNoTitle) {
    if (access(GNU_SCREEN, X_OK) != 0) GTEST_SKIP() << GNU_SCREEN << " is not installed";
    const std::string screenrc = testing::TempDir() + "trelvix_screenrc";
    std::ofstream(screenrc) << "termcapinfo xterm* 'hs:ts=\\E]0;:fs=\\007:ds=\\E]0;\\007'\n"
                            << "startup_message off\n";
    child::PtySession session({GNU_SCREEN, "-c", screenrc, program});
    ASSERT_TRUE(session.read_until("Quando estiver pronto"));
    session.type("n\r");
    EXPECT_EQ(session.wait_for_exit(), ExitStatus::with_code(0));
    EXPECT_EQ(session.screen().find("\033]0;" + texts::window_title), std::string::npos);
    EXPECT_TRUE(child::same_modes(session.modes(), session.initial_modes()));
}

// The consent read goes on after the stop, as it would without the handlers.
TEST(OnATerminal, CtrlZAtThePromptThenFgThenSStartsTheCount) {
    child::PtySession session({program});
    ASSERT_TRUE(session.read_until(prompt_shown));
    session.type("\x1a");
    ASSERT_TRUE(session.wait_until_stopped());
    session.continue_in_foreground();
    ASSERT_TRUE(session.read_until(
        [](const std::string &screen) { return occurrences(screen, texts::title_sequence) == 2; },
        10s));
    session.type("s\r");
    EXPECT_TRUE(session.read_until(texts::with_crlf(texts::counting), 10s)) << "taken as a refusal";
    session.type("\x03");
    EXPECT_EQ(session.wait_for_exit(), ExitStatus::killed_by(SIGINT));
    EXPECT_TRUE(child::same_modes(session.modes(), session.initial_modes()));
}

struct Moment {
    const char *name;
    std::string shown_before_the_keys;
};
void PrintTo(const Moment &moment, std::ostream *out) { *out << moment.name; }

const auto moments = testing::Values(Moment{"DuringTheFirstCount", "\r\n8\r\n"},
                                     Moment{"AtThePause", texts::pause_prompt});
std::string name_of(const testing::TestParamInfo<Moment> &info) { return info.param.name; }

// Answers S, then waits until the moment has come.
bool consent_and_reach(child::PtySession &session, const Moment &moment) {
    if (!session.read_until(prompt_shown)) return false;
    session.type("s\r");
    return session.read_until(moment.shown_before_the_keys, 60s);
}

class CtrlC : public testing::TestWithParam<Moment> {};

TEST_P(CtrlC, LeavesTheTerminalAsItWasAndEndsByTheSignal) {
    child::PtySession session({fast_program});
    ASSERT_TRUE(consent_and_reach(session, GetParam()));
    session.type("\x03");
    EXPECT_EQ(session.wait_for_exit(), ExitStatus::killed_by(SIGINT));
    EXPECT_TRUE(child::same_modes(session.modes(), session.initial_modes()));
    EXPECT_TRUE(ends_with(session.screen(), texts::title_restored));
}

INSTANTIATE_TEST_SUITE_P(Moments, CtrlC, moments, name_of);

class CtrlZ : public testing::TestWithParam<Moment> {};

// As under a shell that leaves the terminal alone while a job is stopped: what the user then
// types at the shell must show, and the title must be the user's.
TEST_P(CtrlZ, GivesTheTerminalBackWhileStoppedAndTakesItAgainInTheForeground) {
    child::PtySession session({fast_program});
    ASSERT_TRUE(consent_and_reach(session, GetParam()));
    session.type("\x1a");
    ASSERT_TRUE(session.wait_until_stopped());
    EXPECT_TRUE(child::same_modes(session.modes(), session.initial_modes()));
    EXPECT_TRUE(session.read_until(texts::title_restored, 1s));
    EXPECT_EQ(occurrences(session.screen(), texts::title_restored), 1u);

    session.continue_in_foreground();
    ASSERT_TRUE(session.read_until(texts::pause_prompt, 60s));
    ASSERT_TRUE(session.wait_for_single_key_modes());
    session.type("x");  // one key, no Enter
    EXPECT_EQ(session.wait_for_exit(), ExitStatus::with_code(0));
    EXPECT_TRUE(child::same_modes(session.modes(), session.initial_modes()));
    EXPECT_EQ(session.unread_input(), "");
    EXPECT_EQ(occurrences(session.screen(), texts::title_sequence), 2u) << "the title is set again";
    EXPECT_TRUE(ends_with(session.screen(), texts::title_restored));
    // Nor is Ctrl-Z echoed, during the count or at the pause.
    EXPECT_EQ(without_title(session.screen()),
              prompt_shown + "s\r\n" + texts::with_crlf(texts::after_consent()));
}

INSTANTIATE_TEST_SUITE_P(Moments, CtrlZ, moments, name_of);

// `fg` after `bg` gives the terminal to a job that runs already, so bash sends it no SIGCONT: the
// count takes the title and its modes again at its next line.
TEST(CtrlZThenBgThenFg, TakesTheTitleAndTheModesAgainDuringTheCount) {
    child::PtySession session({fast_program});
    ASSERT_TRUE(consent_and_reach(session, {"", "\r\n9\r\n"}));
    session.type("\x1a");
    ASSERT_TRUE(session.wait_until_stopped());
    const size_t stopped_at = session.screen().size();
    session.continue_in_background();
    ASSERT_TRUE(session.read_until(
        [stopped_at](const std::string &screen) { return screen.size() > stopped_at; }, 10s))
        << "the count goes on in the background";
    EXPECT_EQ(occurrences(session.screen(), texts::title_sequence), 1u) << "in the background";

    EXPECT_TRUE(session.modes().c_lflag & ECHO) << "in the background";

    session.bring_to_foreground();
    ASSERT_TRUE(session.read_until(
        [](const std::string &screen) { return occurrences(screen, texts::title_sequence) == 2; },
        10s))
        << "the title is not taken again";
    EXPECT_FALSE(session.modes().c_lflag & ECHO) << "echo is not turned off again";
    ASSERT_TRUE(session.read_until(texts::pause_prompt, 60s));
    ASSERT_TRUE(session.wait_for_single_key_modes());
    session.type("x");
    EXPECT_EQ(session.wait_for_exit(), ExitStatus::with_code(0));
    EXPECT_TRUE(child::same_modes(session.modes(), session.initial_modes()));
    const std::string &screen = session.screen();
    const size_t taken_again = screen.find(texts::title_sequence, stopped_at);
    EXPECT_LT(taken_again, screen.find(texts::with_crlf(texts::in_dfu_mode)))
        << "the title is not taken again before the count ends";
    EXPECT_EQ(occurrences(screen, texts::title_restored), 2u);
    EXPECT_TRUE(ends_with(screen, texts::title_restored));
}

// Started with `&`, the program touches nothing of the terminal: its title comes with `fg`.
// With `stty tostop` its first line stops it, else its read of the answer does. An ignored
// SIGCONT does not keep it from coming back.
struct BackgroundStart {
    const char *name;
    bool tostop;
    std::vector<int> ignored_signals;
};
void PrintTo(const BackgroundStart &start, std::ostream *out) { *out << start.name; }

class StartedInTheBackground : public testing::TestWithParam<BackgroundStart> {};

TEST_P(StartedInTheBackground, SetsTheTitleOnlyOnceInTheForeground) {
    const bool tostop = GetParam().tostop;
    child::TerminalOptions options;
    options.in_background = true;
    options.stop_background_output = tostop;
    options.ignored_signals = GetParam().ignored_signals;
    child::PtySession session({program}, options);
    ASSERT_TRUE(session.wait_until_stopped());
    EXPECT_EQ(session.screen(), tostop ? "" : prompt_shown) << "no title while stopped";

    session.continue_in_foreground();
    ASSERT_TRUE(session.read_until(texts::title_sequence + (tostop ? prompt_shown : "")));
    session.type("n\r");
    EXPECT_EQ(session.wait_for_exit(), ExitStatus::with_code(0));
    EXPECT_TRUE(child::same_modes(session.modes(), session.initial_modes()));
    const std::string title_and_intro =
        tostop ? texts::title_sequence + prompt_shown : prompt_shown + texts::title_sequence;
    EXPECT_EQ(session.screen(), title_and_intro + "n\r\n" + texts::title_restored);
}

INSTANTIATE_TEST_SUITE_P(Starts, StartedInTheBackground,
                         testing::Values(BackgroundStart{"Plain", false, {}},
                                         BackgroundStart{"WithTostop", true, {}},
                                         BackgroundStart{"WithSigcontIgnored", false, {SIGCONT}}),
                         [](const auto &info) { return std::string(info.param.name); });

// Stopped for touching the terminal from the background: started with `&` and stopped by its
// first line (tostop) or its read of the answer, or sent on with `bg` into a pause that begins
// there. `kill %1` sends SIGTERM, then SIGCONT.
struct BackgroundStop {
    const char *name;
    bool started_with_ampersand;
    bool tostop;
};
void PrintTo(const BackgroundStop &stop, std::ostream *out) { *out << stop.name; }

bool stop_in_the_background(child::PtySession &session, const BackgroundStop &stop) {
    if (stop.started_with_ampersand) return session.wait_until_stopped();
    if (!consent_and_reach(session, {"", "\r\n9\r\n"})) return false;
    session.type("\x1a");
    if (!session.wait_until_stopped()) return false;
    session.continue_in_background();
    return session.wait_until_stopped(60s);  // by the pause's read
}

class StoppedInTheBackground : public testing::TestWithParam<BackgroundStop> {};

TEST_P(StoppedInTheBackground, EndsOnSigtermOnceContinued) {
    child::TerminalOptions options;
    options.in_background = GetParam().started_with_ampersand;
    options.stop_background_output = GetParam().tostop;
    child::PtySession session({fast_program}, options);
    ASSERT_TRUE(stop_in_the_background(session, GetParam()));
    session.send_signal(SIGTERM);
    session.send_signal(SIGCONT);
    EXPECT_EQ(session.wait_for_exit(10s), ExitStatus::killed_by(SIGTERM));
    EXPECT_TRUE(child::same_modes(session.modes(), session.initial_modes()));
    EXPECT_EQ(occurrences(session.screen(), "\033[22;0t"),
              occurrences(session.screen(), texts::title_restored));
}

INSTANTIATE_TEST_SUITE_P(Stops, StoppedInTheBackground,
                         testing::Values(BackgroundStop{"AtTheAnswer", true, false},
                                         BackgroundStop{"AtTheFirstLineWithTostop", true, true},
                                         BackgroundStop{"AtAPauseBegunAfterBg", false, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// bash's readline, zsh and fish have the terminal raw while the job runs in the background, and
// put the user's modes back before `fg`: those, not the line editor's, are the ones to restore.
TEST(PauseBegunInTheBackground, PutsBackTheModesItFoundInTheForeground) {
    child::PtySession session({fast_program});
    ASSERT_TRUE(consent_and_reach(session, {"", "\r\n9\r\n"}));
    session.type("\x1a");
    ASSERT_TRUE(session.wait_until_stopped());
    termios line_editor = session.initial_modes();
    line_editor.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    line_editor.c_iflag &= ~static_cast<tcflag_t>(ICRNL);
    session.set_modes(line_editor);
    session.continue_in_background();
    ASSERT_TRUE(session.wait_until_stopped(60s)) << "the pause reads from the background";

    session.set_modes(session.initial_modes());
    session.continue_in_foreground();
    ASSERT_TRUE(session.wait_for_single_key_modes());
    session.type("x");
    EXPECT_EQ(session.wait_for_exit(), ExitStatus::with_code(0));
    EXPECT_TRUE(child::same_modes(session.modes(), session.initial_modes()));
    EXPECT_TRUE(ends_with(session.screen(), texts::title_restored));
}

}  // namespace
