// SPDX-License-Identifier: MIT
// Which terminals get a title: only those known to take one, and to give the user's own back.
#include "posix/title.h"

#include <gtest/gtest.h>

namespace {

struct Environment {
    const char *name;
    trelvix::title::Environment variables;
    bool titled;
};
void PrintTo(const Environment &environment, std::ostream *out) { *out << environment.name; }

class TitleSupport : public testing::TestWithParam<Environment> {};

TEST_P(TitleSupport, OnlyWhereTheUsersTitleComesBack) {
    EXPECT_EQ(trelvix::title::restorable(GetParam().variables), GetParam().titled);
}

const char *const sty = "1234.pts-0.host";
const char *const tmux = "/tmp/tmux-0/default,5678,0";

INSTANTIATE_TEST_SUITE_P(
    Terminals, TitleSupport,
    testing::Values(Environment{"Xterm", {"xterm-256color", nullptr, nullptr}, true},
                    Environment{"Kitty", {"xterm-kitty", nullptr, nullptr}, true},
                    Environment{"Rxvt", {"rxvt-unicode-256color", nullptr, nullptr}, true},
                    Environment{"Alacritty", {"alacritty", nullptr, nullptr}, true},
                    Environment{"Foot", {"foot", nullptr, nullptr}, true},
                    Environment{"St", {"st-256color", nullptr, nullptr}, true},
                    Environment{"PlainSt", {"st", nullptr, nullptr}, true},
                    Environment{"NoTerm", {nullptr, nullptr, nullptr}, false},
                    Environment{"EmptyTerm", {"", nullptr, nullptr}, false},
                    Environment{"LinuxConsole", {"linux", nullptr, nullptr}, false},
                    Environment{"Vt100", {"vt100", nullptr, nullptr}, false},
                    Environment{"Unknown", {"foo", nullptr, nullptr}, false},
                    Environment{"StartsLikeSt", {"sterm", nullptr, nullptr}, false},
                    Environment{"Dumb", {"dumb", nullptr, nullptr}, false},
                    Environment{"BsdConsole", {"cons25", nullptr, nullptr}, false},
                    Environment{"Emacs", {"emacs", nullptr, nullptr}, false},
                    Environment{"Screen", {"screen.xterm-256color", sty, nullptr}, false},
                    Environment{"ScreenOverSsh", {"screen", nullptr, nullptr}, false},
                    Environment{"ScreenOverSshWithXtermsTerm",
                                {"screen.xterm-256color", nullptr, nullptr},
                                false},
                    Environment{"Tmux", {"tmux-256color", nullptr, tmux}, true},
                    Environment{"TmuxWithScreensTerm", {"screen-256color", nullptr, tmux}, true},
                    Environment{"TmuxOverSsh", {"tmux-256color", nullptr, nullptr}, true},
                    Environment{"TmuxInsideScreen", {"tmux-256color", sty, tmux}, true},
                    Environment{"ScreenInsideTmux", {"screen", sty, tmux}, false},
                    Environment{"UnknownInsideTmux", {"foo", nullptr, tmux}, false}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
