// SPDX-License-Identifier: MIT
// The guard's handlers, installed in a child of the test: each action runs with the other signals
// held, so that no second handler finds the terminal half changed.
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

TEST(SignalGuardDeathTest, ActionsRunWithTheOtherSignalsHeld) {
    EXPECT_EXIT(
        {
            trelvix::signal_guard::install({nothing, exit_with_whether_sigterm_is_held, nothing});
            std::raise(SIGCONT);
        },
        testing::ExitedWithCode(held_status), "");
}

}  // namespace
