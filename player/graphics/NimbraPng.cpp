// PNG reader and writer.
#include "player/graphics/NimbraPng.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>

namespace qav {
namespace {

// Reads 8-bit paletted and truecolour PNG files straight into a bitmap and writes bitmaps back as
// PNG. Load walks the chunks with ChunkReader: IHDR sizes the bitmap and starts RowDecoder, PLTE
// fills the palette, IDAT data goes to Feed and IEND ends the read. RowDecoder inflates one row at
// a time, undoes its filter and copies it into the bitmap; it shares Load's ChunkReader, so a row
// cut by a chunk boundary can pull in the next chunk itself. Save runs the rows through one
// deflate stream and cuts the output into IDAT chunks.
constexpr uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
constexpr size_t kIdatSize = 65536;

[[noreturn]] void Invalid() { throw InvalidGraphicError("Invalid PNG Image"); }

// PNG stores integers most significant byte first: the bytes 0, 0, 1, 4 give 260 whatever the
// machine's own order.
uint32_t Be32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

struct Chunk {
  char type[5] = {};
  std::span<const uint8_t> data;
};

// Walks the chunks of a file; every chunk's data and CRC must lie inside the file.
class ChunkReader {
public:
  // Starting at 8 skips the signature. The file must hold at least those 8 bytes, which Load
  // checks first, or the subtraction in Next would wrap.
  explicit ChunkReader(std::span<const uint8_t> file) : file_(file), pos_(8) {}
  bool AtEnd() const { return pos_ >= file_.size(); }
  Chunk Next() {
    if (file_.size() - pos_ < 8) Invalid();
    Chunk c;
    const uint64_t length = Be32(&file_[pos_]);
    std::memcpy(c.type, &file_[pos_ + 4], 4);
    pos_ += 8;
    // The length is held in 64 bits so the sum cannot wrap: 0xFFFFFFFF + 4 would be 3 in 32 bits
    // and pass. The 4 is the CRC, and the test also keeps pos_ from going past the end of the
    // file.
    if (length + 4 > file_.size() - pos_) Invalid();
    c.data = file_.subspan(pos_, static_cast<size_t>(length));
    pos_ += static_cast<size_t>(length) + 4;  // the CRC is not checked
    return c;
  }

private:
  std::span<const uint8_t> file_;
  size_t pos_;
};

// Undoes one row's filter in place. Both rows start with their filter byte, n counts the bytes
// after it, and bpp is the distance to the same byte of the pixel on the left. The loops must run
// left to right, because x[i - bpp] has to be restored already, and prev must be the unfiltered
// row above. Sums wrap modulo 256 as the format requires.
void Unfilter(uint8_t* row, const uint8_t* prev, size_t n, size_t bpp) {
  const uint8_t filter = row[0];
  uint8_t* x = row + 1;
  const uint8_t* up = prev + 1;
  switch (filter) {
    case 1:
      for (size_t i = bpp; i < n; ++i) x[i] = static_cast<uint8_t>(x[i] + x[i - bpp]);
      break;
    case 2:
      for (size_t i = 0; i < n; ++i) x[i] = static_cast<uint8_t>(x[i] + up[i]);
      break;
    case 3:
      for (size_t i = 0; i < n; ++i) {
        const int left = i >= bpp ? x[i - bpp] : 0;
        x[i] = static_cast<uint8_t>(x[i] + ((left + up[i]) >> 1));
      }
      break;
    case 4:
      for (size_t i = 0; i < n; ++i) {
        const int a = i >= bpp ? x[i - bpp] : 0;
        const int b = up[i];
        const int c = i >= bpp ? up[i - bpp] : 0;
        const int p = a + b - c;
        // The neighbour closest to the estimate p wins, ties going to left, then up, then upper
        // left. With a = 10, b = 20, c = 12, p is 18 and the distances are 8, 2 and 6, so 20 is
        // added.
        const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
        const int pred = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
        x[i] = static_cast<uint8_t>(x[i] + pred);
      }
      break;
    default:  // 0, and unknown filter types leave the row as it is
      break;
  }
}

// Inflates IDAT data into rows of the bitmap, continuing across chunks.
class RowDecoder {
public:
  RowDecoder() {
    if (inflateInit(&z_) != Z_OK) throw Error("Zlib Error");
  }
  ~RowDecoder() { inflateEnd(&z_); }
  // The zlib state belongs to one object; a copy would end it twice.
  RowDecoder(const RowDecoder&) = delete;
  RowDecoder& operator=(const RowDecoder&) = delete;

  void Start(NimbraBitmap& bitmap) {
    bitmap_ = &bitmap;
    rowBytes_ = static_cast<size_t>(bitmap.Stride());
    bpp_ = static_cast<size_t>((bitmap.BitsPerPixel + 7) / 8);
    // One extra byte holds the filter type. The zeroed previous_ serves as the row above the first
    // one, which the filters take to be all 0.
    current_.assign(rowBytes_ + 1, 0);
    previous_.assign(rowBytes_ + 1, 0);
    row_ = 0;
    filled_ = 0;
    started_ = true;
  }
  bool Started() const { return started_; }

