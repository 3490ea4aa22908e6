// SPDX-License-Identifier: MIT
// The benchmark publishes what it reads off a run's output, so the reading itself must be right.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "count_timing.h"
#include "piped_run.h"
#include "resources.h"
#include "stats.h"

namespace {

child::Clock::duration seconds(double value) {
    return std::chrono::duration_cast<child::Clock::duration>(std::chrono::duration<double>(value));
}

// A confirmed run's output, each count line `late_ms[i]` past its second after the first one.
std::vector<child::Line> run_with(const std::vector<double> &late_ms, double release_late_ms,
                                  double dfu_late_ms) {
    const double first = 3.0;  // the first count line comes a while after the start
    std::vector<child::Line> lines{{"Contando!...", seconds(first)}};
    for (size_t i = 0; i < late_ms.size(); ++i) {
        if (i == 10)
            lines.push_back({"Agora solte o Power Button e segure somente o Home Button...",
                             seconds(first + 10 + release_late_ms / 1e3)});
        lines.push_back({std::to_string(10 - i % 10), seconds(first + i + late_ms[i] / 1e3)});
    }
    lines.push_back({"Seu iPod/iPhone deve estar em modo DFU agora !!! ",
                     seconds(first + 20 + dfu_late_ms / 1e3)});
    return lines;
}

TEST(CountTiming, ReadsLatenessGapsLengthsAndDriftFromTheArrivals) {
    std::vector<double> late_ms(20, 0.0);
    late_ms[5] = 4;   // one line held back by 4 ms
    late_ms[10] = 2;  // the second count starts 2 ms late
    const auto timing = bench::read_count_timing(run_with(late_ms, 1.5, 7));
    ASSERT_TRUE(timing);
    ASSERT_EQ(timing->line_late_ms.size(), 20u);
    EXPECT_NEAR(timing->line_late_ms[5], 4, 1e-6);
    ASSERT_EQ(timing->gaps_ms.size(), 19u);
    EXPECT_NEAR(timing->gaps_ms[4], 1004, 1e-6);
    EXPECT_NEAR(timing->gaps_ms[5], 996, 1e-6);
    EXPECT_NEAR(timing->count_length_s[0], 10.0015, 1e-9);
    EXPECT_NEAR(timing->count_length_s[1], 10.005, 1e-9);
    EXPECT_NEAR(timing->release_late_ms, 1.5, 1e-6);
    EXPECT_NEAR(timing->dfu_late_ms, 7, 1e-6);
}

TEST(CountTiming, RefusesAnOutputWithoutBothCountsAndTheirMessages) {
    auto lines = run_with(std::vector<double>(20, 0.0), 0, 0);
    auto without = [&lines](const std::string &text) {
        auto kept = lines;
        for (auto it = kept.begin(); it != kept.end(); ++it)
            if (it->text.rfind(text, 0) == 0) {
                kept.erase(it);
                break;
            }
        return kept;
    };
    EXPECT_FALSE(bench::read_count_timing(without("7")));
    EXPECT_FALSE(bench::read_count_timing(without("Agora solte")));
    EXPECT_FALSE(bench::read_count_timing(without("Seu iPod")));
    EXPECT_FALSE(bench::read_count_timing({}));
}

TEST(Summary, GivesNearestRankOrderStatistics) {
    struct Case {
        std::vector<double> sample;
        double min, median, p99, max;
    };
    std::vector<double> hundred;
    for (int i = 100; i >= 1; --i) hundred.push_back(i);
    for (const Case &c : {Case{{7}, 7, 7, 7, 7}, Case{{4, 1, 3, 2}, 1, 2.5, 4, 4},
                          Case{hundred, 1, 50.5, 99, 100}, Case{{}, 0, 0, 0, 0}}) {
        const auto s = bench::summarize(c.sample);
        EXPECT_EQ(s.size, c.sample.size());
        EXPECT_EQ(s.min, c.min);
        EXPECT_EQ(s.median, c.median);
        EXPECT_EQ(s.p99, c.p99);
        EXPECT_EQ(s.max, c.max);
    }
}

#ifdef __linux__
// A forked child shares this process's memory until it starts the program, and the kernel's
// peak for the child counts that: the benchmark would publish its own size as the program's.
TEST(PeakMemory, ReportsThePeakMemoryOfTheProgramNotOfTheProcessThatStartedIt) {
    constexpr size_t big = 64u << 20;
    const std::unique_ptr<char[]> ballast(new char[big]);
    std::memset(ballast.get(), 1, big);  // resident, so this process's peak is past 64 MB

    child::PipedOptions held;
    held.end = child::InputEnd::kept_open;
    child::PipedChild running({"/bin/sh", "-c", "echo ready; read -r answer; exit 0"}, "", held);
    ASSERT_TRUE(running.run_until_shown("ready"));
    const long peak_rss_kb = bench::peak_rss_kb_of(running.pid());
    running.close_input();
    const auto run = running.finish();
    ASSERT_EQ(run.status, child::ExitStatus::with_code(0));
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_GT(peak_rss_kb, 0);
    EXPECT_LT(peak_rss_kb, 16 * 1024) << "the shell cannot need 16 MB";
    EXPECT_EQ(ballast[big - 1], 1);
}

TEST(PeakMemory, ReadsThePeakFromAProcStatusText) {
    EXPECT_EQ(bench::peak_rss_kb_in_status("Name:\tsh\nVmPeak:\t  9000 kB\nVmHWM:\t    1172 kB\n"),
              1172);
    EXPECT_EQ(bench::peak_rss_kb_in_status("Name:\tzombie\n"), 0);
}
#endif

}  // namespace
