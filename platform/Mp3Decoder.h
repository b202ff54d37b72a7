// Streamed music decoder interface: turns an MP3 (or Ogg Vorbis, or Opus) file into 16-bit stereo sample frames.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qav::platform {

// One open stream (MP3 unless the factory says otherwise). Open runs on the game thread; Read and Rewind run on the mixer's
// thread under the audio device's lock, so Open reads the whole file into memory first.
class Mp3Decoder {
public:
  virtual ~Mp3Decoder() = default;
  // Opens the file; false when it cannot be read or holds no decodable MP3 audio.
  virtual bool Open(const std::string& path) = 0;
  // The same for data already in memory (a wave file's MP3 data chunk); false where the
  // decoder cannot take bytes.
  virtual bool OpenBytes(std::vector<uint8_t> bytes) {
    (void)bytes;
    return false;
  }
  // Sample frames per second of the decoded sound (valid after a successful Open).
  virtual int Rate() const = 0;
  // Decodes up to out.size() / 2 stereo sample frames (interleaved left/right) and
  // returns how many were written; 0 at the end of the stream or on a decoding error.
  virtual size_t Read(std::span<int16_t> out) = 0;
  // Goes back to the first sample frame; false when that fails.
  virtual bool Rewind() = 0;
};

}  // namespace qav::platform
