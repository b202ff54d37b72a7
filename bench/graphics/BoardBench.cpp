// Drawing speed against the physical floor: every figure is printed as nanoseconds per
// drawn pixel and as a ratio to clearing a 320 x 240 board in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>
#endif

#include "player/graphics/NimbraBoard.h"
#include "player/graphics/NimbraSimd.h"

namespace qav {
namespace {

constexpr int kW = 320;
constexpr int kH = 240;

// A sheet with a full palette and varied indices; `zeroShare` (0..100) of every 16 x 16
// tile is index 0, as a block at the tile's edge, the way sprites and upper tiles look.
TNimbraSheet MakeSheet(int w, int h, int zeroShare) {
  TNimbraSheet s(w, h);
  for (int i = 0; i < 256; ++i) s.SetPaletteEntry(i, i, (i * 3) & 255, (i * 7) & 255);
  uint32_t seed = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      seed = seed * 1103515245 + 12345;
      const bool clear = (x % 16) * 100 < zeroShare * 16 && (y % 16) >= 4;
      s.Row(y)[x] = clear ? 0 : static_cast<uint8_t>(1 + (seed >> 16) % 255);
    }
  s.RebuildColors();
  return s;
}

void SetPixels(benchmark::State& state, double pixels) {
  state.counters["px"] = pixels;
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * pixels));
}

void BM_BoardClear(benchmark::State& state) {
  TNimbraBoard board(kW, kH);
  for (auto _ : state) {
    board.ClearBoard();
    benchmark::DoNotOptimize(board.Row(0));
    benchmark::ClobberMemory();
  }
  SetPixels(state, kW * kH);
}

void BM_DrawOpaque(benchmark::State& state) {
  TNimbraBoard board(kW, kH);
  TNimbraSheet sheet = MakeSheet(kW, kH, 0);
  for (auto _ : state) {
    board.Draw(0, 0, sheet, sheet.BoundsRect());
    benchmark::ClobberMemory();
  }
  SetPixels(state, kW * kH);
}

void BM_DrawTransparent(benchmark::State& state) {
  TNimbraBoard board(kW, kH);
  TNimbraSheet sheet = MakeSheet(kW, kH, static_cast<int>(state.range(0)));
  sheet.Transparent = true;
  for (auto _ : state) {
    board.Draw(0, 0, sheet, sheet.BoundsRect());
    benchmark::ClobberMemory();
  }
  SetPixels(state, kW * kH);
}

void BM_DrawOpacity50(benchmark::State& state) {
  TNimbraBoard board(kW, kH);
  TNimbraSheet sheet = MakeSheet(kW, kH, 0);
  sheet.Opacity = 128;
  for (auto _ : state) {
    board.Draw(0, 0, sheet, sheet.BoundsRect());
    benchmark::ClobberMemory();
  }
  SetPixels(state, kW * kH);
}

// Stretches a source of (320 / scale) x (240 / scale) over the whole board; scale in percent.
void BM_Stretch(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  TNimbraBoard board(kW, kH);
  TNimbraSheet sheet = MakeSheet(kW * 100 / scale, kH * 100 / scale, 0);
  const TRect dest{0, 0, kW - 1, kH};  // one column short, so scale 100 stretches too
  for (auto _ : state) {
    board.StretchDraw(dest, sheet, sheet.BoundsRect());
    benchmark::ClobberMemory();
  }
  SetPixels(state, (kW - 1) * kH);
}

void BM_Rotate(benchmark::State& state) {
  TNimbraBoard board(kW, kH);
  TNimbraSheet sheet = MakeSheet(kW, kH, 0);
  for (auto _ : state) {
    board.RotateDraw(kW / 2, kH / 2, sheet, sheet.BoundsRect(), kW / 2, kH / 2, 21, 1);
    benchmark::ClobberMemory();
  }
  SetPixels(state, kW * kH);
}

void BM_Wave(benchmark::State& state) {
  TNimbraBoard board(kW, kH);
  TNimbraSheet sheet = MakeSheet(kW, kH, 0);
  int phase = 0;
  for (auto _ : state) {
    board.WaveDraw(kW / 2, kH / 2, sheet, sheet.BoundsRect(), kW / 2, kH / 2, 8, 4, phase++, 1);
    benchmark::ClobberMemory();
  }
  SetPixels(state, kW * kH);
}

void BM_FillColor(benchmark::State& state) {
  TNimbraBoard board(kW, kH);
  int i = 0;
  for (auto _ : state) {
    board.FillColor(board.BoundsRect(), i & 255, 40, 90);
    ++i;
    benchmark::ClobberMemory();
  }
  SetPixels(state, kW * kH);
}

