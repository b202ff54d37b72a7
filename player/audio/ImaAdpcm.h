// IMA ADPCM decoder (wave format tag 17) into 16-bit PCM.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace qav {

// Decodes whole blocks of `blockAlign` bytes (per channel a 4-byte header, then groups of
// 4 bytes per channel, 8 samples each, low nibble first), and a last partial block as far
// as its bytes go. Output is interleaved. Throws EInvalidWaveFile when the block geometry
// is impossible.
std::vector<int16_t> DecodeImaAdpcm(std::span<const uint8_t> data, int channels, int blockAlign);

}  // namespace qav
