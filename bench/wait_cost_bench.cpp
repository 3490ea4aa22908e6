// SPDX-License-Identifier: MIT
// What the wait costs when it has nothing to wait for: its clock readings and nothing else.
#include <benchmark/benchmark.h>

#include "runtime.h"
#include "wait.h"

namespace {

void ZeroSecondWait(benchmark::State &state) {
    for (auto _ : state) trelvix::wait(0);
}
BENCHMARK(ZeroSecondWait);

void ClockReading(benchmark::State &state) {
    for (auto _ : state) benchmark::DoNotOptimize(trelvix::runtime::clock());
}
BENCHMARK(ClockReading);

}  // namespace

BENCHMARK_MAIN();
