// IMA ADPCM decoder: block headers, step table and nibble prediction.
#include "player/audio/ImaAdpcm.h"

#include <algorithm>

#include "player/audio/AudioErrors.h"

namespace qav {
namespace {

// Turns blocks of 4-bit codes into 16-bit samples by adding or subtracting a varying step.
// DecodeImaAdpcm walks the blocks and sets up one ChannelState per channel from each block's
// header. Next must then take the nibbles in stream order, because each sample and step size
// builds on the one before; no state crosses a block boundary.
constexpr int kSteps[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr int kIndexShift[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

struct ChannelState {
  int sample = 0;
  int index = 0;
  // Bits 0-2 choose parts of the step, an eighth is added regardless, and bit 3 is the sign. From
  // sample 0 and index 0 (step 7), nibble 7 gives 0 + 1 + 3 + 7 = 11 and moves the index to 8.
  int16_t Next(int nibble) {
    const int step = kSteps[index];
    int diff = step >> 3;
    if (nibble & 1) diff += step >> 2;
    if (nibble & 2) diff += step >> 1;
    if (nibble & 4) diff += step;
    sample = std::clamp(nibble & 8 ? sample - diff : sample + diff, -32768, 32767);
    // Keeps the next lookup inside the 89 steps.
    index = std::clamp(index + kIndexShift[nibble], 0, 88);
    return static_cast<int16_t>(sample);
  }
};

}  // namespace

std::vector<int16_t> DecodeImaAdpcm(std::span<const uint8_t> data, int channels, int blockAlign) {
  const size_t ch = static_cast<size_t>(channels);
  if (channels < 1 || blockAlign < 4 * channels || (blockAlign - 4 * channels) % (4 * channels) != 0)
    throw EInvalidWaveFile();
  const size_t block = static_cast<size_t>(blockAlign);
  std::vector<int16_t> out;
  for (size_t at = 0; at + 4 * ch <= data.size(); at += block) {
    const std::span<const uint8_t> b = data.subspan(at, std::min(block, data.size() - at));
    std::vector<ChannelState> state(ch);
    for (size_t c = 0; c < ch; ++c) {
      // Little-endian and signed: bytes 0x00 0x80 give -32768.
      state[c].sample = static_cast<int16_t>(b[4 * c] | (b[4 * c + 1] << 8));
      state[c].index = std::clamp<int>(b[4 * c + 2], 0, 88);
      // The header's sample is itself output, so a 256-byte mono block gives 1 + 252 * 2 = 505
      // samples.
      out.push_back(static_cast<int16_t>(state[c].sample));
    }
    // Groups of 4 bytes per channel, each 8 samples; interleave them back.
    for (size_t g = 4 * ch; g + 4 * ch <= b.size(); g += 4 * ch) {
      int16_t samples[8][2] = {};
      for (size_t c = 0; c < ch; ++c) {
        for (size_t k = 0; k < 4; ++k) {
          const uint8_t byte = b[g + 4 * c + k];
          samples[2 * k][c] = state[c].Next(byte & 15);
          samples[2 * k + 1][c] = state[c].Next(byte >> 4);
        }
      }
      for (const auto& frame : samples)
        for (size_t c = 0; c < ch; ++c) out.push_back(frame[c]);
    }
  }
  return out;
}

}  // namespace qav