// One cross-fade step of two whole boards.
void BM_CrossFade(benchmark::State& state) {
  TNimbraBoard board(kW, kH), a(kW, kH), b(kW, kH);
  a.FillColor(a.BoundsRect(), 10, 200, 30);
  b.FillColor(b.BoundsRect(), 200, 100, 50);
  int i = 0;
  for (auto _ : state) {
    const int h = 256 - (i++ % 41) * 32 / 5;
    MixBoards(board, a, b, h, 257 - h);
    benchmark::ClobberMemory();
  }
  SetPixels(state, kW * kH);
}

void BM_Convert565To8888(benchmark::State& state) {
  TNimbraBoard board(kW, kH);
  std::vector<uint32_t> out(static_cast<size_t>(kW) * kH);
  for (auto _ : state) {
    Convert565To8888(board.Pixels(), out.data());
    benchmark::ClobberMemory();
  }
  SetPixels(state, kW * kH);
}

// A field frame: two layers of 16 x 16 tiles (the upper one with index 0) and 30
// transparent 24 x 32 sprites, drawn from a chipset-like and a charset-like sheet.
void BM_FieldFrame(benchmark::State& state) {
  TNimbraBoard board(kW, kH);
  TNimbraSheet chips = MakeSheet(480, 256, 0);
  TNimbraSheet upper = MakeSheet(480, 256, 40);
  upper.Transparent = true;
  TNimbraSheet chars = MakeSheet(288, 256, 35);
  chars.Transparent = true;
  for (auto _ : state) {
    for (int layer = 0; layer < 2; ++layer) {
      TNimbraSheet& sheet = layer == 0 ? chips : upper;
      for (int ty = 0; ty < kH / 16; ++ty)
        for (int tx = 0; tx < kW / 16; ++tx) {
          const int tile = (tx * 7 + ty * 13 + layer) % 480;
          board.Draw(tx * 16, ty * 16, sheet, RectXYWH((tile % 30) * 16, (tile / 30) * 16, 16, 16));
        }
    }
    for (int i = 0; i < 30; ++i)
      board.Draw((i * 37) % (kW - 24), (i * 53) % (kH - 32), chars, RectXYWH((i % 12) * 24, (i % 8) * 32, 24, 32));
    benchmark::ClobberMemory();
  }
  SetPixels(state, 2 * kW * kH + 30 * 24 * 32);
}

// The field frame as the field draws it now: the panorama in four wrapped copies, both
// tile layers from their composed sheets of indices one row of cells at a time (through
// the chipset's colours), then the 30 sprites.
void BM_FieldFrameComposed(benchmark::State& state) {
  TNimbraBoard board(kW, kH);
  TNimbraSheet panorama = MakeSheet(kW + 16, kH + 16, 0);
  TNimbraSheet chips = MakeSheet(480, 256, 0);
  TNimbraSheet lower = MakeSheet(22 * 16, 17 * 16, 0);  // the composed layers (indices only)
  TNimbraSheet upperLayer = MakeSheet(22 * 16, 17 * 16, 40);
  TNimbraSheet upper = MakeSheet(480, 256, 40);  // the chipset drawn transparent
  upper.Transparent = true;
  TNimbraSheet chars = MakeSheet(288, 256, 35);
  chars.Transparent = true;
  int offset = 0;
  for (auto _ : state) {
    board.ClearBoard();
    const int ox = offset++ % kW, oy = 37;
    board.Draw(0, 0, panorama, RectXYWH(ox, oy, kW - ox, kH - oy));
    board.Draw(kW - ox, 0, panorama, RectXYWH(0, oy, ox, kH - oy));
    board.Draw(0, kH - oy, panorama, RectXYWH(ox, 0, kW - ox, oy));
    board.Draw(kW - ox, kH - oy, panorama, RectXYWH(0, 0, ox, oy));
    for (int r = 0; r < 17; ++r) board.DrawThrough(-21, r * 16 - 21, lower, RectXYWH(0, r * 16, 22 * 16, 16), chips);
    for (int r = 0; r < 17; ++r)
      board.DrawThrough(-21, r * 16 - 21, upperLayer, RectXYWH(0, r * 16, 22 * 16, 16), upper);
    for (int i = 0; i < 30; ++i)
      board.Draw((i * 37) % (kW - 24), (i * 53) % (kH - 32), chars, RectXYWH((i % 12) * 24, (i % 8) * 32, 24, 32));
    benchmark::ClobberMemory();
  }
  // Per pixel of the screen: the whole frame is one screen's worth of work.
  SetPixels(state, kW * kH);
}

BENCHMARK(BM_BoardClear);
BENCHMARK(BM_DrawOpaque);
BENCHMARK(BM_DrawTransparent)->Arg(30)->Arg(60);
BENCHMARK(BM_DrawOpacity50);
BENCHMARK(BM_Stretch)->Arg(50)->Arg(100)->Arg(200);
BENCHMARK(BM_Rotate);
BENCHMARK(BM_Wave);
BENCHMARK(BM_FillColor);
BENCHMARK(BM_CrossFade);
BENCHMARK(BM_Convert565To8888);
BENCHMARK(BM_FieldFrame);
BENCHMARK(BM_FieldFrameComposed);

