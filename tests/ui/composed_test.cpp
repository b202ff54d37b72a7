// Composed windows against reference pictures: a help line and a two-column item list
// with Big5 and with Shift-JIS texts, on a plain skin drawn here. Set QAV_UPDATE_REFERENCE=1
// to write the pictures anew (then look at them before committing).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "SkinFixture.h"
#include "platform/common/Files.h"
#include "player/graphics/NimbraPng.h"
#include "player/ui/GameListWindows.h"

namespace qav {
namespace {

// A plain, readable skin: blue wallpaper with a lighter band, a white border with a
// dark edge, a yellow cursor, text colours white (0), yellow (1) and grey (3), black shadow.
void PaintPlainSkin(TNimbraSheet& s) {
  s.FillIndex(s.BoundsRect(), 0);
  auto fill = [&](int x, int y, int w, int h, uint8_t v) { s.FillIndex(RectXYWH(x, y, w, h), v); };
  fill(0, 0, 32, 32, 1);
  fill(0, 12, 32, 8, 2);
  fill(32, 0, 32, 32, 3);
  fill(34, 2, 28, 28, 0);
  fill(40, 8, 16, 16, 0);
  for (int f = 0; f < 2; ++f) {
    fill(64 + 32 * f, 0, 32, 32, static_cast<uint8_t>(4 + f));
    fill(66 + 32 * f, 2, 28, 28, 0);
  }
  fill(44, 18, 8, 4, 3);  // the "more below" arrow
  s.Row(32)[16] = 6;
  for (int d = 0; d < 10; ++d) fill(32 + 8 * d, 32, 8, 16, 3);
  const uint8_t cells[20] = {7, 8, 7, 9, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
  for (int c = 0; c < 20; ++c) fill(c < 10 ? 16 * c : 16 * (c - 10), c < 10 ? 48 : 64, 16, 16, cells[c]);
  const TNimbraRgb palette[10] = {{0, 0, 0},     {24, 40, 120},  {40, 64, 160},  {240, 240, 240}, {255, 220, 64},
                                  {200, 160, 40}, {8, 8, 16},    {255, 255, 255}, {255, 230, 120}, {140, 140, 150}};
  for (int i = 0; i < 10; ++i) s.SetPaletteEntry(i, palette[i].Red, palette[i].Green, palette[i].Blue);
  s.RebuildColors();
}

TEST(ComposedWindows, ItemListsInBig5AndShiftJisMatchTheirPictures) {
  struct Case {
    int codePage;
    const char* file;
    std::vector<TListEntry> entries;
  };
  const Case cases[] = {
      {950, "composed_950.png",  // 小藥草 / 功能表, help 回復 HP 50 點 with EXFONT glyphs
       {{"\xA4\x70\xC3\xC4\xAF\xF3", 12, true, "\xA6\x5E\xB4\x5F HP 50 \xC2\x49 $A$G$H"},
        {"\xA5\x5C\xAF\xE0\xAA\xED", 3, false, ""},
        {"Herb", 99, true, ""}}},
      {932, "composed_932.png",  // ポーション / あいうえお / ｶﾀｶﾅ, help 回復
       {{"\x83\x7C\x81\x5B\x83\x56\x83\x87\x83\x93", 12, true, "\x89\xF1\x95\x9C HP 50 $z$y"},
        {"\x82\xA0\x82\xA2\x82\xA4\x82\xA6\x82\xA8", 3, false, ""},
        {"\xB6\xC0\xB6\xC5", 7, true, ""}}},
  };
  for (const Case& c : cases) {
    testing::SkinFixture skin(c.codePage);
    PaintPlainSkin(skin.skin.SystemSheet());
    TMultiInput input(nullptr);
    TWindowEnvironment env;
    env.Graphic = &skin.skin;
    env.Input = &input;
    TLcfItemWindow items(env);
    items.SetupInBattle([&] { return c.entries; }, TBattleWindowLayout{2, 0});
    for (int i = 0; i < 8; ++i) items.Update();
    TNimbraBoard board(320, 144);
    items.Paint(board);

    const std::vector<uint8_t> png = TNimbraPng::Save(BoardToBitmap(board));
    // Tests run in their source folder.
    const char* source = std::getenv("QAV_SOURCE");
    const std::string path = (source ? std::string(source) + "/tests/ui/data/" : std::string("data/")) + c.file;
    if (std::getenv("QAV_UPDATE_REFERENCE")) {
      ASSERT_TRUE(platform::WriteFileAtomic(path, png));
      continue;
    }
    auto reference = platform::ReadWholeFile(path);
    ASSERT_TRUE(reference) << path;
    EXPECT_TRUE(*reference == png) << c.file << " differs; rerun with QAV_UPDATE_REFERENCE=1 and compare";
  }
}

}  // namespace
}  // namespace qav
