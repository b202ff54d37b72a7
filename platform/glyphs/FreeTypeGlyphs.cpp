// Glyph source back end: iconv turns a code-page character into a code point,
// FreeType renders it from the 12-pixel bitmap fonts of xfonts-efont-unicode. Compressed
// fonts are unpacked once into the user's cache folder and read from there afterwards.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <iconv.h>
#include <stdlib.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Glyphs.h"
#include "platform/Errors.h"

namespace qav::platform {
namespace {

constexpr int kBaseline = 10;  // rows above the baseline: the font's ascent
constexpr int kHalfWidth = 6;

const char* IconvName(int codePage) {
  switch (codePage) {
    case 950: return "CP950";
    case 932: return "CP932";
    case 936: return "CP936";
    case 949: return "CP949";
    case 1252: return "CP1252";
    default: return nullptr;
  }
}

// $XDG_CACHE_HOME/QAV_RT/fonts (default ~/.cache); empty when neither is set.
std::filesystem::path FontCacheFolder() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  if (cache && *cache == '/') return std::filesystem::path(cache) / "QAV_RT" / "fonts";
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return std::filesystem::path(home) / ".cache" / "QAV_RT" / "fonts";
  return {};
}

// An unpacked copy of a .pcf.gz font in the cache folder, named after the font's size and
// time so a changed font gets a new copy; made on first use (written aside, then renamed,
// so a reader never sees half a file). Empty when it cannot be had.
std::string UnpackedFont(const std::filesystem::path& packed) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path folder = FontCacheFolder();
  const auto size = fs::file_size(packed, ec);
  if (folder.empty() || ec) return {};
  const auto time = fs::last_write_time(packed, ec);
  if (ec) return {};
  const std::string stem = packed.filename().string().substr(0, packed.filename().string().size() - 7);
  const fs::path copy = folder / (stem + "-" + std::to_string(size) + "-" +
                                  std::to_string(time.time_since_epoch().count()) + ".pcf");
  if (fs::is_regular_file(copy, ec)) return copy.string();

  gzFile in = gzopen(packed.c_str(), "rb");
  if (!in) return {};
  std::vector<char> bytes;
  char buffer[65536];
  int n = 0;
  while ((n = gzread(in, buffer, sizeof buffer)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  const bool ok = n == 0 && gzclose(in) == Z_OK;
  if (!ok || bytes.empty()) return {};
  fs::create_directories(folder, ec);
  std::string temp = (folder / (stem + ".XXXXXX")).string();
  const int fd = mkstemp(temp.data());
  if (fd < 0) return {};
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t w = write(fd, bytes.data() + done, bytes.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) break;
    done += static_cast<size_t>(w);
  }
  if (close(fd) != 0 || done != bytes.size() || std::rename(temp.c_str(), copy.c_str()) != 0) {
    unlink(temp.c_str());
    return {};
  }
  return copy.string();
}

class FreeTypeGlyphs final : public GlyphSource {
public:
  FreeTypeGlyphs(int codePage, const std::string& folder) : codePage_(codePage) {
    const char* name = IconvName(codePage);
    if (!name) throw Error("Unsupported code page " + std::to_string(codePage));
    convert_ = iconv_open("UTF-32LE", name);
    if (convert_ == reinterpret_cast<iconv_t>(-1))
      throw Error(std::string("The system cannot convert code page ") + name);
    if (FT_Init_FreeType(&library_) != 0) {
      iconv_close(convert_);
      throw Error("FreeType cannot start");
    }
    // Full-width 12 x 12, half-width 6 x 12, and the bi-width font as the second
    // source for characters that the first lacks. Opening a face parses the whole font
    // (the full-width ones hold thousands of characters), so only the first face that
    // opens, the small half-width one when it is there, is opened now; the others on the
    // first character that needs them.
    folder_ = folder;
    bool any = false;
    for (Face* face : {&half_, &full_, &both_})
      if (!any) any = Open(*face) != nullptr;
    if (!any) {
      FT_Done_FreeType(library_);
      iconv_close(convert_);
      throw Error("No 12-pixel font found in " + folder);
    }
  }

  ~FreeTypeGlyphs() override {
    FT_Done_FreeType(library_);  // also frees the faces
    iconv_close(convert_);
  }

  int CodePage() const override { return codePage_; }

  const GlyphMask& Glyph(uint16_t character) override {
    auto found = byCharacter_.find(character);
    if (found != byCharacter_.end()) return found->second;
    char32_t cp = CodePoint(character);
    GlyphMask mask = cp == 0 ? GlyphMask{} : GlyphOfCodePoint(cp, character > 0xFF);
    return byCharacter_.emplace(character, mask).first->second;
  }

