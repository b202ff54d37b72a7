// A battle frame as the battle scene composes it, against the plain field frame of the
// same run: a backdrop, 8 enemy pictures (zoomed, flashing), 4 actor figures with their
// weapons, a full-screen battle animation of six large cells, and the four battle windows
// with their rows of text and the party's gauges. The plain field frame is what the field
// draws with no effect on: two layers of 20 x 15 tiles (the upper one with holes) and
// eight walking characters. The battle figure is also given as a ratio to the field frame
// ("field_x", the two timed in turns); goal: under 3.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/common/FrameRatio.h"
#include "platform/Glyphs.h"
#include "platform/common/Files.h"
#include "player/core/Assets.h"
#include "player/core/Paths.h"
#include "player/data/LD_Animation.h"
#include "player/graphics/NimbraBitmap.h"
#include "player/graphics/NimbraPng.h"
#include "player/ui/GR_Animation.h"
#include "player/ui/GR_System.h"
#include "player/ui/GameWindows.h"

namespace {

using namespace qav;
namespace fs = std::filesystem;

// A paletted picture of `width` x `height` with a pattern in 200 colours and colour 0
// (transparent) around a border of `edge` pixels.
NimbraBitmap Pattern(int width, int height, int edge = 0) {
  NimbraBitmap b;
  b.Resize(width, height, 8, "bench");
  for (int i = 0; i < 256; ++i) b.Palette[static_cast<size_t>(i)] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const bool border = x % 96 < edge || y % 96 < edge || x % 96 >= 96 - edge || y % 96 >= 96 - edge;
      b.Row(y)[x] = border ? 0 : static_cast<uint8_t>(1 + (x * 3 + y * 5) % 200);
    }
  return b;
}

TNimbraSheet Sheet(const NimbraBitmap& b) {
  TNimbraSheet s;
  s.AutoSize = true;
  s.LoadFromBitmap(b);
  s.Transparent = true;
  s.RebuildColors();
  return s;
}

// Rows of text like the battle's status, command and enemy windows.
class TextRows : public TLcfWindow {
public:
  TextRows(const TWindowEnvironment& env, std::vector<std::string> rows) : TLcfWindow(env), rows_(std::move(rows)) {}
  void DrawItem(int x, int y, int index) override {
    DrawItemText(x, y, rows_[static_cast<size_t>(index)], index % 3, false);
  }
  void Show(int x, int y, int width, int height) {
    ItemCount = static_cast<int>(rows_.size());
    Place(x, y, width, height, false);
    Refresh();
    for (int i = 0; i < 8; ++i) Update();
  }

private:
  std::vector<std::string> rows_;
};

struct Battle {
  Battle() : glyphs(platform::OpenGlyphSource(950)), skin(*glyphs) {
    folder = fs::temp_directory_path() / ("qav-battle-frame-bench-" + std::to_string(getpid()));
    fs::create_directories(folder / "Battle2");
    platform::WriteFileAtomic((folder / "Battle2" / "Blast.png").string(), TNimbraPng::Save(Pattern(640, 512, 12)));
    SetGameFolder(folder.string());
    ForgetFolderListings();
    skin.SystemSheet().AutoSize = true;
    skin.SystemSheet().LoadFromBitmap(Pattern(160, 80));
    env.Graphic = &skin;
    backdrop = Sheet(Pattern(320, 240));
    backdrop.Transparent = false;
    chipset = Sheet(Pattern(96, 320, 3));
    charset = Sheet(Pattern(72, 128, 4));
    plain = Sheet(Pattern(64, 64, 6));
    target = plain;
    figure = Sheet(Pattern(144, 48, 4));
    weapon = Sheet(Pattern(192, 64, 10));
    // One frame of six 128 x 128 cells at 150 % over the whole screen.
    animation.fileName = "Blast";
    animation.largeCells = true;
    animation.scope = 1;
    TLcfAnimationCell& cells = animation.frames.ItemAt(0)->cells;
    for (int c = 0; c < 6; ++c) {
      TLcfAnimationCellItem& cell = cells.Append();
      cell.cell = c;
      cell.x = -100 + 100 * (c % 3);
      cell.y = -40 + 100 * (c / 3);
      cell.zoom = 150;
      cell.transparency = 20;
    }
    graphic.Start(animation, false, true);
    status.Show(104, 160, 216, 80);
    commands.Show(28, 160, 76, 80);
    enemies.Show(0, 160, 104, 80);
    message.Show(0, 0, 320, 32);
  }
  ~Battle() { fs::remove_all(folder); }

