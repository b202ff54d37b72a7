// The glyph source: code-page characters to code points and 12 x 12 masks.
#include <gtest/gtest.h>

#include "platform/Glyphs.h"
#include "player/ui/ExFont.h"

namespace qav {
namespace {

int LitColumns(const platform::GlyphMask& m) {
  int last = -1;
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 12; ++j)
      if (m.Lit(i, j) && j > last) last = j;
  return last + 1;
}

TEST(Glyphs, CharactersOfEachCodePageMapToTheirCodePoints) {
  struct Case {
    int codePage;
    uint16_t character;
    char32_t codePoint;
  };
  const Case cases[] = {
      {950, 0xA55C, U'功'}, {950, 0xAFE0, U'能'}, {950, 0xA147, U'：'}, {950, 0xA1D1, U'×'},
      {932, 0x82A0, U'あ'}, {932, 0x8146, U'：'}, {932, 0xB1, U'ｱ'},   {936, 0xB9A6, U'功'},
      {949, 0xB0A1, U'가'}, {1252, 0xE9, U'é'},   {950, 'A', U'A'},
      {950, 0xA4, 0},  // a lead byte alone
      {950, 0xA1FF, 0},  // no such character
  };
  for (const Case& c : cases) {
    auto source = platform::OpenGlyphSource(c.codePage);
    EXPECT_EQ(source->CodePoint(c.character), c.codePoint) << c.codePage << " " << std::hex << c.character;
  }
}

TEST(Glyphs, FullAndHalfWidthGlyphsKeepTheirMetrics) {
  auto big5 = platform::OpenGlyphSource(950);
  const auto& gong = big5->Glyph(0xA55C);
  EXPECT_FALSE(gong.IsBlank());
  EXPECT_GT(LitColumns(gong), 6);
  EXPECT_EQ(gong, big5->GlyphOfCodePoint(U'功', true));
  const auto& a = big5->Glyph('A');
  EXPECT_FALSE(a.IsBlank());
  EXPECT_LE(LitColumns(a), 6);
  for (int j = 0; j < 12; ++j) EXPECT_FALSE(a.Lit(11, j)) << "below the descent";
  EXPECT_TRUE(big5->Glyph(' ').IsBlank());
  EXPECT_TRUE(big5->Glyph(0xA4).IsBlank());

  // The same character through two code pages draws the same.
  auto sjis = platform::OpenGlyphSource(932);
  EXPECT_EQ(sjis->Glyph(0x8146), big5->Glyph(0xA147));
  EXPECT_NE(sjis->Glyph(0x82A0), sjis->Glyph(0x82A2));
}

TEST(ExFont, LettersPickTheirGlyphs) {
  EXPECT_EQ(ExFontIndex('A'), 0);
  EXPECT_EQ(ExFontIndex('Z'), 25);
  EXPECT_EQ(ExFontIndex('a'), 26);
  EXPECT_EQ(ExFontIndex('z'), 51);
  EXPECT_EQ(ExFontIndex('5'), -1);
  for (int n = 0; n < kExFontGlyphs; ++n) EXPECT_FALSE(ExFontGlyph(n).IsBlank()) << n;
  EXPECT_NE(ExFontGlyph(0), ExFontGlyph(1));
  EXPECT_TRUE(ExFontGlyph(52).IsBlank());
}

}  // namespace
}  // namespace qav
