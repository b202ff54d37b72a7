// Fuzz target: MP3 decoding through libmpg123 (the platform's decoder), as the music
// player uses it: open, read, rewind, read again.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/audio/AudioBackends.h"
#include "tests/fuzz/FuzzScratch.h"

namespace fs = std::filesystem;

// Writes each input to a file, opens it by path and reads it in blocks, then rewinds and reads
// again. A refused file is a normal end; an impossible rate or frame count aborts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path file = [] {
    fs::path p = qav::fuzz::ScratchPath("mp3");
    std::atexit([] { fs::remove(file); });
    return p;
  }();
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  std::unique_ptr<qav::platform::Mp3Decoder> decoder = qav::platform::MakeMp3Decoder();
  if (!decoder || !decoder->Open(file.string())) return 0;
  if (decoder->Rate() <= 0) std::abort();
  std::vector<int16_t> out(2 * 1152);
  size_t frames = 0;
  for (int i = 0; i < 64; ++i) {
    const size_t n = decoder->Read(out);
    // Read counts frames of two samples, so the 2304 samples hold at most 1152.
    if (n > out.size() / 2) std::abort();
    if (n == 0) break;
    frames += n;
  }
  if (decoder->Rewind()) {
    size_t again = 0;
    // The second pass stops once it has matched the first one's frames, or after 64 reads.
    for (int i = 0; i < 64 && again < frames; ++i) {
      const size_t n = decoder->Read(out);
      if (n == 0) break;
      again += n;
    }
  }
  return 0;
}