  // Decodes the data of one IDAT chunk; when a row is cut at the end of the chunk,
  // further chunks are taken from `chunks` (they must be IDAT).
  void Feed(std::span<const uint8_t> data, ChunkReader& chunks) {
    SetInput(data);
    for (;;) {
      // Once the zlib stream has ended, the data of later IDAT chunks is passed over.
      if (ended_) return;
      if (row_ >= bitmap_->Height) {
        CheckNoSurplusRows();
        return;
      }
      // Output resumes where the row was left, and inflate runs even without input because it may
      // still hold bytes it could not deliver when the last row filled up. That is why the test
      // for empty input comes after the call.
      z_.next_out = current_.data() + filled_;
      z_.avail_out = static_cast<uInt>(current_.size() - filled_);
      const uInt inBefore = z_.avail_in;
      const size_t filledBefore = filled_;
      const int rc = inflate(&z_, Z_NO_FLUSH);
      // Z_NEED_DICT (a preset dictionary, never used by PNG) is positive yet stops the
      // stream for good; anything but progress or the end is damage.
      if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) throw Error("Zlib Error");
      filled_ = current_.size() - z_.avail_out;
      // Input left, room left and nothing taken or given: the stream is stuck.
      if (rc != Z_STREAM_END && inBefore > 0 && z_.avail_in == inBefore && filled_ == filledBefore)
        throw Error("Zlib Error");
      if (rc == Z_STREAM_END) ended_ = true;  // rows that never came stay 0
      if (filled_ == current_.size()) {
        FinishRow();
        continue;
      }
      if (ended_) return;
      if (z_.avail_in == 0) {
        if (filled_ == 0) return;  // stopped between rows: wait for the next chunk
        Chunk next = chunks.Next();
        if (std::memcmp(next.type, "IDAT", 4) != 0) Invalid();
        SetInput(next.data);
      }
    }
  }

private:
  void SetInput(std::span<const uint8_t> data) {
    z_.next_in = const_cast<Bytef*>(data.data());
    z_.avail_in = static_cast<uInt>(data.size());
  }

  void FinishRow() {
    Unfilter(current_.data(), previous_.data(), rowBytes_, bpp_);
    if (rowBytes_ == 0) {  // a zero-width picture has rows of nothing but the filter byte
      ++row_;
      filled_ = 0;
      return;
    }
    // Only the bitmap's copy is reordered below. current_ must keep the file's byte order, since
    // the swap makes it the previous_ row that the next row's filter reads.
    uint8_t* dst = bitmap_->Row(row_);
    std::memcpy(dst, current_.data() + 1, rowBytes_);
    if (bitmap_->BitsPerPixel == 24) {
      for (size_t i = 0; i + 2 < rowBytes_; i += 3) std::swap(dst[i], dst[i + 2]);
    }
    current_.swap(previous_);
    filled_ = 0;
    ++row_;
  }

  // After the last row only the end of the zlib stream may follow.
  void CheckNoSurplusRows() {
    uint8_t scratch[1];
    while (z_.avail_in > 0) {
      z_.next_out = scratch;
      z_.avail_out = 1;
      const int rc = inflate(&z_, Z_NO_FLUSH);
      // A single byte of further output means the stream holds more than Height rows.
      if (z_.avail_out == 0) Invalid();
      if (rc == Z_STREAM_END) {
        ended_ = true;
        return;
      }
      if (rc < 0 && rc != Z_BUF_ERROR) throw Error("Zlib Error");
      if (rc == Z_BUF_ERROR) return;
    }
  }

  z_stream z_{};
  NimbraBitmap* bitmap_ = nullptr;
  std::vector<uint8_t> current_, previous_;
  size_t rowBytes_ = 0, bpp_ = 1, filled_ = 0;
  int row_ = 0;
  bool started_ = false, ended_ = false;
};

void PutBe32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 24));
  out.push_back(static_cast<uint8_t>(v >> 16));
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

// The length field counts the data alone, while the CRC covers the type and the data, hence the
// start taken after the length is written.
void PutChunk(std::vector<uint8_t>& out, const char* type, std::span<const uint8_t> data) {
  PutBe32(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
  PutBe32(out, static_cast<uint32_t>(crc));
}

}  // namespace

