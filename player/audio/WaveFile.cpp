// RIFF wave reader: chunk walk, format checks, PCM conversion and ADPCM decoding.
#include "player/audio/WaveFile.h"

#include <cstring>
#include <string_view>

#include "player/audio/AudioErrors.h"
#include "player/audio/ImaAdpcm.h"
#include "player/audio/MsAdpcm.h"

namespace qav {
namespace {

// Reads `count` bytes (at most 4) as a little-endian number, starting from the highest byte: 0x44
// 0xAC gives 0xAC44, or 44100. There is no range check, so callers must first make sure the bytes
// exist.
uint32_t Le(std::span<const uint8_t> b, size_t at, int count) {
  uint32_t v = 0;
  for (int i = count - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<size_t>(i)];
  return v;
}

// Compares exactly four bytes, so `id` must have four characters, counting the trailing space in
// "fmt ". The caller checks that the bytes are there.
bool Is(std::span<const uint8_t> b, size_t at, std::string_view id) {
  return std::string_view(reinterpret_cast<const char*>(b.data() + at), 4) == id;
}

// Walks the chunks after the 12-byte RIFF header.
struct ChunkReader {
  std::span<const uint8_t> bytes;
  // Must never exceed bytes.size(), or the unsigned subtractions in Find would wrap. Read checks
  // for 12 bytes before it makes a reader.
  size_t at = 12;

