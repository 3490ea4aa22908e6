// SPDX-License-Identifier: MIT
// How exactly the program paces its count and what that costs, measured end to end through a
// pipe beside the shell loop a user would otherwise write. Prints its figures as Markdown tables.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "count_timing.h"
#include "machine.h"
#include "piped_run.h"
#include "resources.h"
#include "stats.h"
#include "wait.h"

namespace {

using bench::CountTiming;
using bench::Summary;

// Takes all measurements first and prints the tables last. main times the waits, then refusal runs
// of the builds, then confirmed runs of the program and the shell loop by turns. Each child goes
// through run_held, which keeps its input open until a given text shows. Starts and Confirmed
// check every run and collect its figures in vectors, which the print functions reduce to medians
// and percentiles. A run that fails its check throws, and main turns that into a message on stderr
// and exit status 1.
struct Options {
    int waits = 30;    // one-second waits
    int runs = 3;      // confirmed runs of the program, and as many of the shell loop
    int starts = 200;  // refusals, for the time to the prompt
};

// Arguments come in pairs of option and number, so i moves by two, and an option without its
// number throws before argv[i + 1] is read. An option given twice keeps its last value.
Options parse(int argc, char **argv) {
    Options options;
    for (int i = 1; i < argc; i += 2) {
        if (i + 1 == argc) throw std::invalid_argument(std::string("no count for ") + argv[i]);
        const int value = std::atoi(argv[i + 1]);
        // atoi gives 0 for text that does not begin with a number, so this rejects such text
        // together with zero and negative counts. Each measuring loop therefore runs at least
        // once.
        if (value < 1) throw std::invalid_argument(std::string("bad count for ") + argv[i]);
        if (!std::strcmp(argv[i], "--waits"))
            options.waits = value;
        else if (!std::strcmp(argv[i], "--runs"))
            options.runs = value;
        else if (!std::strcmp(argv[i], "--starts"))
            options.starts = value;
        else
            throw std::invalid_argument(std::string("unknown option ") + argv[i]);
    }
    return options;
}

// The alternative: the same lines, with the shell's sleep between the numbers, reading the answer
// first and the final key last.
const std::vector<std::string> shell_loop = {
    "/bin/sh", "-c",
    "read -r answer; echo 'Contando!...'; for i in 10 9 8 7 6 5 4 3 2 1; do echo $i; sleep 1; "
    "done; "
    "echo 'Agora solte o Power Button e segure somente o Home Button...'; "
    "for i in 10 9 8 7 6 5 4 3 2 1; do echo $i; sleep 1; done; "
    "echo 'Seu iPod/iPhone deve estar em modo DFU agora !!! '; read -r key; true"};

double milliseconds(child::Clock::duration time) {
    return std::chrono::duration<double, std::milli>(time).count();
}

// A run, with its peak memory and processor time.
struct Measured {
    child::PipedRun run;
    long peak_rss_kb = 0;
    double cpu_seconds = 0;  // user and system, of the child and the children it waited for
};

// Runs argv on pipes, its input written at once and closed once the output shows `hold_until`,
// where its peak memory is read while it waits for more.
Measured run_held(const std::vector<std::string> &argv, std::string_view input,
                  const char *hold_until) {
    child::PipedOptions options;
    options.end = child::InputEnd::kept_open;
    child::PipedChild running(argv, input, options);
    Measured measured;
    if (running.run_until_shown(hold_until))
        measured.peak_rss_kb = bench::peak_rss_kb_of(running.pid());
    running.close_input();
    rusage usage{};
    measured.run = running.finish(&usage);
    measured.cpu_seconds = bench::cpu_seconds(usage);
#ifdef __linux__
    // The kernel's figure would count this process's memory, so none is better than that one.
    if (measured.peak_rss_kb == 0)
        throw std::runtime_error(argv[0] + " was not found waiting, to read its peak memory");
#else
    // Without /proc the kernel's figure is all there is; macOS gives it in bytes.
    measured.peak_rss_kb = usage.ru_maxrss / 1024;
#endif
    return measured;
}

// Keeps what each wait took beyond 1,000,000 µs: a wait of 1.00006 s gives 60, and one that
// returned early gives a negative number. The steady clock keeps changes of the system time out of
// the figure.
std::vector<double> one_second_waits_late_us(int waits) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> late;
    for (int i = 0; i < waits; ++i) {
        const auto start = Clock::now();
        trelvix::wait(1);
        const std::chrono::duration<double, std::micro> took = Clock::now() - start;
        late.push_back(took.count() - 1e6);
    }
    return late;
}