// Prints the usual table, then each benchmark as ns per pixel and as a ratio to the
// board clear of this run. With --benchmark_repetitions the figures are the medians of the
// single runs (the aggregate rows are not used).
class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.iterations == 0 || run.run_type != Run::RT_Iteration) continue;
      const auto px = run.counters.find("px");
      if (px == run.counters.end() || px->second.value <= 0) continue;
      const double nsPerIteration = run.real_accumulated_time * 1e9 / static_cast<double>(run.iterations);
      const std::string name = run.run_name.str();
      if (results_.find(name) == results_.end()) order_.push_back(name);
      results_[name].push_back({nsPerIteration, nsPerIteration / px->second.value});
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    double clear = 0;
    for (const auto& [name, runs] : results_)
      if (name.rfind("BM_BoardClear", 0) == 0) clear = Median(runs).nsPerPixel;
    std::printf("\n%-28s %5s %12s %10s %10s\n", "benchmark", "runs", "us/call", "ns/pixel", "x clear");
    for (const std::string& name : order_) {
      const Figures m = Median(results_[name]);
      std::printf("%-28s %5zu %12.2f %10.3f %10.2f\n", name.c_str(), results_[name].size(), m.nsPerIteration / 1000,
                  m.nsPerPixel, clear > 0 ? m.nsPerPixel / clear : 0.0);
    }
    if (clear <= 0) return;
    // The speed goals, each a multiple of the board clear; they are meant for the AVX2
    // kernels (QAV_SIMD=avx2 on a processor with AVX-512).
    static const struct {
      const char* name;
      double limit;
    } goals[] = {{"BM_DrawOpaque", 3},          {"BM_DrawTransparent/30", 5}, {"BM_DrawTransparent/60", 5},
                 {"BM_DrawOpacity50", 8},       {"BM_CrossFade", 10},         {"BM_Convert565To8888", 4},
                 {"BM_FieldFrame", 12},         {"BM_FieldFrameComposed", 12}};
    std::printf("\ngoals (kernels %s):\n", simd::LevelName(simd::ActiveLevel()));
    for (const auto& goal : goals) {
      const auto it = results_.find(goal.name);
      if (it == results_.end()) continue;
      const double ratio = Median(it->second).nsPerPixel / clear;
      std::printf("%-28s %10.2f x clear, goal %4.1f x: %s\n", goal.name, ratio, goal.limit,
                  ratio <= goal.limit ? "holds" : "MISSED");
    }
  }

private:
  struct Figures {
    double nsPerIteration;
    double nsPerPixel;
  };
  static Figures Median(std::vector<Figures> runs) {
    std::sort(runs.begin(), runs.end(), [](const Figures& a, const Figures& b) { return a.nsPerPixel < b.nsPerPixel; });
    return runs[runs.size() / 2];
  }
  std::map<std::string, std::vector<Figures>> results_;
  std::vector<std::string> order_;
};

// The processor's brand string and the vector extensions that matter here.
std::string CpuLine() {
  std::string line = "unknown processor";
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  unsigned regs[12] = {};
  if (__get_cpuid(0x80000002, &regs[0], &regs[1], &regs[2], &regs[3]) &&
      __get_cpuid(0x80000003, &regs[4], &regs[5], &regs[6], &regs[7]) &&
      __get_cpuid(0x80000004, &regs[8], &regs[9], &regs[10], &regs[11])) {
    char brand[49] = {};
    std::memcpy(brand, regs, 48);
    line = brand;
    line.erase(0, line.find_first_not_of(' '));
    line.erase(line.find_last_not_of(' ') + 1);
  }
  __builtin_cpu_init();
  line += std::string(", avx2 ") + (__builtin_cpu_supports("avx2") ? "yes" : "no");
  line += std::string(", avx512vbmi ") + (__builtin_cpu_supports("avx512vbmi") ? "yes" : "no");
#endif
  return line;
}

}  // namespace
}  // namespace qav

// QAV_SIMD=plain|sse2|avx2|avx512 caps the kernels measured (QAV_BENCH_SCALAR=1 is the
// same as QAV_SIMD=plain).
int main(int argc, char** argv) {
  const char* scalar = std::getenv("QAV_BENCH_SCALAR");
  if (scalar != nullptr && std::string(scalar) == "1") qav::simd::ForceLevel(qav::simd::Level::Plain);
  std::printf("cpu: %s\n", qav::CpuLine().c_str());
  std::printf("kernels: %s (best on this processor: %s)\n", qav::simd::LevelName(qav::simd::ActiveLevel()),
              qav::simd::LevelName(qav::simd::SupportedLevel()));
  std::printf("build: %s\n", QAV_BUILD_TYPE);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  qav::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
