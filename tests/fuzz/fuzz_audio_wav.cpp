// Fuzz target: wave file reading (PCM, ADPCM, wide and float PCM), then mixing the sound on a few voices.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "player/audio/AudioErrors.h"
#include "player/audio/WaveFile.h"
#include "player/audio/WavePlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qav;
  std::shared_ptr<const TWaveData> wave;
  try {
    // Every kind but MP3 data, which needs a decoder from the platform.
    wave = std::make_shared<const TWaveData>(ReadWaveFileAnyKind(std::span<const uint8_t>(data, size), nullptr));
  } catch (const EInvalidWaveFile&) {
    return 0;
  }
  if (wave->samples.empty() || wave->samples.size() % static_cast<size_t>(wave->channels) != 0 ||
      wave->bytesPerSecond == 0)
    std::abort();
  TAudioClock clock;
  TWaveBuffer buffer(clock);
  buffer.Assign(wave, "fuzz.wav");
  const int tempo = size > 0 ? data[size - 1] * 40 : 100;
  buffer.Play(100, tempo, true, 0);
  buffer.Play(50, 100, false, 100);
  std::vector<float> mix(2 * 480);
  for (int i = 0; i < 10; ++i) {
    buffer.Render(mix);
    clock.frames += 480;
    buffer.Update();
  }
  if (buffer.Position() < 0) std::abort();
  return 0;
}