// Refusal runs of one build: how soon its prompt arrives, and how much memory it takes by then.
// Held at its prompt, it is then refused by the end of its input.
struct Starts {
    // Serves twice: as the text that ends the hold on the input, and as the start of the line
    // whose arrival is recorded.
    static constexpr const char *prompt = "Quando estiver pronto";
    std::vector<double> prompt_ms;
    std::vector<double> peak_rss_kb;

    void add(const char *path) {
        const Measured measured = run_held({path}, "", prompt);
        const size_t before = prompt_ms.size();
        for (const auto &line : measured.run.lines)
            if (line.text.rfind(prompt, 0) == 0) prompt_ms.push_back(milliseconds(line.arrival));
        if (measured.run.status != child::ExitStatus::with_code(0) ||
            prompt_ms.size() != before + 1)
            throw std::runtime_error(std::string(path) + " did not show the prompt and exit 0");
        peak_rss_kb.push_back(static_cast<double>(measured.peak_rss_kb));
    }
};

// The .deb's dynamically linked program and the tarball's static one, taken in turns so that
// both meet the same machine.
struct BothBuilds {
    // portable and floor are filled together, or both stay empty when TRELVIX_PORTABLE_PATH is not
    // defined. The print functions test portable.prompt_ms to tell which.
    Starts dynamic, portable, floor;
};

BothBuilds measure_starts(int starts) {
    BothBuilds builds;
    for (int i = 0; i < starts; ++i) {
        builds.dynamic.add(TRELVIX_PATH);
#ifdef TRELVIX_PORTABLE_PATH
        builds.portable.add(TRELVIX_PORTABLE_PATH);
        builds.floor.add(START_FLOOR_PATH);
#endif
    }
    return builds;
}

struct Confirmed {
    std::vector<CountTiming> timings;
    std::vector<double> peak_rss_kb;
    std::vector<double> cpu_s;

    // Held at the final wait for a key, so that its peak memory can be read then.
    void add(const std::vector<std::string> &argv, const char *who) {
        const Measured measured = run_held(argv, "S\n", "Seu iPod/iPhone deve estar em modo DFU");
        const auto timing = bench::read_count_timing(measured.run.lines);
        if (measured.run.status != child::ExitStatus::with_code(0) || !timing)
            throw std::runtime_error(std::string(who) + " did not count both phases and exit 0");
        timings.push_back(*timing);
        peak_rss_kb.push_back(static_cast<double>(measured.peak_rss_kb));
        cpu_s.push_back(measured.cpu_seconds);
    }

    // Applies field to each run's timing and takes the median across runs, so with the default
    // three runs it is the middle value.
    template <typename Field>
    double median_of(Field field) const {
        std::vector<double> values;
        for (const auto &timing : timings) values.push_back(field(timing));
        return bench::median(values);
    }

    // Pools the gaps of all runs into one sample. Twenty count lines have 19 gaps, so three runs
    // give 57; the gap from the first count's last line to the second count's first is among them.
    std::vector<double> all_gaps_ms() const {
        std::vector<double> gaps;
        for (const auto &timing : timings)
            gaps.insert(gaps.end(), timing.gaps_ms.begin(), timing.gaps_ms.end());
        return gaps;
    }

    // line is a position from 0 to 19 across both counts, not the number printed. Position 0
    // always gives 0, as the ideal moments start from it.
    double median_line_late_ms(size_t line) const {
        return median_of([line](const CountTiming &t) { return t.line_late_ms[line]; });
    }
};

// format is applied to one value at a time, so it must hold exactly one conversion for a double.
void print_summary_row(const char *name, const Summary &s, const char *format) {
    std::printf("| %s |", name);
    for (double value : {s.min, s.median, s.p99, s.max}) {
        std::printf(" ");
        std::printf(format, value);
        std::printf(" |");
    }
    std::printf("\n");
}

// The ratio is taken between absolute values, since a drift can be negative: 0.5 ms for ours and
// 60 ms for theirs print as 120×.
void print_side_by_side(const char *name, double ours, double theirs, const char *format,
                        bool ratio = false) {
    std::printf("| %s | ", name);
    std::printf(format, ours);
    std::printf(" | ");
    std::printf(format, theirs);
    if (ratio) std::printf(" | %.0f×", std::fabs(theirs) / std::fabs(ours));
    std::printf(" |\n");
}

