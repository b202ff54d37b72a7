// Text drawing: characters, EXFONT escapes, colour cells, shadow, right edge, clipping, timer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkinFixture.h"
#include "player/ui/ExFont.h"

namespace qav {
namespace {

using testing::CellIndex;
using testing::SkinFixture;

// The sheet that a list of glyphs at given x positions paints with colour c and no shadow.
TNimbraSheet Expected(int width, int height, int y, int color,
                      const std::vector<std::pair<int, platform::GlyphMask>>& glyphs) {
  TNimbraSheet sheet(width, height);
  for (const auto& [x, mask] : glyphs)
    for (int i = 0; i < 12; ++i)
      for (int j = 0; j < 12; ++j)
        if (mask.Lit(i, j) && x + j >= 0 && x + j < width && y + i + 2 < height && y + i + 2 >= 0)
          sheet.Row(y + i + 2)[x + j] = CellIndex(color, i, j);
  return sheet;
}

bool SamePixels(const TNimbraSheet& a, const TNimbraSheet& b) {
  return a.Width() == b.Width() && a.Height() == b.Height() &&
         std::equal(a.Pixels().begin(), a.Pixels().end(), b.Pixels().begin());
}

TEST(DrawText, EscapesAndCharactersDrawTheirGlyphsAndAdvance) {
  SkinFixture f;
  auto& g = *f.glyphs;
  struct Case {
    std::string text;
    int advance;
    std::vector<std::pair<int, platform::GlyphMask>> glyphs;
  };
  const Case cases[] = {
      {"$A", 12, {{0, ExFontGlyph(0)}}},
      {"$z", 12, {{0, ExFontGlyph(51)}}},
      {"$$", 6, {{0, g.Glyph('$')}}},
      {"$5", 12, {{0, g.Glyph('$')}, {6, g.Glyph('5')}}},
      {"a$", 12, {{0, g.Glyph('a')}, {6, g.Glyph('$')}}},
      {"\x01" "b", 9, {{3, g.Glyph('b')}}},
      // Big5 "功能": the second byte of 功 is 0x5C and must not split it.
      {"\xA5\x5C\xAF\xE0", 24, {{0, g.GlyphOfCodePoint(U'功', true)}, {12, g.GlyphOfCodePoint(U'能', true)}}},
      // A lead byte at the very end: a blank, and nothing past the text is read.
      {"A\xA4", 12, {{0, g.Glyph('A')}}},
  };
  for (const Case& c : cases) {
    TNimbraSheet sheet(80, 20);
    // The text is copied into a buffer of its exact size so that a read past it is caught.
    std::vector<char> exact(c.text.begin(), c.text.end());
    int end = f.skin.DrawText(sheet, 0, 0, std::string_view(exact.data(), exact.size()), 4);
    EXPECT_EQ(end, c.advance) << c.text;
    EXPECT_TRUE(SamePixels(sheet, Expected(80, 20, 0, 4, c.glyphs))) << c.text;
  }
}

TEST(DrawText, ColourComesPixelByPixelFromTheCellAndColourTwelveUsesTheSecondRow) {
  SkinFixture f;
  for (int color : {0, 9, 12, 19}) {
    TNimbraSheet sheet(40, 20);
    f.skin.DrawText(sheet, 3, 1, "\xA5\x5C", color);  // 功
    EXPECT_TRUE(SamePixels(sheet, Expected(40, 20, 1, color, {{3, f.glyphs->Glyph(0xA55C)}}))) << color;
  }
}

TEST(DrawText, ShadowFallsOnePixelRightAndDownUnlessItsIndexIsZero) {
  for (uint8_t shadow : {uint8_t{0}, testing::kShadow}) {
    SkinFixture f(950, shadow);
    TNimbraSheet sheet(30, 20);
    f.skin.DrawText(sheet, 0, 0, "I", 0);
    const auto& mask = f.glyphs->Glyph('I');
    int shadows = 0;
    for (int i = 0; i < 12; ++i)
      for (int j = 0; j < 12; ++j) {
        const uint8_t at = sheet.Row(i + 3)[j + 1];
        if (at == testing::kShadow) {
          ++shadows;
          EXPECT_TRUE(mask.Lit(i, j)) << "a shadow only under a lit pixel";
        }
        if (mask.Lit(i, j) && !(i + 1 < 12 && j + 1 < 12 && mask.Lit(i + 1, j + 1))) {
          EXPECT_EQ(at, shadow == 0 ? 0 : testing::kShadow) << i << "," << j;
        }
      }
    EXPECT_EQ(shadows > 0, shadow != 0);
  }
}

TEST(DrawText, RightEdgeLetsOnlyClosingPunctuationTouchTheLimit) {
  SkinFixture f;
  const int width = 60;
  const int limit = width - 12 - 6;  // a two-byte character
  struct Case {
    const char* text;
    int x;
    bool painted;
  };
  const Case cases[] = {
      {"\xA1\x43", limit, true},        // 。
      {"\xA1\x42", limit, true},        // 、
      {"\xA1\x41", limit, true},        // ，
      {"\xA1\x44", limit, true},        // ．
      {"\xA1\x47", limit, false},       // ：
      {"\xA5\x5C", limit, false},       // 功
      {"\xA5\x5C", limit - 1, true},
      {"\xA1\x43", limit + 1, false},
      {"A", width - 12, false},         // one byte: limit width - 12
      {"A", width - 13, true},
  };
  for (const Case& c : cases) {
    TNimbraSheet sheet(width, 20);
    int end = f.skin.DrawText(sheet, c.x, 0, c.text, 0);
    EXPECT_EQ(!sheet.IsBlank(sheet.BoundsRect()), c.painted) << c.text << " at " << c.x;
    EXPECT_EQ(end, c.x + 6 * static_cast<int>(std::string_view(c.text).size()));
  }
}

TEST(DrawText, PaintingIsClippedOnEverySide) {
  SkinFixture f(950, testing::kShadow);
  TNimbraSheet sheet(20, 10);
  f.skin.DrawText(sheet, -6, -8, "\xA5\x5C\xA5\x5C", 0);  // starts left of and above the sheet
  f.skin.DrawText(sheet, 0, 5, "\xA5\x5C", 0);            // runs below the bottom
  EXPECT_FALSE(sheet.IsBlank(sheet.BoundsRect()));
  TNimbraSheet tiny(1, 1);
  f.skin.DrawText(tiny, -100, 300, "AB", 0);
  EXPECT_TRUE(tiny.IsBlank(tiny.BoundsRect()));
}

TEST(DrawTimer, ShowsMinutesSecondsAndABlinkingColon) {
  SkinFixture f;
  struct Case {
    int frames;
    const char* shown;  // digits, ' ' for no colon
  };
  const Case cases[] = {{3599, "00:59"}, {3600, "01 00"}, {59 * 3600 + 30, "59:00"}, {29, "00 00"}};
  for (const Case& c : cases) {
    TNimbraBoard board(80, 20);
    f.skin.DrawTimer(board, 2, 1, c.frames);
    std::string shown;
    for (int k = 0; k < 5; ++k) {
      const uint16_t colour = board.Row(5)[2 + 8 * k + 3];
      char ch = ' ';
      for (int d = 0; d < 10; ++d)
        if (colour == f.skin.SystemSheet().Colors[testing::kTimerDigitBase + d]) ch = static_cast<char>('0' + d);
      if (colour == f.skin.SystemSheet().Colors[testing::kTimerColon]) ch = ':';
      shown += ch;
    }
    EXPECT_EQ(shown, c.shown) << c.frames;
  }
}

}  // namespace
}  // namespace qav
