// RIFF wave reader: chunk walk, format checks, PCM conversion and ADPCM decoding.
#include "player/audio/WaveFile.h"

#include <string_view>

#include "player/audio/AudioErrors.h"
#include "player/audio/MsAdpcm.h"

namespace qav {
namespace {

uint32_t Le(std::span<const uint8_t> b, size_t at, int count) {
  uint32_t v = 0;
  for (int i = count - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<size_t>(i)];
  return v;
}

bool Is(std::span<const uint8_t> b, size_t at, std::string_view id) {
  return std::string_view(reinterpret_cast<const char*>(b.data() + at), 4) == id;
}

// Walks the chunks after the 12-byte RIFF header.
struct ChunkReader {
  std::span<const uint8_t> bytes;
  size_t at = 12;

  // Skips chunks until `id` and returns its body. Chunk bodies are padded to an even
  // length; a missing pad byte after the last chunk is tolerated.
  std::span<const uint8_t> Find(std::string_view id) {
    for (;;) {
      if (bytes.size() - at < 8) throw EInvalidWaveFile();
      const bool match = Is(bytes, at, id);
      const uint32_t size = Le(bytes, at + 4, 4);
      at += 8;
      if (size > bytes.size() - at) throw EInvalidWaveFile();
      const auto body = bytes.subspan(at, size);
      at += size;
      if ((size & 1) != 0 && at < bytes.size()) ++at;
      if (match) return body;
    }
  }
};

}  // namespace

TWaveData ReadWaveFile(std::span<const uint8_t> bytes) {
  if (bytes.size() < 12 || !Is(bytes, 0, "RIFF") || !Is(bytes, 8, "WAVE")) throw EInvalidWaveFile();
  ChunkReader chunks{bytes};
  const auto fmt = chunks.Find("fmt ");
  if (fmt.size() < 16) throw EInvalidWaveFile();
  TWaveFormat f;
  f.formatTag = static_cast<uint16_t>(Le(fmt, 0, 2));
  f.channels = static_cast<uint16_t>(Le(fmt, 2, 2));
  f.samplesPerSec = Le(fmt, 4, 4);
  f.avgBytesPerSec = Le(fmt, 8, 4);
  f.blockAlign = static_cast<uint16_t>(Le(fmt, 12, 2));
  f.bitsPerSample = static_cast<uint16_t>(Le(fmt, 14, 2));
  if (f.formatTag != 1 && f.formatTag != 2) throw EInvalidWaveFile();
  if (f.channels < 1 || f.channels > 2 || f.samplesPerSec < 100 || f.samplesPerSec > 200000) throw EInvalidWaveFile();

  std::vector<TAdpcmCoefficient> coefficients;
  if (f.formatTag == 1) {
    if ((f.bitsPerSample != 8 && f.bitsPerSample != 16) || f.blockAlign != f.channels * f.bitsPerSample / 8)
      throw EInvalidWaveFile();
  } else {
    // Extension: size, samples per block, coefficient count, coefficient pairs.
    if (f.bitsPerSample != 4 || f.blockAlign < 7 * f.channels || fmt.size() < 22) throw EInvalidWaveFile();
    const uint32_t count = Le(fmt, 20, 2);
    if (count == 0 || count > 256 || fmt.size() < 22 + 4 * static_cast<size_t>(count)) throw EInvalidWaveFile();
    for (uint32_t i = 0; i < count; ++i) {
      coefficients.push_back({static_cast<int16_t>(Le(fmt, 22 + 4 * i, 2)), static_cast<int16_t>(Le(fmt, 24 + 4 * i, 2))});
    }
  }

  const auto data = chunks.Find("data");
  TWaveData w;
  w.channels = f.channels;
  if (f.formatTag == 1) {
    w.format = f;
    const size_t frames = data.size() / f.blockAlign;
    w.samples.resize(frames * f.channels);
    for (size_t i = 0; i < w.samples.size(); ++i) {
      w.samples[i] = f.bitsPerSample == 8 ? static_cast<int16_t>((data[i] - 128) * 256)
                                          : static_cast<int16_t>(static_cast<uint16_t>(Le(data, 2 * i, 2)));
    }
    // A file that claims 0 bytes per second would make every position a division by zero.
    w.bytesPerSecond = f.avgBytesPerSec != 0 ? f.avgBytesPerSec : f.samplesPerSec * f.blockAlign;
  } else {
    w.samples = DecodeMsAdpcm(data, f.channels, f.blockAlign, coefficients);
    w.format = TWaveFormat{1, f.channels, f.samplesPerSec, f.samplesPerSec * f.channels * 2u,
                           static_cast<uint16_t>(f.channels * 2), 16};
    w.bytesPerSecond = w.format.avgBytesPerSec;
  }
  if (w.samples.empty()) throw EInvalidWaveFile();
  return w;
}

}  // namespace qav