void print_wait(const Summary &late_us) {
    std::printf("## The wait: %zu one-second waits back to back\n\n", late_us.size);
    std::printf("| lateness past the second, µs | min | median | p99 | max |\n");
    std::printf("|---|---:|---:|---:|---:|\n");
    print_summary_row("`trelvix::wait(1)`", late_us, "%.1f");
    std::printf("\nA negative lateness would be a wait cut short: none may be.\n\n");
}

void print_runs(const Confirmed &ours, const Confirmed &theirs) {
    std::printf("## A confirmed run through a pipe, beside a shell loop with `sleep 1`\n\n");
    std::printf("Medians of %zu runs of each.\n\n", ours.timings.size());
    std::printf("| | trelvix | shell loop | ratio of drifts |\n|---|---:|---:|---:|\n");
    // Builds the reader for one count's length. The inner lambda captures count by value, because
    // it runs after the outer call has returned.
    const auto length = [](int count) {
        return [count](const CountTiming &t) { return t.count_length_s[count]; };
    };
    print_side_by_side("first count's length, s (ideal 10.000)", ours.median_of(length(0)),
                       theirs.median_of(length(0)), "%.4f");
    print_side_by_side("second count's length, s (ideal 10.000)", ours.median_of(length(1)),
                       theirs.median_of(length(1)), "%.4f");
    const auto release = [](const CountTiming &t) { return t.release_late_ms; };
    const auto dfu = [](const CountTiming &t) { return t.dfu_late_ms; };
    print_side_by_side("\"Agora solte ...\" late, ms", ours.median_of(release),
                       theirs.median_of(release), "%.3f");
    print_side_by_side("\"Seu iPod ...\" late, ms: the drift over 20 s", ours.median_of(dfu),
                       theirs.median_of(dfu), "%.3f", true);
    // The rows above take a median across runs; these summarise the pooled gaps instead, so min
    // and max are the extremes over all runs.
    const Summary our_gaps = bench::summarize(ours.all_gaps_ms());
    const Summary their_gaps = bench::summarize(theirs.all_gaps_ms());
    print_side_by_side("gap between count lines, min, ms", our_gaps.min, their_gaps.min, "%.3f");
    print_side_by_side("gap, median, ms", our_gaps.median, their_gaps.median, "%.3f");
    print_side_by_side("gap, p99, ms", our_gaps.p99, their_gaps.p99, "%.3f");
    print_side_by_side("gap, max, ms", our_gaps.max, their_gaps.max, "%.3f");
    print_side_by_side("peak RSS, KB", bench::median(ours.peak_rss_kb),
                       bench::median(theirs.peak_rss_kb), "%.0f");
    print_side_by_side("CPU time, s", bench::median(ours.cpu_s), bench::median(theirs.cpu_s),
                       "%.2f");

    std::printf("\n## When each count line arrives: median ms past its ideal moment\n\n");
    std::printf("| line | ideal, s | trelvix | shell loop |\n|---:|---:|---:|---:|\n");
    // line doubles as the ideal second, and the label counts down twice: 0 gives 10, 9 gives 1,
    // and 10 gives 10 again.
    for (size_t line = 0; line < 2 * bench::lines_per_count; ++line)
        std::printf("| %d | %zu | %.3f | %.3f |\n",
                    bench::lines_per_count - static_cast<int>(line % bench::lines_per_count), line,
                    ours.median_line_late_ms(line), theirs.median_line_late_ms(line));
    std::printf("\nIdeal moments count from the first \"10\".\n\n");
}

void print_start(const Summary &prompt_ms) {
    std::printf("## Start to prompt: %zu refusal runs\n\n", prompt_ms.size);
    std::printf("| ms | min | median | p99 | max |\n|---|---:|---:|---:|---:|\n");
    print_summary_row("from starting the program to the prompt's arrival", prompt_ms, "%.3f");
    std::printf("\n");
}

