// SPDX-License-Identifier: MIT
// trelvix.exe in Wine's console, on a pseudo-terminal that is its controlling terminal: the
// Windows program as a person at its console window sees it, with the real title, pause and
// Ctrl-C of the platform.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "console_screen.h"
#include "count_pacing.h"
#include "pty_session.h"
#include "script_texts.h"

namespace {

using namespace std::chrono_literals;
using child::Clock;
using child::ExitStatus;

// Wine's own, in the words of LC_ALL=C; no line end follows the key.
const std::string pause_prompt = "Press any key to continue... ";

child::TerminalOptions wine_console(bool on_one_processor) {
    child::TerminalOptions options;
    options.on_one_processor = on_one_processor;
    options.environment = {"WINEPREFIX=" WINE_PREFIX, "XDG_RUNTIME_DIR=" WINE_RUNTIME_DIR,
                           "WINEDEBUG=-all", "LC_ALL=C"};
    options.columns = 400;  // so that the console's own wrapping breaks no line
    return options;
}

// The program as shipped, or its test build on a clock five times as fast where a case needs
// only reach the pause.
class InWinesConsole : public testing::Test {
  protected:
    explicit InWinesConsole(const char *program = TRELVIX_PATH, bool whole_count = true)
        : session({WINE64, program}, wine_console(whole_count)) {}

    child::PtySession session;

    console::Screen screen() const { return console::read_screen(session.screen()); }

    bool shows(const std::string &text, Clock::duration timeout = 60s) {
        return session.read_until(
            [&text](const std::string &output) {
                return console::read_screen(output).text.find(text) != std::string::npos;
            },
            timeout);
    }

    // Keys typed before the console reads them itself would be echoed by the terminal, and
    // their Enter would come as a line feed, which the console does not take for Enter. The
    // first read can take seconds while Wine readies the console.
    void type_once_read(std::string_view keys) {
        ASSERT_TRUE(session.wait_for_single_key_modes(30s));
        session.type(keys);
    }

    // The lines shown, each with the moment its line end arrived.
    std::vector<child::Line> lines() const {
        const console::Screen shown = screen();
        return child::lines_of(shown.text, [this, &shown](size_t line_end) {
            const auto line = std::count(shown.text.begin(), shown.text.begin() + line_end, '\n');
            return session.arrival_of(shown.line_ends[static_cast<size_t>(line)]);
        });
    }

    void expect_terminal_as_found() {
        EXPECT_TRUE(child::same_modes(session.modes(), session.initial_modes()));
        if (!session.others_on_terminal()) GTEST_SKIP() << "no /proc to find Wine's processes in";
        const auto deadline = Clock::now() + 10s;
        while (!session.others_on_terminal()->empty() && Clock::now() < deadline)
            std::this_thread::sleep_for(50ms);
        EXPECT_EQ(session.others_on_terminal(), std::vector<pid_t>{})
            << "a process of Wine's console is left on the terminal";
    }
};

TEST_F(InWinesConsole, ConfirmedRunNamesTheWindowOnceCountsLiveAndEndsOnOneKey) {
    ASSERT_TRUE(shows(texts::intro));
    ASSERT_TRUE(session.wait_for_single_key_modes(30s));
    const Clock::duration answered = session.elapsed();
    ASSERT_NO_FATAL_FAILURE(type_once_read("s\r"));
    ASSERT_TRUE(shows(pause_prompt));
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(session.running()) << "the pause must wait for a key";

    ASSERT_NO_FATAL_FAILURE(type_once_read("x"));
    EXPECT_EQ(session.wait_for_exit(5s), ExitStatus::with_code(0));
    EXPECT_EQ(screen().osc_commands, std::vector<std::string>{"0;" + texts::window_title});
    EXPECT_EQ(screen().text, texts::intro + "s\n" + texts::after_consent(pause_prompt));
    pacing::expect_paced(lines(), answered, answered);
    expect_terminal_as_found();
}

class InWinesConsoleOnAFastClock : public InWinesConsole {
  protected:
    InWinesConsoleOnAFastClock() : InWinesConsole(TRELVIX_FAST_CLOCK_PATH, false) {}
};

// A key pressed during the count waits in the console's input, where the pause would take it and
// end at once: the window would close as the last message appears. Nothing typed is shown,
// either, since the console echoes only what a read takes.
TEST_F(InWinesConsoleOnAFastClock, KeyTypedDuringTheCountNeitherEndsThePauseNorShows) {
    ASSERT_TRUE(shows(texts::intro));
    ASSERT_NO_FATAL_FAILURE(type_once_read("s\r"));
    ASSERT_TRUE(shows(texts::counting + "10\n"));
    session.type("x");
    ASSERT_TRUE(shows(pause_prompt));
    std::this_thread::sleep_for(2s);
    EXPECT_TRUE(session.running()) << "the key typed during the count ended the pause";

    session.type("y");
    EXPECT_EQ(session.wait_for_exit(10s), ExitStatus::with_code(0));
    EXPECT_EQ(screen().text, texts::intro + "s\n" + texts::after_consent(pause_prompt));
}

// Wine reports status 0 here, where Windows reports 0xC000013A: the status is left alone.
TEST_F(InWinesConsoleOnAFastClock, CtrlCAtThePauseEndsItAndLeavesTheTerminalAsFound) {
    ASSERT_TRUE(shows(texts::intro));
    ASSERT_NO_FATAL_FAILURE(type_once_read("s\r"));
    ASSERT_TRUE(shows(pause_prompt));
    // Windows, and Wine 8, end every process on the console at Ctrl-C, whenever it comes. Wine
    // 10's console drops one that comes while the pause's prompt is shown but its read of the key
    // has not begun: the key waits until that read surely has.
    if (WINE_MAJOR_VERSION > 8) std::this_thread::sleep_for(3s);

    ASSERT_NO_FATAL_FAILURE(type_once_read("\x03"));
    EXPECT_NE(session.wait_for_exit(10s), ExitStatus::killed_by(SIGKILL)) << "it did not end";
    expect_terminal_as_found();
}

}  // namespace
