// Fuzz target: movie decoding through libavformat/libavcodec (the platform's movie decoder),
// as the movie player uses it: open, scale every picture, decode the sound alongside.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/movie/MovieBackends.h"
#include "tests/fuzz/FuzzScratch.h"

namespace fs = std::filesystem;

// Puts each input into a file, because the decoder opens a path, then pulls pictures and sound in
// turn. Input that does not open ends the run quietly; a broken promise about sizes aborts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path file = [] {
    fs::path p = qav::fuzz::ScratchPath("movie");
    std::atexit([] { fs::remove(file); });
    return p;
  }();
  // The temporary stream closes at the end of this statement, so the bytes are written out before
  // Open reads them.
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  std::unique_ptr<qav::platform::MovieDecoder> movie = qav::platform::MakeMovieDecoder();
  if (!movie->Open(file.string(), nullptr)) return 0;
  if (movie->Width() <= 0 || movie->Height() <= 0 || !(movie->FramesPerSecond() > 0)) std::abort();
  movie->SetOutputSize(24, 16);
  std::vector<uint16_t> pixels;
  std::vector<int16_t> sound;
  double time = 0;
  // The cap of 64 pictures bounds the time one input can take.
  for (int i = 0; i < 64 && movie->NextPicture(pixels, time); ++i) {
    if (pixels.size() != 24u * 16u) std::abort();
    movie->DecodeSoundUntil(time + 250);
    movie->TakeSound(sound);
    if (sound.size() % 2 != 0) std::abort();
  }
  // A time far past the last picture asks for the sound still left.
  movie->DecodeSoundUntil(1e9);
  movie->TakeSound(sound);
  return 0;
}
