// RIFF wave reader: PCM, Microsoft and IMA ADPCM, float and MP3-carrying files as 16-bit samples.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/Mp3Decoder.h"

namespace qav {

struct TWaveFormat {
  uint16_t formatTag = 1;
  uint16_t channels = 0;
  uint32_t samplesPerSec = 0;
  uint32_t avgBytesPerSec = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
};

// Decoded sound, shared by every voice that plays it.
struct TWaveData {
  TWaveFormat format;            // the PCM format of the sound as the file gives it (or as decoded)
  uint32_t bytesPerSecond = 0;   // of that format; never 0
  int channels = 1;              // 1 or 2
  std::vector<int16_t> samples;  // interleaved
  uint16_t sourceTag = 1;        // the file's own format tag (the sub-format's, for the extensible header)
  uint16_t sourceBits = 16;      // and its bits per sample
  int64_t Frames() const { return static_cast<int64_t>(samples.size()) / channels; }
};

// Reads a RIFF wave file: format tag 1 (8- or 16-bit PCM) or 2 (Microsoft ADPCM), one or
// two channels. Throws EInvalidWaveFile for anything else, for a chunk that runs past the
// end of the file, and for a file without sound.
TWaveData ReadWaveFile(std::span<const uint8_t> bytes);

// Reads what ReadWaveFile reads and the kinds newer tools write: IMA ADPCM (tag 17),
// 24- and 32-bit PCM, 32- and 64-bit float (tag 3), the extensible header (0xFFFE) over
// PCM or float, and MP3 data (tag 85) decoded by a decoder from `makeMp3` (none: refused).
// The result is always 16-bit; the same errors.
TWaveData ReadWaveFileAnyKind(std::span<const uint8_t> bytes,
                              const std::function<std::unique_ptr<platform::Mp3Decoder>()>& makeMp3);

}  // namespace qav
