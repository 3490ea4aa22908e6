// SPDX-License-Identifier: MIT
// Job control's handlers, installed in a child of the test: each runs with the other signals held,
// so that no handler finds the terminal half changed.
#include "posix/job_control.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>

namespace {

constexpr int held_status = 10;
constexpr int let_through_status = 11;

TEST(JobControlDeathTest, HandlersRunWithTheOtherSignalsHeld) {
    EXPECT_EXIT(
        {
            trelvix::job_control::install();
            for (int caught : {SIGCONT, SIGTSTP, SIGINT}) {
                struct sigaction action {};
                sigaction(caught, nullptr, &action);
                if (!sigismember(&action.sa_mask, SIGTERM)) _exit(let_through_status);
            }
            _exit(held_status);
        },
        testing::ExitedWithCode(held_status), "");
}

}  // namespace