void print_builds(const BothBuilds &builds) {
    std::printf("## The two Linux builds: dynamic (.deb) and static (tarball)\n\n");
    if (builds.portable.prompt_ms.empty()) {
        std::printf("The static program is not built here (TRELVIX_PORTABLE is off).\n\n");
        return;
    }
    std::printf(
        "Medians of %zu refusal runs of each, taken in turns, beside the floor: a static program "
        "that only writes the prompt and waits.\n\n",
        builds.dynamic.prompt_ms.size());
    std::printf("| | dynamic | static | floor |\n|---|---:|---:|---:|\n");
    // The readers passed as figure must capture nothing, or they would not convert to a plain
    // function pointer. The argument order here has to match the header's columns.
    const auto row = [&builds](const char *name, double (*figure)(const Starts &)) {
        std::printf("| %s | %.3f | %.3f | %.3f |\n", name, figure(builds.dynamic),
                    figure(builds.portable), figure(builds.floor));
    };
    row("start to prompt, median, ms",
        [](const Starts &s) { return bench::summarize(s.prompt_ms).median; });
    row("start to prompt, p99, ms",
        [](const Starts &s) { return bench::summarize(s.prompt_ms).p99; });
    std::printf(
        "| peak RSS, KB | %.0f | %.0f | %.0f |\n", bench::median(builds.dynamic.peak_rss_kb),
        bench::median(builds.portable.peak_rss_kb), bench::median(builds.floor.peak_rss_kb));
    std::printf("\n");
}

// The caller decides met, because "within" includes the limit and "under" does not. target is only
// text, so its wording and the caller's comparison must change together.
void print_target(const char *figure, const char *target, double value, const char *format,
                  bool met) {
    std::printf("| %s | %s | ", figure, target);
    std::printf(format, value);
    std::printf(" | %s |\n", met ? "yes" : "**no**");
}

void print_targets(const Confirmed &ours, const Summary &prompt_ms, const Starts &portable) {
    std::printf(
        "## Targets (medians)\n\n| figure | target | measured | met |\n|---|---|---:|---|\n");
    // Both counts are judged by the worse one: medians of 10.002 s and 9.997 s are 2 ms and 3 ms
    // off, so 3 is reported. A short count weighs as much as a long one.
    double worst_count_ms = 0;
    for (int count = 0; count < 2; ++count) {
        const double length =
            ours.median_of([count](const CountTiming &t) { return t.count_length_s[count]; });
        worst_count_ms = std::fmax(worst_count_ms, std::fabs(length - 10) * 1e3);
    }
    print_target("each count, ms off 10 s", "within 5", worst_count_ms, "%.3f",
                 worst_count_ms <= 5);
    const double gap_ms = std::fabs(bench::median(ours.all_gaps_ms()) - 1e3);
    print_target("gap between count lines, ms off 1 s", "within 1", gap_ms, "%.3f", gap_ms <= 1);
    print_target("start to prompt, ms", "under 10", prompt_ms.median, "%.3f",
                 prompt_ms.median < 10);
    const double rss_kb = bench::median(ours.peak_rss_kb);
    print_target("peak RSS, KB", "under 4096", rss_kb, "%.0f", rss_kb < 4096);
    // Without this return the static rows would seem to pass, since the median of an empty sample
    // is 0, which is under both limits.
    if (portable.prompt_ms.empty()) return;
    const double portable_prompt_ms = bench::median(portable.prompt_ms);
    print_target("static: start to prompt, ms", "under 0.5", portable_prompt_ms, "%.3f",
                 portable_prompt_ms < 0.5);
    const double portable_rss_kb = bench::median(portable.peak_rss_kb);
    print_target("static: peak RSS, KB", "under 1536", portable_rss_kb, "%.0f",
                 portable_rss_kb < 1536);
}

}  // namespace

int main(int argc, char **argv) try {
    const Options options = parse(argc, argv);
    std::printf("# Pacing of `trelvix`\n\nMachine: %s.\n\n", bench::describe_machine().c_str());
    // With the defaults, the waits and the six confirmed runs alone take about 150 s, so the
    // heading is flushed now rather than left in the buffer.
    std::fflush(stdout);

    const Summary wait_late_us = bench::summarize(one_second_waits_late_us(options.waits));
    const BothBuilds builds = measure_starts(options.starts);
    const Summary prompt_ms = bench::summarize(builds.dynamic.prompt_ms);
    Confirmed ours, theirs;
    // The two commands alternate, so that a slow spell of the machine is less likely to fall on
    // one of them alone.
    for (int run = 0; run < options.runs; ++run) {
        ours.add({TRELVIX_PATH}, "trelvix");
        theirs.add(shell_loop, "the shell loop");
    }

    // Nothing below runs unless every measurement succeeded, so a failed run leaves the heading
    // without any tables.
    print_wait(wait_late_us);
    print_runs(ours, theirs);
    print_start(prompt_ms);
    print_builds(builds);
    print_targets(ours, prompt_ms, builds.portable);
    return 0;
} catch (const std::exception &error) {
    std::fprintf(stderr, "pacing_bench: %s\n", error.what());
    return 1;
}
