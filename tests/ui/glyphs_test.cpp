// The glyph source: code-page characters to code points and 12 x 12 masks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "platform/Glyphs.h"
#include "player/ui/ExFont.h"

namespace qav {
namespace {

// Checks which code points and 12 x 12 masks a glyph source gives for characters of several code
// pages, and which glyph ExFont has for each letter. LitColumns reduces a mask to its ink width,
// the last lit column plus one, or 0 for a blank mask; the metrics test compares it with 6 to tell
// half-width from full-width glyphs. The last test changes XDG_CACHE_HOME for the whole process,
// so it has to put the old state back before it ends.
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
  // Two-byte characters are packed with the lead byte on top, so 0xA55C is the byte pair A5 5C;
  // values under 0x100 are single bytes. Code point 0 means that there is no such character.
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
  // Both codes map to U+FF1A, the full-width colon, so the masks must be equal.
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
  // 'z' is glyph 51, so 52 is the first index past the letters and must give a blank.
  EXPECT_TRUE(ExFontGlyph(52).IsBlank());
}

// Packed fonts are unpacked once into $XDG_CACHE_HOME/QAV_RT/fonts; a source opened from
// those copies draws exactly what one opened without them does.
TEST(Glyphs, UnpackedFontCopiesDrawTheSame) {
  namespace fs = std::filesystem;
  // A later setenv may invalidate the pointer from getenv, so the text is copied into saved;
  // afterwards old only tells whether the variable was set.
  const char* old = std::getenv("XDG_CACHE_HOME");
  const std::string saved = old ? old : "";
  // The random suffix keeps runs at the same time out of each other's folder.
  const fs::path cache = fs::temp_directory_path() / ("qav_glyph_cache_" + std::to_string(std::random_device{}()));
  const uint16_t characters[] = {0xA55C, 0xAFE0, 'A', 'g', 0xA147, ' '};

  setenv("XDG_CACHE_HOME", "/dev/null/cache", 1);  // a cache folder that cannot be made: the packed fonts
  // Masks are stored by value because the source that made them is gone after the block.
  std::vector<platform::GlyphMask> direct;
  {
    auto source = platform::OpenGlyphSource(950);
    for (uint16_t c : characters) direct.push_back(source->Glyph(c));
  }
  setenv("XDG_CACHE_HOME", cache.c_str(), 1);
  for (int round = 0; round < 2; ++round) {  // making the copies, then reading them
    auto source = platform::OpenGlyphSource(950);
    for (size_t i = 0; i < std::size(characters); ++i)
      EXPECT_EQ(source->Glyph(characters[i]), direct[i]) << "round " << round << " character " << characters[i];
  }
  size_t copies = 0;
  std::error_code ec;
  // With ec a missing folder gives an empty loop instead of an exception, and copies stays 0.
  for (const auto& entry : fs::directory_iterator(cache / "QAV_RT" / "fonts", ec))
    copies += entry.path().extension() == ".pcf" ? 1 : 0;
  // A copy is expected only where this packed font is installed and QAV_FONT_DIR is not set.
  const bool packed = fs::exists("/usr/share/fonts/X11/misc/f12.pcf.gz") && std::getenv("QAV_FONT_DIR") == nullptr;
  if (packed) {
    EXPECT_GE(copies, 1u);
  }
  fs::remove_all(cache, ec);
  if (old)
    setenv("XDG_CACHE_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_CACHE_HOME");
}

}  // namespace
}  // namespace qav
