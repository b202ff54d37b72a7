// Glyph source interface: the 12 x 12 bitmap of one character of the game's code page.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace qav::platform {

inline constexpr int kGlyphSize = 12;

// A 12 x 12 mask, row-major; a non-zero byte is a lit pixel. A character is drawn
// with its baseline at row 10: half-width glyphs light only columns 0..5.
struct GlyphMask {
  std::array<uint8_t, kGlyphSize * kGlyphSize> Bits{};
  bool Lit(int row, int column) const { return Bits[static_cast<size_t>(row * kGlyphSize + column)] != 0; }
  bool IsBlank() const {
    for (uint8_t b : Bits)
      if (b) return false;
    return true;
  }
  friend bool operator==(const GlyphMask&, const GlyphMask&) = default;
};

// Renders characters of one code page. The returned reference stays valid until
// the source is destroyed (glyphs are cached). A character that the code page does
// not define, or that no font has, is a blank mask; rendering never fails.
class GlyphSource {
public:
  virtual ~GlyphSource() = default;
  virtual int CodePage() const = 0;
  // `character` is one byte (below 256) or lead * 256 + trail.
  virtual const GlyphMask& Glyph(uint16_t character) = 0;
  // The Unicode code point of a character, or 0 when the code page has none.
  virtual char32_t CodePoint(uint16_t character) = 0;
  // The glyph of a code point itself, full width (12 columns) or half width (6).
  virtual const GlyphMask& GlyphOfCodePoint(char32_t codePoint, bool fullWidth) = 0;
};

// The FreeType back end (library qav_platform_glyphs). Font files are looked for in
// `fontFolder`, or when empty in $QAV_FONT_DIR and then /usr/share/fonts/X11/misc.
// Throws qav::Error when the code page cannot be converted or no font can be opened.
std::unique_ptr<GlyphSource> OpenGlyphSource(int codePage, const std::string& fontFolder = {});

}  // namespace qav::platform
