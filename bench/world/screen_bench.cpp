// A field frame with every screen effect at once against the plain frame: a tinted,
// flashing screen with rain at full strength and fifty 64 x 48 pictures, half of them
// turning or rippling. The plain frame is a full-screen map picture drawn once.
// Goal: the effects frame under 3x the plain one; tint and flash rebuild a sheet's colour
// table only when they change (a fade that stands still rebuilds nothing).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>

#include "platform/common/Files.h"
#include "player/core/Paths.h"
#include "player/graphics/NimbraBitmap.h"
#include "player/graphics/NimbraPng.h"
#include "player/world/LGD_Picture.h"
#include "player/world/LGD_Screen.h"

namespace {

using namespace qav;
namespace fs = std::filesystem;

// A paletted picture of `width` x `height` with a pattern in 200 colours.
NimbraBitmap Pattern(int width, int height) {
  NimbraBitmap b;
  b.Resize(width, height, 8, "bench");
  for (int i = 0; i < 256; ++i) b.Palette[static_cast<size_t>(i)] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) b.Row(y)[x] = static_cast<uint8_t>(1 + (x * 3 + y * 5) % 200);
  return b;
}

struct Field {
  Field() {
    folder = fs::temp_directory_path() / ("qav-screen-bench-" + std::to_string(getpid()));
    fs::create_directories(folder / "Picture");
    platform::WriteFileAtomic((folder / "Picture" / "Card.png").string(), TNimbraPng::Save(Pattern(64, 48)));
    SetGameFolder(folder.string());
    ForgetFolderListings();
    map.LoadFromBitmap(Pattern(320, 240));
  }
  ~Field() { fs::remove_all(folder); }

  void DrawMap(TNimbraBoard& board, const int (&colors)[8]) {
    map.ScreenColorControl.SetColors(colors[0], colors[1], colors[2], colors[3], colors[4], colors[5], colors[6],
                                     colors[7]);
    board.Draw(0, 0, map, map.BoundsRect());
  }

  fs::path folder;
  TNimbraSheet map{320, 240};
  TNimbraBoard board{320, 240};
};

void BM_PlainFieldFrame(benchmark::State& state) {
  Field field;
  const int neutral[8] = {100, 100, 100, 100, 0, 0, 0, 0};
  for (auto _ : state) {
    field.DrawMap(field.board, neutral);
    benchmark::DoNotOptimize(field.board.Pixels().data());
  }
}
BENCHMARK(BM_PlainFieldFrame);

void BM_EffectsFieldFrame(benchmark::State& state) {
  Field field;
  TLcfgScreen screen;
  screen.SetTint(60, 70, 120, 80, 0);
  screen.SetFlash(31, 20, 10, 12, 1000000, 0);
  screen.SetWeather(1, 2);
  TLcfgPicture pictures;
  for (int n = 1; n <= kPictureCount; ++n) {
    TPictureShow show;
    show.name = "Card";
    show.x = (n * 37) % 320;
    show.y = (n * 53) % 240;
    show.transparentColor0 = n % 3 == 0;
    show.topTransparency = 20;
    show.effect = n % 2 == 0 ? 1 + (n / 2) % 2 : 0;
    show.effectStrength = 6;
    pictures.PictureAt(n).Show(show);
  }
  for (int i = 0; i < 60; ++i) screen.Update();  // the rain under way
  for (auto _ : state) {
    screen.Update();
    pictures.UpdateAll();
    int colors[8];
    screen.ScreenColors(colors);
    field.DrawMap(field.board, colors);
    screen.DrawWeather(field.board);
    const int flash[4] = {colors[4], colors[5], colors[6], colors[7]};
    pictures.DrawAll(field.board, flash, screen.ShakeX(), screen.ShakeY());
    screen.DrawAnimation(field.board);
    benchmark::DoNotOptimize(field.board.Pixels().data());
  }
}
BENCHMARK(BM_EffectsFieldFrame);

}  // namespace