  void FieldFrame() {
    for (int layer = 0; layer < 2; ++layer)
      for (int ty = 0; ty < 15; ++ty)
        for (int tx = 0; tx < 20; ++tx) {
          const int tile = (tx * 7 + ty * 3 + layer) % 60;
          board.Draw(16 * tx, 16 * ty, chipset, RectXYWH(16 * (tile % 6), 16 * (tile / 6) + 160 * layer, 16, 16));
        }
    for (int i = 0; i < 8; ++i)
      board.Draw(20 + 36 * i, 40 + 20 * (i % 5), charset, RectXYWH(24 * (i % 3), 32 * (i % 4), 24, 32));
  }

  void BattleFrame(int frame) {
    board.ClearBoard();
    board.Draw(0, 0, backdrop, RectXYWH(0, 0, 320, 240));
    // The animation's target flashes; the other enemies show plain.
    for (int i = 0; i < 8; ++i) {
      TNimbraSheet& enemy = i == 0 ? target : plain;
      if (i == 0) enemy.ColorControl.SetFlash(31, 31, 31, frame % 24);
      board.ZoomDraw(40 + 24 * i, 70 + 10 * (i % 4), enemy, enemy.BoundsRect(), 32, 32, 1.0 + 0.05 * (i % 3));
    }
    for (int i = 0; i < 4; ++i) {
      const int x = 250 + 10 * i, y = 60 + 26 * i, k = (frame / 20 + i) % 3;
      board.Draw(x - 32, y - 32, weapon, RectXYWH(64 * k, 0, 64, 64));
      board.Draw(x - 24, y - 24, figure, RectXYWH(48 * k, 0, 48, 48));
    }
    graphic.DrawFrame(board, 160, 0, 80);
    for (TLcfWindow* w : std::initializer_list<TLcfWindow*>{&status, &commands, &enemies, &message}) w->Paint(board);
    for (int i = 0; i < 4; ++i) skin.DrawGauge(board, 280, 168 + 16 * i, 2, (frame + 6 * i) % 26);
  }

  fs::path folder;
  std::unique_ptr<platform::GlyphSource> glyphs;
  TLcfSystemGraphic skin;
  TWindowEnvironment env;
  TNimbraSheet chipset, charset, backdrop, plain, target, figure, weapon;
  TLcfAnimationItem animation{1};
  TLcfAnimationGraphic graphic;
  TextRows status{env, {"Rin    Normal    83", "Tao    Normal    97", "Mei    Normal    62", "Bo     Normal    55"}};
  TextRows commands{env, {"Attack", "Skill", "Defend", "Item"}};
  TextRows enemies{env, {"Slime", "Bat", "Slime", "Goblin"}};
  TextRows message{env, {"Rin attacks!"}};
  TNimbraBoard board{320, 240};
};

void BM_PlainFieldFrame(benchmark::State& state) {
  Battle b;
  for (auto _ : state) {
    b.FieldFrame();
    benchmark::DoNotOptimize(b.board.Pixels().data());
  }
}
BENCHMARK(BM_PlainFieldFrame);

void BM_BattleFrame(benchmark::State& state) {
  Battle b;
  int frame = 0;
  for (auto _ : state) {
    b.BattleFrame(frame++);
    benchmark::DoNotOptimize(b.board.Pixels().data());
  }
  bench::ReportRatio(state, bench::FrameRatio([&b] { b.FieldFrame(); }, [&b, &frame] { b.BattleFrame(frame++); }), 3);
}
BENCHMARK(BM_BattleFrame);

}  // namespace
