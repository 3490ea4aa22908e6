// SPDX-License-Identifier: MIT
// The terminal's title on its own, written to a stand-in for the terminal that takes what each
// case lets it take: every sequence goes out whole, and a pop only after its push.
#include "posix/terminal.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <deque>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using trelvix::terminal::Terminal;

const std::string push = "\033[22;0t";
const std::string pop = "\033[23;0t";
std::string title(const std::string &text) { return "\033]0;" + text + "\a"; }

// What the terminal answers to the next writes: how many bytes it takes (0 for a hangup), or -1
// for EAGAIN (a stopped or full output). Past the script it takes everything.
struct StandIn {
    std::deque<long> answers;
    std::string shown;
};
StandIn stand_in;

ssize_t write_to_terminal(int, const void *bytes, size_t size) {
    long answer = static_cast<long>(size);
    if (!stand_in.answers.empty()) {
        answer = stand_in.answers.front();
        stand_in.answers.pop_front();
    }
    if (answer < 0) {
        errno = EAGAIN;
        return -1;
    }
    if (answer == 0) {
        errno = EIO;
        return -1;
    }
    const size_t taken = std::min(size, static_cast<size_t>(answer));
    stand_in.shown.append(static_cast<const char *>(bytes), taken);
    return static_cast<ssize_t>(taken);
}

// /dev/null stands in for the controlling terminal's descriptor: it has no foreground, and what
// is written goes to the stand-in.
class TitleStack : public testing::Test {
  protected:
    TitleStack() { stand_in = {}; }
    // One try, with no patience for a stopped output.
    bool step_to_ours() { return terminal_.take(0ms); }
    bool step_to_users() { return terminal_.give_back(0ms); }
    bool want(const std::string &text) { return terminal_.want_title(text); }

    Terminal terminal_{write_to_terminal, "/dev/null"};
};

struct Case {
    const char *name;
    std::vector<long> answers;
    std::string shown;  // once the title "a" has been shown, then the user's again
};
void PrintTo(const Case &c, std::ostream *out) { *out << c.name; }

class WritesThatStop : public TitleStack, public testing::WithParamInterface<Case> {};

TEST_P(WritesThatStop, NeverBreakASequenceOrTheBalance) {
    stand_in.answers.assign(GetParam().answers.begin(), GetParam().answers.end());
    want("a");
    for (int tries = 0; tries < 10 && !step_to_ours(); ++tries) {
    }
    for (int tries = 0; tries < 10 && !step_to_users(); ++tries) {
    }
    EXPECT_EQ(stand_in.shown, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, WritesThatStop,
    testing::Values(Case{"Whole", {}, push + title("a") + pop},
                    Case{"ByteAtATime", std::vector<long>(20, 1), push + title("a") + pop},
                    Case{"StoppedOnce", {-1}, push + title("a") + pop},
                    // The push is out, so a pop is owed, whatever becomes of the title.
                    Case{"StoppedRightAfterThePush", {7, -1, -1}, push + title("a") + pop},
                    Case{"StoppedInTheMiddleOfTheTitle", {10, -1}, push + title("a") + pop},
                    Case{"StoppedInTheMiddleOfThePop", {13, 3, -1}, push + title("a") + pop},
                    // After a hangup nothing more is written, and nothing waits.
                    Case{"HungUpAfterThePush", {7, 0}, push}),
    [](const auto &info) { return std::string(info.param.name); });

// As when the job is continued in the foreground while Ctrl-Z's pop was on its way.
TEST_F(TitleStack, ShownAgainAfterAPopHalfSent) {
    want("a");
    EXPECT_TRUE(step_to_ours());
    stand_in.answers = {3, -1};
    EXPECT_FALSE(step_to_users());
    EXPECT_TRUE(step_to_ours());
    EXPECT_TRUE(step_to_users());
    EXPECT_EQ(stand_in.shown, push + title("a") + pop + push + title("a") + pop);
}

// A run names its window once; a second title would change the sequence on its way out.
TEST_F(TitleStack, SecondTitleIsRefused) {
    EXPECT_TRUE(want("a"));
    stand_in.answers = {9, -1};
    EXPECT_FALSE(step_to_ours());
    EXPECT_FALSE(want("b"));
    EXPECT_TRUE(step_to_ours());
    EXPECT_EQ(stand_in.shown, push + title("a"));
}

TEST_F(TitleStack, HandlerGivesUpOnceItsPatienceIsOver) {
    want("a");
    stand_in.answers.assign(1000000, -1);
    terminal_.take(50ms);
    EXPECT_EQ(stand_in.shown, "");
    stand_in.answers.clear();
    EXPECT_TRUE(step_to_ours());
    EXPECT_EQ(stand_in.shown, push + title("a")) << "what gave up is sent whole afterwards";
}

constexpr int held_status = 10;
constexpr int let_through_status = 11;

volatile sig_atomic_t arrived = 0;
void note_arrival(int) { arrived = 1; }

ssize_t raise_while_writing(int, const void *, size_t size) {
    std::raise(SIGUSR1);
    if (arrived) _exit(let_through_status);
    return static_cast<ssize_t>(size);
}

// A signal that comes while the terminal is being changed waits until the change is done, so that
// no handler finds it half made.
TEST(TerminalDeathTest, KeepsASignalBackUntilTheChangeIsDone) {
    EXPECT_EXIT(
        {
            std::signal(SIGUSR1, note_arrival);
            Terminal raising(raise_while_writing, "/dev/null");
            raising.want_title("a");
            raising.take(0ms);
            _exit(arrived ? held_status : 0);
        },
        testing::ExitedWithCode(held_status), "");
}

}  // namespace
