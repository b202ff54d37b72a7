// Microsoft ADPCM decoder (format tag 2) into 16-bit PCM.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace qav {

using TAdpcmCoefficient = std::array<int16_t, 2>;

// Decodes whole blocks of `blockAlign` bytes, and a last partial block as far as its
// bytes go. Output is interleaved like the input. Throws EInvalidWaveFile when a block's
// predictor index is not below the coefficient count or the block geometry is impossible.
std::vector<int16_t> DecodeMsAdpcm(std::span<const uint8_t> data, int channels, int blockAlign,
                                   std::span<const TAdpcmCoefficient> coefficients);

}  // namespace qav
