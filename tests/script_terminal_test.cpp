// SPDX-License-Identifier: MIT
// The program as a person sees it, on a pseudo-terminal that is its controlling terminal.
#include <gtest/gtest.h>

#include <csignal>
#include <thread>
#include <vector>

#include "pty_session.h"
#include "script_texts.h"

namespace {

using namespace std::chrono_literals;
using child::ExitStatus;

const std::string program = TRELVIX_PATH;
const std::string prompt_shown = texts::with_crlf(texts::intro);

bool ends_with(const std::string &text, const std::string &end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(OnATerminal, RefusalNamesTheWindowFirstAndPutsTheTitleBack) {
    child::PtySession session({program});
    ASSERT_TRUE(session.read_until(prompt_shown));
    session.type("n\r");
    EXPECT_EQ(session.wait_for_exit(), ExitStatus::with_code(0));
    EXPECT_EQ(session.screen(), texts::title + prompt_shown + "n\r\n" + texts::title_restored);
    EXPECT_TRUE(child::same_modes(session.modes(), session.initial_modes()));
}

TEST(OnATerminal, PauseWaitsForAKeyAndAnArrowLeavesNothingBehind) {
    child::PtySession session({program});
    ASSERT_TRUE(session.read_until(prompt_shown));
    session.type("s\r");
    ASSERT_TRUE(session.read_until(texts::pause_prompt, 60s));
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(session.running()) << "the pause must wait for a key";

    session.type("\033[B");
    EXPECT_EQ(session.wait_for_exit(), ExitStatus::with_code(0));
    EXPECT_TRUE(child::same_modes(session.modes(), session.initial_modes()));
    EXPECT_EQ(session.unread_input(), "") << "bytes of the key would reach the shell";
    EXPECT_EQ(session.screen(), texts::title + prompt_shown + "s\r\n" +
                                    texts::with_crlf(texts::after_consent()) +
                                    texts::title_restored);
}

// What was typed before the pause is discarded, but not a key that waits as the pause comes back
// to the foreground: the terminal is taken again without a flush, however often that happens.
TEST(OnATerminal, KeyPressedAsThePauseComesBackToTheForegroundEndsIt) {
    child::PtySession session({program});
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

TEST(OnATerminal, DumbTerminalGetsNoEscapeSequenceAtAll) {
    child::TerminalOptions dumb;
    dumb.term = "dumb";
    child::PtySession session({program}, dumb);
    ASSERT_TRUE(session.read_until(prompt_shown));
    session.type("n\r");
    EXPECT_EQ(session.wait_for_exit(), ExitStatus::with_code(0));
    EXPECT_EQ(session.screen(), prompt_shown + "n\r\n");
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
    child::PtySession session({program});
    ASSERT_TRUE(consent_and_reach(session, GetParam()));
    session.type("\x03");
    EXPECT_EQ(session.wait_for_exit(), ExitStatus::killed_by(SIGINT));
    EXPECT_TRUE(child::same_modes(session.modes(), session.initial_modes()));
    EXPECT_TRUE(ends_with(session.screen(), texts::title_restored));
}

INSTANTIATE_TEST_SUITE_P(Moments, CtrlC, moments, name_of);

std::string without(std::string text, const std::vector<std::string> &parts) {
    for (const auto &part : parts)
        for (size_t at; (at = text.find(part)) != std::string::npos;) text.erase(at, part.size());
    return text;
}

size_t occurrences(const std::string &text, const std::string &part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class CtrlZ : public testing::TestWithParam<Moment> {};

// As under a shell that leaves the terminal alone while a job is stopped: what the user then
// types at the shell must show, and the title must be the user's.
TEST_P(CtrlZ, GivesTheTerminalBackWhileStoppedAndTakesItAgainInTheForeground) {
    child::PtySession session({program});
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
    EXPECT_EQ(occurrences(session.screen(), texts::title), 2u) << "the title is set again";
    EXPECT_TRUE(ends_with(session.screen(), texts::title_restored));
    // Ctrl-Z during the count is echoed, as the terminal does in canonical mode.
    EXPECT_EQ(without(session.screen(), {texts::title, texts::title_restored, "^Z"}),
              prompt_shown + "s\r\n" + texts::with_crlf(texts::after_consent()));
}

INSTANTIATE_TEST_SUITE_P(Moments, CtrlZ, moments, name_of);

}  // namespace
