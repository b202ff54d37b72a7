// PNG reader for every kind: chunk walk, inflation, unfiltering, Adam7, sample expansion.
#include "player/graphics/NimbraPngKinds.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "player/graphics/NimbraBitmap.h"

namespace qav {
namespace {

// Decodes PNG files of the standard colour types and depths, interlaced or not, into a
// TDecodedPicture. DecodePngPicture first walks all chunks, joining the IDAT data and remembering
// the tRNS chunk, and only then computes the exact size of the filtered rows and inflates them in
// one go. It goes through the passes, seven for Adam7 and one otherwise, unfiltering each row in
// place and letting Expander put its pixels at their final positions. IsPlainPalettedPng looks at
// the header alone and lets the caller choose a simpler loader.
constexpr uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
constexpr const char* kInvalid = "Invalid PNG Image";

[[noreturn]] void Invalid() { throw InvalidGraphicError(kInvalid); }
[[noreturn]] void Unsupported() { throw InvalidGraphicError("Unsupported PNG Image"); }

uint32_t Be32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
uint32_t Be16(const uint8_t* p) { return (uint32_t{p[0]} << 8) | p[1]; }

struct Header {
  uint32_t width = 0, height = 0;
  int depth = 0, colourType = 0, interlace = 0;
  // Samples per pixel. A palette index counts as one; the default stands for RGBA and relies on
  // Valid having refused other types.
  int Channels() const {
    switch (colourType) {
      case 0: case 3: return 1;
      case 2: return 3;
      case 4: return 2;
      default: return 4;
    }
  }
  bool Valid() const {
    const int d = depth;
    switch (colourType) {
      case 0: return d == 1 || d == 2 || d == 4 || d == 8 || d == 16;
      case 3: return d == 1 || d == 2 || d == 4 || d == 8;
      case 2: case 4: case 6: return d == 8 || d == 16;
      default: return false;
    }
  }
  const char* KindName() const {
    switch (colourType) {
      case 0: return "grey";
      case 2: return "RGB";
      case 3: return "palette";
      case 4: return "grey+alpha";
      default: return "RGBA";
    }
  }
};

// Only the length is checked here. Callers test the values themselves, as a kind that cannot be
// read and a damaged file get different errors.
Header ParseHeader(std::span<const uint8_t> data) {
  if (data.size() != 13) Invalid();
  Header h;
  h.width = Be32(&data[0]);
  h.height = Be32(&data[4]);
  h.depth = data[8];
  h.colourType = data[9];
  h.interlace = data[12];
  return h;
}

// Reverses one row's filter in place; `row` starts with the filter byte.
void Unfilter(uint8_t* row, const uint8_t* prev, size_t n, size_t bpp) {
  uint8_t* x = row + 1;
  const uint8_t* up = prev + 1;
  switch (row[0]) {
    case 1:
      for (size_t i = bpp; i < n; ++i) x[i] = static_cast<uint8_t>(x[i] + x[i - bpp]);
      break;
    case 2:
      for (size_t i = 0; i < n; ++i) x[i] = static_cast<uint8_t>(x[i] + up[i]);
      break;
    case 3:
      for (size_t i = 0; i < n; ++i) x[i] = static_cast<uint8_t>(x[i] + (((i >= bpp ? x[i - bpp] : 0) + up[i]) >> 1));
      break;
    case 4:
      for (size_t i = 0; i < n; ++i) {
        const int a = i >= bpp ? x[i - bpp] : 0, b = up[i], c = i >= bpp ? up[i - bpp] : 0;
        const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
        x[i] = static_cast<uint8_t>(x[i] + ((pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c)));
      }
      break;
    default:  // 0, and unknown filter types leave the row as it is
      break;
  }
}

// Inflates the joined image data into exactly `size` bytes; missing data stays 0.
std::vector<uint8_t> Inflate(const std::vector<uint8_t>& data, uint64_t size) {
  // The buffer has its final size from the start, so a stream that ends early leaves the remaining
  // rows zero, filter byte included.
  std::vector<uint8_t> out(static_cast<size_t>(size), 0);
  z_stream z{};
  if (inflateInit(&z) != Z_OK) throw Error("Zlib Error");
  z.next_in = const_cast<Bytef*>(data.data());
  size_t inLeft = data.size(), outDone = 0;
  for (;;) {
    // zlib counts in uInt, so input and output are offered in pieces of at most 1 GiB. next_in
    // moves on by itself and is set once, whereas next_out is worked out anew from outDone.
    const uInt inChunk = static_cast<uInt>(std::min<size_t>(inLeft, 1u << 30));
    const uInt outChunk = static_cast<uInt>(std::min<size_t>(out.size() - outDone, 1u << 30));
    z.avail_in = inChunk;
    z.next_out = out.data() + outDone;
    z.avail_out = outChunk;
    const int rc = inflate(&z, Z_NO_FLUSH);
    inLeft -= inChunk - z.avail_in;
    outDone += outChunk - z.avail_out;
    // Being full is tested before the error code, so with size 0, or once the last wanted byte is
    // out, the result of inflate no longer matters.
    if (rc == Z_STREAM_END || outDone == out.size()) break;
    if (rc != Z_OK && rc != Z_BUF_ERROR) {
      inflateEnd(&z);
      throw Error("Zlib Error");
    }
    if (inLeft == 0 || (inChunk == z.avail_in && outChunk == z.avail_out)) break;  // ran dry or stuck
  }
  inflateEnd(&z);
  return out;
}

// Where a pass starts in the full picture and how far apart its pixels lie. kPlain describes a
// picture that is not interlaced as a single pass over every pixel.
struct Pass {
  uint32_t x0, y0, dx, dy;
};
constexpr Pass kAdam7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                            {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
constexpr Pass kPlain[1] = {{0, 0, 1, 1}};

// Pixels of a pass along one axis, rounded up: full 10, start 4, step 8 gives (6 + 7) / 8 = 1. The
// comparison covers pictures too small for the pass, where the unsigned subtraction would wrap.
uint32_t PassSize(uint32_t full, uint32_t start, uint32_t step) { return full > start ? (full - start + step - 1) / step : 0; }

// Rows are padded to whole bytes: 10 pixels of 1 bit take (10 + 7) / 8 = 2 bytes.
uint64_t RowBytes(uint64_t width, int bitsPerPixel) { return (width * static_cast<uint64_t>(bitsPerPixel) + 7) / 8; }

// Turns the samples of unfiltered rows into the picture's pixels: one index byte for paletted
// files, else four bytes of red, green, blue and alpha. It keeps references to the header and the
// picture, so both must outlive it, and picture.Pixels must have its full size before Put is
// called.
class Expander {
public:
  Expander(const Header& h, TDecodedPicture& picture, const uint8_t* transparent, size_t transparentSize)
      : h_(h), picture_(picture), channels_(h.Channels()) {
    // For grey and RGB, tRNS names one clear colour with 16 bits per channel. A chunk too short
    // for that is ignored. Palette transparency is handled in DecodePngPicture.
    if (transparent != nullptr && h.colourType == 0 && transparentSize >= 2) {
      clearKey_[0] = static_cast<int>(Be16(transparent));
      hasClearKey_ = true;
    } else if (transparent != nullptr && h.colourType == 2 && transparentSize >= 6) {
      for (int c = 0; c < 3; ++c) clearKey_[c] = static_cast<int>(Be16(transparent + 2 * c));
      hasClearKey_ = true;
    }
  }

  // Sample `c` of pixel `x` of an unfiltered row, at the file's depth.
  int Sample(const uint8_t* row, uint32_t x, int c) const {
    const int d = h_.depth;
    const uint64_t index = static_cast<uint64_t>(x) * static_cast<uint64_t>(channels_) + static_cast<uint64_t>(c);
    if (d == 8) return row[index];
    if (d == 16) return static_cast<int>(Be16(row + 2 * index));
    // Samples below 8 bits are packed from the high end of each byte. At depth 2, pixel 2 starts
    // at bit 4, so the byte is shifted right by 8 - 2 - 4 = 2 and masked with 3.
    const uint64_t bit = index * static_cast<uint64_t>(d);
    return (row[bit / 8] >> (8 - d - static_cast<int>(bit % 8))) & ((1 << d) - 1);
  }
  uint8_t To8(int v) const {
    // Rounds to nearest: 32768 becomes 128. The largest product, 65535 * 255, still fits an int.
    if (h_.depth == 16) return static_cast<uint8_t>((v * 255 + 32767) / 65535);
    if (h_.depth == 8) return static_cast<uint8_t>(v);
    // Stretches to the full range; 255 divides evenly by 1, 3 and 15, so at depth 2 the value 2
    // gives exactly 170.
    return static_cast<uint8_t>(v * 255 / ((1 << h_.depth) - 1));
  }

  void Put(const uint8_t* row, uint32_t x, size_t at) {
    if (h_.colourType == 3) {
      picture_.Pixels[at] = static_cast<uint8_t>(Sample(row, x, 0));
      return;
    }
    uint8_t* out = &picture_.Pixels[at * 4];
    int raw[4] = {};
    for (int c = 0; c < channels_; ++c) raw[c] = Sample(row, x, c);
    if (channels_ <= 2) {
      out[0] = out[1] = out[2] = To8(raw[0]);
      out[3] = channels_ == 2 ? To8(raw[1]) : 255;
      // The clear colour is compared at the file's depth. After To8, different 16-bit samples can
      // be equal, and pixels of nearby colours would turn clear as well.
      if (hasClearKey_ && raw[0] == clearKey_[0]) out[3] = 0;
    } else {
      for (int c = 0; c < 3; ++c) out[c] = To8(raw[c]);
      out[3] = channels_ == 4 ? To8(raw[3]) : 255;
      if (hasClearKey_ && raw[0] == clearKey_[0] && raw[1] == clearKey_[1] && raw[2] == clearKey_[2]) out[3] = 0;
    }
  }

private:
  const Header& h_;
  TDecodedPicture& picture_;
  int channels_;
  bool hasClearKey_ = false;
  int clearKey_[3] = {};
};

}  // namespace

bool IsPlainPalettedPng(std::span<const uint8_t> file) {
  // Signature, chunk length and type, and the 13 header bytes must be present for the fixed
  // offsets below. Damaged files just give false; reporting the error is left to the decoder the
  // caller picks.
  if (file.size() < 8 + 8 + 13 || std::memcmp(file.data(), kSignature, 8) != 0) return false;
  if (Be32(&file[8]) != 13 || std::memcmp(&file[12], "IHDR", 4) != 0) return false;
  const Header h = ParseHeader(file.subspan(16, 13));
  return h.depth == 8 && h.colourType == 3 && h.interlace == 0;
}

TDecodedPicture DecodePngPicture(std::span<const uint8_t> file) {
  if (file.size() < 8) throw StreamReadError("Stream read error");
  if (std::memcmp(file.data(), kSignature, 8) != 0) Invalid();
  Header h;
  bool haveHeader = false;
  std::vector<uint8_t> data;
  const uint8_t* transparent = nullptr;
  size_t transparentSize = 0;
  TDecodedPicture picture;
  picture.Alpha.fill(255);
  size_t pos = 8;
  for (bool ended = false; !ended;) {
    if (file.size() - pos < 8) Invalid();  // running off the end means IEND is missing
    const uint64_t length = Be32(&file[pos]);
    const std::string_view type(reinterpret_cast<const char*>(&file[pos + 4]), 4);
    pos += 8;
    if (length + 4 > file.size() - pos) Invalid();
    const std::span<const uint8_t> body = file.subspan(pos, static_cast<size_t>(length));
    pos += static_cast<size_t>(length) + 4;  // the CRC is not checked
    if (type == "IHDR") {
      h = ParseHeader(body);
      if (!h.Valid() || h.interlace > 1) Unsupported();
      if (h.width > 0x7FFFFFFF || h.height > 0x7FFFFFFF) Invalid();
      CheckImageSize(h.width, h.height, kInvalid);
      haveHeader = true;
    } else if (type == "PLTE") {
      if (body.size() > 768) Invalid();
      picture.Palette.fill({});
      for (size_t i = 0; i + 3 <= body.size(); i += 3) picture.Palette[i / 3] = {body[i], body[i + 1], body[i + 2]};
    } else if (type == "tRNS") {
      // Only a view into the file is kept, because its meaning depends on the colour type and it
      // is applied after the walk.
      transparent = body.data();
      transparentSize = body.size();
    } else if (type == "IDAT") {
      if (!haveHeader) Invalid();
      data.insert(data.end(), body.begin(), body.end());
    } else if (type == "IEND") {
      if (!body.empty()) Invalid();
      ended = true;
    }
  }
  if (!haveHeader) Invalid();

  const int bitsPerPixel = h.depth * h.Channels();
  // The filters work on whole bytes, so kinds with less than a byte per pixel use a step of 1;
  // 16-bit RGBA uses 8.
  const size_t bpp = static_cast<size_t>(std::max(1, bitsPerPixel / 8));
  const std::span<const Pass> passes = h.interlace == 1 ? std::span<const Pass>(kAdam7) : std::span<const Pass>(kPlain);
  uint64_t total = 0;
  for (const Pass& p : passes) {
    const uint32_t w = PassSize(h.width, p.x0, p.dx), rows = PassSize(h.height, p.y0, p.dy);
    // Each row of a pass has its own filter byte, and a pass without columns has no bytes at all.
    // A 5 by 5 interlaced grey picture at 8 bits needs 25 + 11 = 36 bytes, against 30 when plain.
    if (w > 0) total += static_cast<uint64_t>(rows) * (RowBytes(w, bitsPerPixel) + 1);
  }
  std::vector<uint8_t> raw = Inflate(data, total);

  picture.Width = static_cast<int>(h.width);
  picture.Height = static_cast<int>(h.height);
  picture.Paletted = h.colourType == 3;
  picture.Kind = std::string(h.KindName()) + ' ' + std::to_string(h.depth) + "-bit" + (h.interlace ? " interlaced" : "");
  if (picture.Paletted && transparent != nullptr) {
    // Indices past the end of a short tRNS chunk keep the 255 filled in above.
    for (size_t i = 0; i < transparentSize && i < 256; ++i) picture.Alpha[i] = transparent[i];
  }
  const uint64_t pixels = uint64_t{h.width} * h.height;
  picture.Pixels.assign(static_cast<size_t>(pixels * (picture.Paletted ? 1 : 4)), 0);
  Expander expand(h, picture, transparent, transparentSize);
  size_t at = 0;
  for (const Pass& p : passes) {
    const uint32_t w = PassSize(h.width, p.x0, p.dx), rows = PassSize(h.height, p.y0, p.dy);
    // Must skip the same passes that added nothing to total, or `at` would no longer point at the
    // start of a row.
    if (w == 0 || rows == 0) continue;
    const size_t rowBytes = static_cast<size_t>(RowBytes(w, bitsPerPixel));
    // Filtering starts afresh in each pass, so its first row is predicted from zeros and not from
    // the last row of the pass before.
    std::vector<uint8_t> zero(rowBytes + 1, 0);
    const uint8_t* prev = zero.data();
    for (uint32_t r = 0; r < rows; ++r) {
      uint8_t* row = raw.data() + at;
      Unfilter(row, prev, rowBytes, bpp);
      const size_t y = p.y0 + static_cast<size_t>(r) * p.dy;
      // Spreads the pass over the picture: in the sixth pass, with x0 = 1 and dx = 2, pixel 3 of a
      // row lands in column 7.
      for (uint32_t x = 0; x < w; ++x) expand.Put(row + 1, x, y * h.width + p.x0 + static_cast<size_t>(x) * p.dx);
      // The row was restored in place, so it can serve as the row above without a copy.
      prev = row;
      at += rowBytes + 1;
    }
  }
  return picture;
}

}  // namespace qav
