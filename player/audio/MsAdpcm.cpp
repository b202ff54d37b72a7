// Microsoft ADPCM decoder: block headers, nibble prediction and step adaptation.
#include "player/audio/MsAdpcm.h"

#include <algorithm>

#include "player/audio/AudioErrors.h"

namespace qav {
namespace {

constexpr int kAdaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230};

struct ChannelState {
  int64_t coef1 = 0;
  int64_t coef2 = 0;
  int64_t delta = 16;
  int64_t sample1 = 0;
  int64_t sample2 = 0;

  int16_t Next(int nibble) {
    // Rounded toward minus infinity (an arithmetic shift), as every decoder of this format does.
    const int64_t predicted = (sample1 * coef1 + sample2 * coef2) >> 8;
    const int64_t signedNibble = nibble >= 8 ? nibble - 16 : nibble;
    const int64_t sample = std::clamp<int64_t>(predicted + signedNibble * delta, -32768, 32767);
    sample2 = sample1;
    sample1 = sample;
    // Bounded so that a hostile header cannot overflow; real files stay far below.
    delta = std::clamp<int64_t>(kAdaptation[nibble] * delta / 256, 16, 1 << 24);
    return static_cast<int16_t>(sample);
  }
};

int16_t Int16At(std::span<const uint8_t> b, size_t at) {
  return static_cast<int16_t>(static_cast<uint16_t>(b[at] | (b[at + 1] << 8)));
}

}  // namespace

std::vector<int16_t> DecodeMsAdpcm(std::span<const uint8_t> data, int channels, int blockAlign,
                                   std::span<const TAdpcmCoefficient> coefficients) {
  if (channels < 1 || channels > 2 || blockAlign < 7 * channels) throw EInvalidWaveFile();
  const size_t header = 7 * static_cast<size_t>(channels);
  std::vector<int16_t> out;
  // Each byte past the header gives two samples; the header gives two per channel.
  const size_t blocks = data.size() / static_cast<size_t>(blockAlign) + 1;
  out.reserve(std::min<size_t>(data.size() * 2 + blocks * 2 * static_cast<size_t>(channels), size_t{1} << 30));
  for (size_t at = 0; at + header <= data.size(); at += static_cast<size_t>(blockAlign)) {
    const auto block = data.subspan(at, std::min(static_cast<size_t>(blockAlign), data.size() - at));
    ChannelState state[2];
    for (int c = 0; c < channels; ++c) {
      const size_t predictor = block[static_cast<size_t>(c)];
      if (predictor >= coefficients.size()) throw EInvalidWaveFile();
      state[c].coef1 = coefficients[predictor][0];
      state[c].coef2 = coefficients[predictor][1];
      const size_t base = static_cast<size_t>(channels);
      state[c].delta = Int16At(block, base + 2 * static_cast<size_t>(c));
      state[c].sample1 = Int16At(block, base * 3 + 2 * static_cast<size_t>(c));
      state[c].sample2 = Int16At(block, base * 5 + 2 * static_cast<size_t>(c));
    }
    for (int c = 0; c < channels; ++c) out.push_back(static_cast<int16_t>(state[c].sample2));
    for (int c = 0; c < channels; ++c) out.push_back(static_cast<int16_t>(state[c].sample1));
    // Nibbles, high first, alternate between the channels of a stereo block.
    int c = 0;
    for (size_t i = header; i < block.size(); ++i) {
      for (int nibble : {block[i] >> 4, block[i] & 0x0F}) {
        out.push_back(state[c].Next(nibble));
        c = (c + 1) % channels;
      }
    }
  }
  return out;
}

}  // namespace qav
