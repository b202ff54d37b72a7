// Two frames timed in turns, so that a busy machine slows both alike: the ratio of their
// median times, and a benchmark counter and label saying whether it meets a goal.
#pragma once
#include <benchmark/benchmark.h>

#include <functional>

namespace qav::bench {

// Median time per call of `frame` over that of `plain`, each timed in batches of about
// 3 ms, the two taking turns for about 400 ms.
double FrameRatio(const std::function<void()>& plain, const std::function<void()>& frame);

// Sets the counter "field_x" to `ratio` and the label to whether it is under `goal`.
void ReportRatio(benchmark::State& state, double ratio, double goal);

}  // namespace qav::bench
