// Cost of playing a movie as a share of the game's frame budget: every picture decoded and
// scaled into its rectangle, and its sound decoded and resampled, for two seconds of a
// 30-per-second MPEG-1 movie with sound. share_of_frame is the time this takes over the
// movie's own length (1.0: the whole of every 1/60 s frame). Goal: below 0.1 for the
// package's kind of movie shown at 320 x 240.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/movie/MovieBackends.h"

namespace qav::platform {
namespace {

constexpr int kFps = 30;
constexpr int kSeconds = 2;

// Moving bands of colour with a little noise: pictures that change everywhere, every time.
void Paint(int width, int index, std::vector<uint8_t>& rgb) {
  uint32_t seed = 12345u + static_cast<uint32_t>(index);
  for (size_t p = 0; p + 2 < rgb.size(); p += 3) {
    const size_t pixel = p / 3;
    const int x = static_cast<int>(pixel % static_cast<size_t>(width)), y = static_cast<int>(pixel / static_cast<size_t>(width));
    seed = seed * 1664525u + 1013904223u;
    const int noise = static_cast<int>(seed >> 28);
    rgb[p] = static_cast<uint8_t>(128 + 100 * std::sin((x + index * 3) / 17.0) + noise);
    rgb[p + 1] = static_cast<uint8_t>(128 + 100 * std::sin((y + index * 2) / 13.0) + noise);
    rgb[p + 2] = static_cast<uint8_t>((x + y + index * 4) & 255);
  }
}

std::string MakeMovie(int width, int height) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("qav_movie_bench_" + std::to_string(width) + "x" + std::to_string(height) + ".mpg"))
                               .string();
  MovieFormat format;
  format.width = width;
  format.height = height;
  format.framesPerSecond = kFps;
  std::vector<int16_t> sound;
  for (int i = 0; i < format.soundRate * kSeconds; ++i) {
    const auto v = static_cast<int16_t>(std::lround(8000 * std::sin(i * 0.0627)));
    sound.insert(sound.end(), {v, v});
  }
  std::string why;
  if (!WriteMovie(path, format, kFps * kSeconds, [width](int i, std::vector<uint8_t>& rgb) { Paint(width, i, rgb); },
                  sound, &why))
    return "";
  return path;
}

// args: the movie's width and height; it is shown at 320 x 240 (scaled up, as is, down).
void BM_PlayMovie(benchmark::State& state) {
  const std::string path = MakeMovie(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (path.empty()) {
    state.SkipWithError("the movie could not be written");
    return;
  }
  std::vector<uint16_t> pixels;
  std::vector<int16_t> sound;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    auto movie = MakeMovieDecoder();
    if (!movie->Open(path, nullptr)) {
      state.SkipWithError("the movie could not be opened");
      break;
    }
    movie->SetOutputSize(320, 240);
    double time = 0;
    while (movie->NextPicture(pixels, time)) {
      movie->DecodeSoundUntil(time + 250);
      sound.clear();
      movie->TakeSound(sound);
    }
    benchmark::DoNotOptimize(pixels.data());
  }
  const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
  if (state.iterations() > 0)
    state.counters["share_of_frame"] = spent.count() / (static_cast<double>(state.iterations()) * kSeconds);
  std::filesystem::remove(path);
}
BENCHMARK(BM_PlayMovie)->Args({160, 120})->Args({320, 240})->Args({640, 480})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qav::platform
