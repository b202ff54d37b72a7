// A field frame with every screen effect at once against the plain field frame of the
// same run: the same field (bench/common's: panorama, two tile layers, 30 characters)
// tinted and flashing, with rain at full strength and fifty 64 x 48 pictures, a fifth
// of the strength of transparency each, half of them turning or rippling and a third
// drawn in two halves (the pictures with colour 0 transparent).
// Goal: the effects frame under 3x the plain one ("field_x", timed in turns); tint and
// flash rebuild a sheet's colour table only when they change.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>

#include "bench/common/FieldFrame.h"
#include "bench/common/FrameRatio.h"
#include "platform/common/Files.h"
#include "player/core/Paths.h"
#include "player/graphics/NimbraBitmap.h"
#include "player/graphics/NimbraPng.h"
#include "player/world/LGD_Picture.h"
#include "player/world/LGD_Screen.h"

namespace {

using namespace qav;
namespace fs = std::filesystem;

// A paletted 64 x 48 picture with a pattern in 200 colours.
NimbraBitmap Card() {
  NimbraBitmap b;
  b.Resize(64, 48, 8, "bench");
  for (int i = 0; i < 256; ++i) b.Palette[static_cast<size_t>(i)] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)};
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) b.Row(y)[x] = static_cast<uint8_t>(1 + (x * 3 + y * 5) % 200);
  return b;
}

struct Screen {
  Screen() {
    folder = fs::temp_directory_path() / ("qav-screen-bench-" + std::to_string(getpid()));
    fs::create_directories(folder / "Picture");
    platform::WriteFileAtomic((folder / "Picture" / "Card.png").string(), TNimbraPng::Save(Card()));
    SetGameFolder(folder.string());
    ForgetFolderListings();
    screen.SetTint(60, 70, 120, 80, 0);
    screen.SetFlash(31, 20, 10, 12, 1000000, 0);
    screen.SetWeather(1, 2);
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
  }
  ~Screen() { fs::remove_all(folder); }

  void PlainFrame() {
    for (TNimbraSheet* sheet : field.Sheets()) sheet->ScreenColorControl.ResetColors();
    field.Draw(board, frame++);
  }

  // What the field scene does on a frame with these effects: update them, hand the screen
  // colours to every sheet of the map, draw the map, the weather, the pictures and the
  // animation.
  void EffectsFrame() {
    screen.Update();
    pictures.UpdateAll();
    int colors[8];
    screen.ScreenColors(colors);
    for (TNimbraSheet* sheet : field.Sheets())
      sheet->ScreenColorControl.SetColors(colors[0], colors[1], colors[2], colors[3], colors[4], colors[5], colors[6],
                                          colors[7]);
    field.Draw(board, frame++);
    screen.DrawWeather(board);
    const int flash[4] = {colors[4], colors[5], colors[6], colors[7]};
    pictures.DrawAll(board, flash, screen.ShakeX(), screen.ShakeY());
    screen.DrawAnimation(board);
  }

  fs::path folder;
  bench::FieldScene field;
  TNimbraBoard board{320, 240};
  TLcfgScreen screen;
  TLcfgPicture pictures;
  int frame = 0;
};

void BM_PlainFieldFrame(benchmark::State& state) {
  Screen s;
  for (auto _ : state) {
    s.PlainFrame();
    benchmark::DoNotOptimize(s.board.Pixels().data());
  }
}
BENCHMARK(BM_PlainFieldFrame);

void BM_EffectsFieldFrame(benchmark::State& state) {
  Screen s;
  for (auto _ : state) {
    s.EffectsFrame();
    benchmark::DoNotOptimize(s.board.Pixels().data());
  }
  bench::ReportRatio(state, bench::FrameRatio([&s] { s.PlainFrame(); }, [&s] { s.EffectsFrame(); }), 3);
}
BENCHMARK(BM_EffectsFieldFrame);

}  // namespace