  char32_t CodePoint(uint16_t character) override {
    char in[2];
    size_t inLeft = 0;
    if (character > 0xFF) {
      in[0] = static_cast<char>(character >> 8);
      in[1] = static_cast<char>(character & 0xFF);
      inLeft = 2;
    } else {
      in[0] = static_cast<char>(character);
      inLeft = 1;
    }
    unsigned char out[8] = {};
    char* inPtr = in;
    char* outPtr = reinterpret_cast<char*>(out);
    size_t outLeft = sizeof out;
    iconv(convert_, nullptr, nullptr, nullptr, nullptr);  // reset the shift state
    size_t done = iconv(convert_, &inPtr, &inLeft, &outPtr, &outLeft);
    // Exactly one code point from all of the bytes, or none.
    if (done == static_cast<size_t>(-1) || inLeft != 0 || sizeof out - outLeft != 4) return 0;
    return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | static_cast<uint32_t>(out[3]) << 24);
  }

  const GlyphMask& GlyphOfCodePoint(char32_t codePoint, bool fullWidth) override {
    auto key = std::make_pair(codePoint, fullWidth);
    auto found = byCodePoint_.find(key);
    if (found != byCodePoint_.end()) return found->second;
    GlyphMask mask;
    Face* order[3] = {fullWidth ? &full_ : &half_, &both_, fullWidth ? &half_ : &full_};
    for (Face* face : order) {
      FT_Face opened = Open(*face);
      if (opened && Render(opened, codePoint, fullWidth ? kGlyphSize : kHalfWidth, mask)) break;
    }
    return byCodePoint_.emplace(key, mask).first->second;
  }

private:
  // One of the three fonts: opened once, on first need; a font that cannot be opened
  // stays closed and is not tried again.
  struct Face {
    const char* stem;
    FT_Face face = nullptr;
    bool tried = false;
  };

  FT_Face Open(Face& f) {
    if (!f.tried) {
      f.tried = true;
      f.face = OpenFace(folder_, f.stem);
    }
    return f.face;
  }

  FT_Face OpenFace(const std::string& folder, const char* stem) {
    for (const char* ext : {".pcf.gz", ".pcf", ".bdf"}) {
      std::filesystem::path path = std::filesystem::path(folder) / (std::string(stem) + ext);
      std::error_code ec;
      if (!std::filesystem::is_regular_file(path, ec)) continue;
      FT_Face face = nullptr;
      // FreeType reads a packed font through a slow inflating stream: use the unpacked copy.
      const std::string unpacked = std::string(ext) == ".pcf.gz" ? UnpackedFont(path) : std::string();
      if (!unpacked.empty() && FT_New_Face(library_, unpacked.c_str(), 0, &face) != 0) face = nullptr;
      if (!face && FT_New_Face(library_, path.c_str(), 0, &face) != 0) continue;
      if (face->num_fixed_sizes > 0) FT_Select_Size(face, 0);
      return face;
    }
    return nullptr;
  }

  // Renders into mask (cleared first) within `columns` columns; false when the face
  // does not have the character.
  static bool Render(FT_Face face, char32_t codePoint, int columns, GlyphMask& mask) {
    FT_UInt index = FT_Get_Char_Index(face, codePoint);
    if (index == 0) return false;
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return false;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    mask = GlyphMask{};
    const int left = face->glyph->bitmap_left;
    const int top = kBaseline - face->glyph->bitmap_top;
    const int pitch = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
    for (int r = 0; r < static_cast<int>(bitmap.rows); ++r) {
      const int y = top + r;
      if (y < 0 || y >= kGlyphSize) continue;
      const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(r) * pitch;
      for (int c = 0; c < static_cast<int>(bitmap.width); ++c) {
        const int x = left + c;
        if (x < 0 || x >= columns) continue;
        bool lit = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? (row[c >> 3] >> (7 - (c & 7))) & 1 : row[c] >= 128;
        if (lit) mask.Bits[static_cast<size_t>(y * kGlyphSize + x)] = 1;
      }
    }
    return true;
  }

  int codePage_;
  iconv_t convert_;
  FT_Library library_ = nullptr;
  std::string folder_;
  Face full_{"f12"};
  Face half_{"h12"};
  Face both_{"b12"};
  std::unordered_map<uint16_t, GlyphMask> byCharacter_;
  std::map<std::pair<char32_t, bool>, GlyphMask> byCodePoint_;
};

}  // namespace

std::unique_ptr<GlyphSource> OpenGlyphSource(int codePage, const std::string& fontFolder) {
  std::string folder = fontFolder;
  if (folder.empty()) {
    const char* env = std::getenv("QAV_FONT_DIR");
    folder = env && *env ? env : "/usr/share/fonts/X11/misc";
  }
  return std::make_unique<FreeTypeGlyphs>(codePage, folder);
}

}  // namespace qav::platform
