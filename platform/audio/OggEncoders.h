// Ogg Vorbis and Opus encoders, for tests that make their own music files.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace qav::platform {

// Encodes interleaved 16-bit stereo at `rate` as an Ogg Vorbis file (quality 0.5).
std::vector<uint8_t> EncodeVorbis(std::span<const int16_t> stereo, int rate);
// Encodes interleaved 16-bit stereo at 48 kHz as an Opus file (Ogg encapsulated).
std::vector<uint8_t> EncodeOpus(std::span<const int16_t> stereo);

}  // namespace qav::platform