void TNimbraPng::Load(NimbraBitmap& bitmap, std::span<const uint8_t> file) {
  if (file.size() < 8) throw StreamReadError("Stream read error");
  if (std::memcmp(file.data(), kSignature, 8) != 0) Invalid();
  RowDecoder decoder;
  ChunkReader chunks(file);
  for (;;) {
    const Chunk c = chunks.Next();  // running off the end means IEND is missing
    const std::string_view type(c.type, 4);
    if (type == "IHDR") {
      if (c.data.size() != 13) Invalid();
      const uint32_t width = Be32(&c.data[0]), height = Be32(&c.data[4]);
      const uint8_t depth = c.data[8], colourType = c.data[9], interlace = c.data[12];
      if (depth != 8 || (colourType != 2 && colourType != 3) || interlace != 0)
        throw InvalidGraphicError("Unsupported PNG Image");
      if (width > 0x7FFFFFFF || height > 0x7FFFFFFF) Invalid();
      // A 24-bit bitmap for truecolour, 8-bit for paletted. The decoder takes its row size and
      // pixel step from the resized bitmap, so Start must follow Resize.
      bitmap.Resize(static_cast<int>(width), static_cast<int>(height), colourType == 3 ? 8 : 24, "Invalid PNG Image");
      decoder.Start(bitmap);
    } else if (type == "PLTE") {
      if (c.data.size() > 768) Invalid();
      bitmap.Palette.fill({});
      // Whole triples only: 7 bytes give two entries and the last byte is ignored. Entries the
      // file does not give keep the value set by the fill.
      for (size_t i = 0; i + 3 <= c.data.size(); i += 3)
        bitmap.Palette[i / 3] = {c.data[i], c.data[i + 1], c.data[i + 2]};
    } else if (type == "IDAT") {
      if (!decoder.Started()) Invalid();
      decoder.Feed(c.data, chunks);
    } else if (type == "IEND") {
      if (!c.data.empty()) Invalid();
      return;
    }
  }
}

std::vector<uint8_t> TNimbraPng::Save(const NimbraBitmap& bitmap) {
  const bool indexed = bitmap.BitsPerPixel == 8;
  std::vector<uint8_t> out(kSignature, kSignature + 8);
  // Bytes 10 to 12 stay 0: deflate compression, the standard filter method and no interlacing.
  uint8_t ihdr[13] = {};
  ihdr[0] = static_cast<uint8_t>(bitmap.Width >> 24);
  ihdr[1] = static_cast<uint8_t>(bitmap.Width >> 16);
  ihdr[2] = static_cast<uint8_t>(bitmap.Width >> 8);
  ihdr[3] = static_cast<uint8_t>(bitmap.Width);
  ihdr[4] = static_cast<uint8_t>(bitmap.Height >> 24);
  ihdr[5] = static_cast<uint8_t>(bitmap.Height >> 16);
  ihdr[6] = static_cast<uint8_t>(bitmap.Height >> 8);
  ihdr[7] = static_cast<uint8_t>(bitmap.Height);
  ihdr[8] = 8;
  ihdr[9] = indexed ? 3 : 2;
  PutChunk(out, "IHDR", ihdr);
  if (indexed) {
    uint8_t plte[768];
    for (size_t i = 0; i < 256; ++i) {
      plte[3 * i] = bitmap.Palette[i].Red;
      plte[3 * i + 1] = bitmap.Palette[i].Green;
      plte[3 * i + 2] = bitmap.Palette[i].Blue;
    }
    PutChunk(out, "PLTE", plte);
  }

  z_stream z{};
  if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK) throw Error("Zlib Error");
  std::vector<uint8_t> buffer(kIdatSize);
  z.next_out = buffer.data();
  z.avail_out = static_cast<uInt>(buffer.size());
  // Feeds the current input to deflate and stores each full buffer as a chunk. After a full buffer
  // it calls deflate again even when the input is used up, since more output may be waiting;
  // Z_BUF_ERROR then only says there was none. Z_FINISH has to go on until the stream reports its
  // end.
  auto pump = [&](int flush) {
    for (;;) {
      const int rc = deflate(&z, flush);
      if (rc < 0 && rc != Z_BUF_ERROR) {
        // z has no destructor, so its state is released by hand before the throw.
        deflateEnd(&z);
        throw Error("Zlib Error");
      }
      if (z.avail_out == 0) {  // a full buffer becomes one IDAT of exactly 65536 bytes
        PutChunk(out, "IDAT", buffer);
        z.next_out = buffer.data();
        z.avail_out = static_cast<uInt>(buffer.size());
        continue;
      }
      if (flush == Z_FINISH ? rc == Z_STREAM_END : z.avail_in == 0) return;
    }
  };
  const size_t rowBytes = static_cast<size_t>(bitmap.Stride());
  // Byte 0 is never written again and remains the filter type 0 of every row.
  std::vector<uint8_t> row(rowBytes + 1, 0);
  for (int y = 0; y < bitmap.Height; ++y) {
    std::memcpy(row.data() + 1, bitmap.Row(y), rowBytes);
    if (!indexed) {
      for (size_t i = 1; i + 2 <= rowBytes; i += 3) std::swap(row[i], row[i + 2]);
    }
    z.next_in = row.data();
    z.avail_in = static_cast<uInt>(row.size());
    pump(Z_NO_FLUSH);
  }
  z.next_in = nullptr;
  z.avail_in = 0;
  pump(Z_FINISH);
  const size_t tail = buffer.size() - z.avail_out;
  deflateEnd(&z);
  // When the stream ends exactly on a full buffer, pump has stored it already and no empty IDAT is
  // added.
  if (tail > 0) PutChunk(out, "IDAT", std::span<const uint8_t>(buffer.data(), tail));
  PutChunk(out, "IEND", {});
  return out;
}

}  // namespace qav
