// The program as a person sees it, on a pseudo-terminal that is its controlling terminal.
#include <gtest/gtest.h>

#include <csignal>
#include <thread>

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

struct Moment {
    const char *name;
    std::string shown_before_ctrl_c;
};
void PrintTo(const Moment &moment, std::ostream *out) { *out << moment.name; }

class CtrlC : public testing::TestWithParam<Moment> {};

TEST_P(CtrlC, LeavesTheTerminalAsItWasAndEndsByTheSignal) {
    child::PtySession session({program});
    ASSERT_TRUE(session.read_until(prompt_shown));
    session.type("s\r");
    ASSERT_TRUE(session.read_until(GetParam().shown_before_ctrl_c, 60s));
    session.type("\x03");
    EXPECT_EQ(session.wait_for_exit(), ExitStatus::killed_by(SIGINT));
    EXPECT_TRUE(child::same_modes(session.modes(), session.initial_modes()));
    EXPECT_TRUE(ends_with(session.screen(), texts::title_restored));
}

INSTANTIATE_TEST_SUITE_P(Moments, CtrlC,
                         testing::Values(Moment{"DuringTheFirstCount", "\r\n8\r\n"},
                                         Moment{"AtThePause", texts::pause_prompt}),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
