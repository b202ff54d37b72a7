// Drawing speed against the physical floor: every figure is printed as nanoseconds per
// drawn pixel and as a ratio to clearing a 320 x 240 board in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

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

BENCHMARK(BM_BoardClear);
BENCHMARK(BM_DrawOpaque);
BENCHMARK(BM_DrawTransparent)->Arg(30)->Arg(60);
BENCHMARK(BM_DrawOpacity50);
BENCHMARK(BM_Stretch)->Arg(50)->Arg(100)->Arg(200);
BENCHMARK(BM_Rotate);
BENCHMARK(BM_Wave);
BENCHMARK(BM_Convert565To8888);
BENCHMARK(BM_FieldFrame);

// Prints the usual table, then each benchmark as ns per pixel and as a ratio to the
// board clear of this run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.iterations == 0) continue;
      const auto px = run.counters.find("px");
      if (px == run.counters.end()) continue;
      const double nsPerIteration = run.real_accumulated_time * 1e9 / static_cast<double>(run.iterations);
      results_.push_back({run.benchmark_name(), nsPerIteration, nsPerIteration / px->second.value});
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    double clear = 0;
    for (const auto& r : results_)
      if (r.name.rfind("BM_BoardClear", 0) == 0) clear = r.nsPerPixel;
    std::printf("\n%-28s %12s %10s %10s\n", "benchmark", "us/call", "ns/pixel", "x clear");
    for (const auto& r : results_)
      std::printf("%-28s %12.2f %10.3f %10.2f\n", r.name.c_str(), r.nsPerIteration / 1000, r.nsPerPixel,
                  clear > 0 ? r.nsPerPixel / clear : 0.0);
  }

private:
  struct Result {
    std::string name;
    double nsPerIteration;
    double nsPerPixel;
  };
  std::vector<Result> results_;
};

}  // namespace
}  // namespace qav

// QAV_BENCH_SCALAR=1 measures the portable loops instead of the vector kernels.
int main(int argc, char** argv) {
  const char* scalar = std::getenv("QAV_BENCH_SCALAR");
  if (scalar != nullptr && std::string(scalar) == "1") qav::simd::SetVectorKernelsEnabled(false);
  std::printf("vector kernels: %s\n", qav::simd::HasLookup512() ? "on" : "off");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  qav::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
