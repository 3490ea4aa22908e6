// SPDX-License-Identifier: MIT
// The guard's handlers and its Held, tried in a child of the test: each action runs with the other
// signals held, and so does whatever runs under a Held, so that no handler finds the terminal half
// changed.
#include "posix/signal_guard.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <csignal>

namespace {

constexpr int held_status = 10;
constexpr int let_through_status = 11;

void exit_with_whether_sigterm_is_held() {
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    _exit(sigismember(&mask, SIGTERM) == 1 ? held_status : let_through_status);
}

void nothing() {}

volatile sig_atomic_t arrived = 0;
void note_arrival(int) { arrived = 1; }

TEST(SignalGuardDeathTest, ActionsRunWithTheOtherSignalsHeld) {
    EXPECT_EXIT(
        {
            trelvix::signal_guard::install({nothing, exit_with_whether_sigterm_is_held, nothing});
            std::raise(SIGCONT);
        },
        testing::ExitedWithCode(held_status), "");
}

// A signal that comes while the signals are held waits until they are let go.
TEST(SignalGuardDeathTest, HeldKeepsASignalBackUntilItEnds) {
    EXPECT_EXIT(
        {
            std::signal(SIGUSR1, note_arrival);
            {
                trelvix::signal_guard::Held held;
                std::raise(SIGUSR1);
                if (arrived) _exit(let_through_status);
            }
            _exit(arrived ? held_status : 0);
        },
        testing::ExitedWithCode(held_status), "");
}

}  // namespace
