// SPDX-License-Identifier: MIT
// The title stack on its own, writing to a stand-in for the terminal that takes what each case
// lets it take: every sequence goes out whole, and a pop only after its push.
#include "posix/title_stack.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <string>
#include <vector>

namespace {

using trelvix::signal_guard::Held;
using trelvix::title_stack::Goal;
using trelvix::title_stack::Stack;

const std::string push = "\033[22;0t";
const std::string pop = "\033[23;0t";
std::string title(const std::string &text) { return "\033]0;" + text + "\a"; }

// What the terminal answers to the next writes: how many bytes it takes (0 for a hangup), or -1
// for EAGAIN (a stopped or full output). Past the script it takes everything.
struct Terminal {
    std::deque<long> answers;
    std::string shown;
};
Terminal terminal;

ssize_t write_to_terminal(int, const void *bytes, size_t size) {
    long answer = static_cast<long>(size);
    if (!terminal.answers.empty()) {
        answer = terminal.answers.front();
        terminal.answers.pop_front();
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
    terminal.shown.append(static_cast<const char *>(bytes), taken);
    return static_cast<ssize_t>(taken);
}

// A pipe stands in for the terminal's descriptor: it is always writable, and has no foreground.
class TitleStack : public testing::Test {
  protected:
    TitleStack() {
        terminal = {};
        EXPECT_EQ(pipe(pipe_), 0);
        stack_.use_terminal(held_, pipe_[1]);
    }
    ~TitleStack() override {
        close(pipe_[0]);
        close(pipe_[1]);
    }
    bool step(Goal goal) { return stack_.step(held_, goal); }
    bool want(const std::string &text) { return stack_.want(held_, text); }

    Held held_;  // for the case's length; it starts no process
    Stack stack_{write_to_terminal};
    int pipe_[2] = {-1, -1};
};

struct Case {
    const char *name;
    std::vector<long> answers;
    std::string shown;  // once the title "a" has been shown, then the user's again
};
void PrintTo(const Case &c, std::ostream *out) { *out << c.name; }

class WritesThatStop : public TitleStack, public testing::WithParamInterface<Case> {};

TEST_P(WritesThatStop, NeverBreakASequenceOrTheBalance) {
    terminal.answers.assign(GetParam().answers.begin(), GetParam().answers.end());
    want("a");
    for (int tries = 0; tries < 10 && !step(Goal::ours); ++tries) {
    }
    for (int tries = 0; tries < 10 && !step(Goal::users); ++tries) {
    }
    EXPECT_EQ(terminal.shown, GetParam().shown);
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
    EXPECT_TRUE(step(Goal::ours));
    terminal.answers = {3, -1};
    EXPECT_FALSE(step(Goal::users));
    EXPECT_TRUE(step(Goal::ours));
    EXPECT_TRUE(step(Goal::users));
    EXPECT_EQ(terminal.shown, push + title("a") + pop + push + title("a") + pop);
}

// A run names its window once; a second title would change the sequence on its way out.
TEST_F(TitleStack, SecondTitleIsRefused) {
    EXPECT_TRUE(want("a"));
    terminal.answers = {9, -1};
    EXPECT_FALSE(step(Goal::ours));
    EXPECT_FALSE(want("b"));
    EXPECT_TRUE(step(Goal::ours));
    EXPECT_EQ(terminal.shown, push + title("a"));
}

TEST_F(TitleStack, HandlerGivesUpOnceItsPatienceIsOver) {
    want("a");
    terminal.answers.assign(1000000, -1);
    trelvix::title_stack::reach_within(held_, stack_, Goal::ours, 50);
    EXPECT_EQ(terminal.shown, "");
    terminal.answers.clear();
    EXPECT_TRUE(step(Goal::ours));
    EXPECT_EQ(terminal.shown, push + title("a")) << "what gave up is sent whole afterwards";
}

}  // namespace
