// Speed of turning truecolour pictures into paletted ones: exact tables and quantizing.
#include <benchmark/benchmark.h>

#include "platform/imaging/Imaging.h"
#include "player/graphics/NimbraTrueColor.h"

namespace {

// A 320 x 240 RGBA picture of `colours` distinct colours in runs, a few pixels clear.
qav::TDecodedPicture Picture(int colours) {
  qav::TDecodedPicture p;
  p.Width = 320;
  p.Height = 240;
  p.Kind = "RGBA 8-bit";
  for (int i = 0; i < 320 * 240; ++i) {
    const int c = colours > 256 ? i % colours : (i / 3) % colours;
    p.Pixels.insert(p.Pixels.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c * 7), uint8_t(i % 97 == 0 ? 0 : 255)});
  }
  return p;
}

void BM_ConvertExactly255Colours(benchmark::State& state) {
  const qav::TDecodedPicture p = Picture(255);
  qav::NimbraBitmap b;
  for (auto _ : state) {
    qav::ConvertToPaletted(p, b, "x");
    benchmark::DoNotOptimize(b.Pixels.data());
  }
}
BENCHMARK(BM_ConvertExactly255Colours)->Unit(benchmark::kMicrosecond);

void BM_Quantize50000Colours(benchmark::State& state) {
  qav::SetColorQuantizer(qav::platform::MakeColorQuantizer());
  const qav::TDecodedPicture p = Picture(50000);
  qav::NimbraBitmap b;
  for (auto _ : state) {
    qav::ConvertToPaletted(p, b, "x");
    benchmark::DoNotOptimize(b.Pixels.data());
  }
  qav::SetColorQuantizer(nullptr);
}
BENCHMARK(BM_Quantize50000Colours)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
