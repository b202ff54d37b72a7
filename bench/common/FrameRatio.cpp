// Frame ratios timed in turns (see FrameRatio.h).
#include "bench/common/FrameRatio.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace qav::bench {

namespace {

using Clock = std::chrono::steady_clock;

// Seconds per call of f over a batch of calls lasting about 3 ms (caches warm after the
// first call, as when a scene draws the same frame kind again and again).
double BatchSeconds(const std::function<void()>& f) {
  const auto start = Clock::now();
  auto now = start;
  int calls = 0;
  for (; now - start < std::chrono::milliseconds(3); now = Clock::now(), ++calls) f();
  return std::chrono::duration<double>(now - start).count() / calls;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

double FrameRatio(const std::function<void()>& plain, const std::function<void()>& frame) {
  std::vector<double> plainTimes, frameTimes;
  const auto start = Clock::now();
  while (Clock::now() - start < std::chrono::milliseconds(400) || plainTimes.size() < 5) {
    plainTimes.push_back(BatchSeconds(plain));
    frameTimes.push_back(BatchSeconds(frame));
  }
  return Median(frameTimes) / Median(plainTimes);
}

void ReportRatio(benchmark::State& state, double ratio, double goal) {
  state.counters["field_x"] = ratio;
  char label[64];
  std::snprintf(label, sizeof label, "goal under %.0fx the field frame: %s", goal, ratio < goal ? "met" : "missed");
  state.SetLabel(label);
}

}  // namespace qav::bench