  // Skips chunks until `id` and returns its body. Chunk bodies are padded to an even
  // length; a missing pad byte after the last chunk is tolerated.
  std::span<const uint8_t> Find(std::string_view id) {
    // The walk only goes forward: a chunk that lies before the current position is not found
    // again, so "fmt " has to come before "data". Running out of chunks ends the loop with a
    // throw.
    for (;;) {
      if (bytes.size() - at < 8) throw EInvalidWaveFile();
      const bool match = Is(bytes, at, id);
      const uint32_t size = Le(bytes, at + 4, 4);
      at += 8;
      // Compared with what remains rather than by adding to `at`, so a huge size cannot overflow
      // the sum. Skipped chunks must fit too.
      if (size > bytes.size() - at) throw EInvalidWaveFile();
      const auto body = bytes.subspan(at, size);
      at += size;
      // A 5-byte body is followed by one pad byte, which the size does not count. The bounds test
      // keeps `at` from passing the end.
      if ((size & 1) != 0 && at < bytes.size()) ++at;
      if (match) return body;
    }
  }
};

constexpr uint16_t kPcm = 1, kMsAdpcm = 2, kFloat = 3, kImaAdpcm = 17, kMp3 = 85, kExtensible = 0xFFFE;

// One integer or float sample as 16 bits (the top bits; floats clipped to -1..1).
int16_t WideSample(std::span<const uint8_t> data, size_t at, uint16_t tag, uint16_t bits) {
  if (tag == kFloat) {
    double v;
    if (bits == 32) {
      const uint32_t raw = Le(data, at, 4);
      float f;
      // Copying the bits gives the float they encode; a cast would convert the integer's value
      // instead.
      std::memcpy(&f, &raw, 4);
      v = f;
    } else {
      const uint64_t raw = uint64_t{Le(data, at, 4)} | (uint64_t{Le(data, at + 4, 4)} << 32);
      std::memcpy(&v, &raw, 8);
    }
    if (v != v) return 0;  // NaN: silence
    if (v <= -1.0) return -32768;
    // The upper limit is tested first because 1.0 * 32768 would not fit in 16 bits. Below it the
    // cast truncates toward zero: 0.5 becomes 16384.
    return static_cast<int16_t>(v >= 32767.0 / 32768.0 ? 32767 : static_cast<int>(v * 32768.0));
  }
  const size_t bytes = bits / 8u;
  // Little-endian samples keep their top bits last, so the final two bytes are taken: the 24-bit
  // value 0x123456 becomes 0x1234.
  return static_cast<int16_t>(static_cast<uint16_t>(Le(data, at + bytes - 2, 2)));
}

// Declared early because the public functions call it before its definition in the reopened
// unnamed namespace below.
TWaveData Read(std::span<const uint8_t> bytes, bool anyKind,
               const std::function<std::unique_ptr<platform::Mp3Decoder>()>* makeMp3);

// 16-bit stereo or mono from the kinds beyond PCM 8/16 and Microsoft ADPCM.
TWaveData ReadWide(const TWaveFormat& f, std::span<const uint8_t> fmt, ChunkReader& chunks,
                   const std::function<std::unique_ptr<platform::Mp3Decoder>()>* makeMp3) {
  (void)fmt;
  if (f.channels < 1 || f.channels > 2 || f.samplesPerSec < 100 || f.samplesPerSec > 200000) throw EInvalidWaveFile();
  TWaveData w;
  w.channels = f.channels;
  w.sourceTag = f.formatTag;
  w.sourceBits = f.bitsPerSample;
  if (f.formatTag == kPcm || f.formatTag == kFloat) {
    const bool ok = f.formatTag == kPcm ? (f.bitsPerSample == 24 || f.bitsPerSample == 32)
                                        : (f.bitsPerSample == 32 || f.bitsPerSample == 64);
    // The exact match also rules out a zero blockAlign, which is the divisor below. Stereo 24-bit
    // needs 6.
    if (!ok || f.blockAlign != f.channels * f.bitsPerSample / 8) throw EInvalidWaveFile();
    const auto data = chunks.Find("data");
    // Rounds down, dropping an incomplete last frame: 20 bytes at 6 per frame give 3 frames.
    const size_t frames = data.size() / f.blockAlign;
    const size_t sampleBytes = f.bitsPerSample / 8u;
    w.samples.resize(frames * f.channels);
    for (size_t i = 0; i < w.samples.size(); ++i) w.samples[i] = WideSample(data, i * sampleBytes, f.formatTag, f.bitsPerSample);
  } else if (f.formatTag == kImaAdpcm) {
    if (f.bitsPerSample != 4) throw EInvalidWaveFile();
    w.samples = DecodeImaAdpcm(chunks.Find("data"), f.channels, f.blockAlign);
  } else if (f.formatTag == kMp3) {
    const auto data = chunks.Find("data");
    // A null pointer, an empty function and a maker that returns null all end as a null decoder,
    // refused below.
    std::unique_ptr<platform::Mp3Decoder> decoder = makeMp3 != nullptr && *makeMp3 ? (*makeMp3)() : nullptr;
    if (!decoder || !decoder->OpenBytes(std::vector<uint8_t>(data.begin(), data.end())) || decoder->Rate() < 100 ||
        decoder->Rate() > 200000)
      throw EInvalidWaveFile();
    // The decoder gives stereo at the stream's own rate, whatever the header says.
    std::vector<int16_t> buffer(8192);
    // Read counts stereo frames, so 2 * n samples are appended; a result of 0 ends the loop.
    for (size_t n; (n = decoder->Read(buffer)) > 0;) w.samples.insert(w.samples.end(), buffer.begin(), buffer.begin() + long(2 * n));
    w.channels = 2;
    const auto rate = static_cast<uint32_t>(decoder->Rate());
    w.format = TWaveFormat{1, 2, rate, rate * 4, 4, 16};
    w.bytesPerSecond = w.format.avgBytesPerSec;
    if (w.samples.empty()) throw EInvalidWaveFile();
    return w;
  } else {
    throw EInvalidWaveFile();
  }
  // Describes the decoded 16-bit samples, not the file: mono at 22050 Hz gives 44100 bytes per
  // second. The original kind stays in sourceTag and sourceBits.
  w.format = TWaveFormat{1, f.channels, f.samplesPerSec, f.samplesPerSec * f.channels * 2u,
                         static_cast<uint16_t>(f.channels * 2), 16};
  w.bytesPerSecond = w.format.avgBytesPerSec;
  if (w.samples.empty()) throw EInvalidWaveFile();
  return w;
}

}  // namespace

// Accepts only 8- or 16-bit PCM and Microsoft ADPCM; with anyKind false, the extensible tag is
// refused as well.
TWaveData ReadWaveFile(std::span<const uint8_t> bytes) { return Read(bytes, false, nullptr); }

TWaveData ReadWaveFileAnyKind(std::span<const uint8_t> bytes,
                              const std::function<std::unique_ptr<platform::Mp3Decoder>()>& makeMp3) {
  return Read(bytes, true, &makeMp3);
}

namespace {

TWaveData Read(std::span<const uint8_t> bytes, bool anyKind,
               const std::function<std::unique_ptr<platform::Mp3Decoder>()>* makeMp3) {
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
  if (anyKind && f.formatTag == kExtensible) {
    // The sub-format's first two bytes are the plain tag it stands for.
    if (fmt.size() < 40) throw EInvalidWaveFile();
    f.formatTag = static_cast<uint16_t>(Le(fmt, 24, 2));
    if (f.formatTag != kPcm && f.formatTag != kFloat) throw EInvalidWaveFile();
  }
  // These kinds take the path below for both public functions, so they are checked and converted
  // alike whichever one is called.
  const bool classic = f.formatTag == kMsAdpcm || (f.formatTag == kPcm && f.bitsPerSample <= 16);
  if (anyKind && !classic) return ReadWide(f, fmt, chunks, makeMp3);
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
    // The size test keeps the loop inside the chunk: 7 pairs need 22 + 28 = 50 bytes.
    if (count == 0 || count > 256 || fmt.size() < 22 + 4 * static_cast<size_t>(count)) throw EInvalidWaveFile();
    for (uint32_t i = 0; i < count; ++i) {
      coefficients.push_back({static_cast<int16_t>(Le(fmt, 22 + 4 * i, 2)), static_cast<int16_t>(Le(fmt, 24 + 4 * i, 2))});
    }
  }

  const auto data = chunks.Find("data");
  TWaveData w;
  w.channels = f.channels;
  w.sourceTag = f.formatTag;
  w.sourceBits = f.bitsPerSample;
  if (f.formatTag == 1) {
    // The file's own header is kept here, so for 8-bit sound the format still says 8 bits although
    // the samples are widened to 16.
    w.format = f;
    const size_t frames = data.size() / f.blockAlign;
    w.samples.resize(frames * f.channels);
    for (size_t i = 0; i < w.samples.size(); ++i) {
      // 8-bit PCM is unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
      // 32512.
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
  // Also catches a data chunk too short for a single frame, so callers never receive a sound
  // without samples.
  if (w.samples.empty()) throw EInvalidWaveFile();
  return w;
}

}  // namespace
}  // namespace qav
