// Cost of one second of mixed sound as a share of one core: sixteen wave voices plus a
// busy MIDI song, on a silent synthesizer and on FluidSynth with the default SoundFont.
// Goals: below 2% (share_of_core < 0.02) without the synthesizer, below 10% with it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/AudioBackends.h"
#include "player/audio/MidiPlay.h"
#include "player/audio/Mixer.h"
#include "player/audio/WavePlayer.h"

namespace qav {
namespace {

void PutVlq(std::vector<uint8_t>& out, uint32_t v) {
  std::vector<uint8_t> b{static_cast<uint8_t>(v & 0x7F)};
  while (v >>= 7) b.insert(b.begin(), static_cast<uint8_t>((v & 0x7F) | 0x80));
  out.insert(out.end(), b.begin(), b.end());
}

// Sixteen channels of `chord`-note chords in sixteenth notes at 120 beats per minute, ten
// seconds long. One note per channel is already busier than the songs games carry; three
// keep FluidSynth at its 256-voice limit.
std::vector<uint8_t> BusySong(int chord) {
  std::vector<uint8_t> track;
  for (int ch = 0; ch < 16; ++ch) {
    PutVlq(track, 0);
    track.insert(track.end(), {static_cast<uint8_t>(0xC0 | ch), static_cast<uint8_t>(ch * 7 % 96)});
  }
  for (int step = 0; step < 160; ++step) {
    for (int ch = 0; ch < 16; ++ch) {
      for (int n = 0; n < chord; ++n) {
        PutVlq(track, 0);
        const int note = ch == 9 ? 35 + (step + n) % 12 : 48 + (step * 5 + ch * 3 + n * 4) % 36;
        track.insert(track.end(), {static_cast<uint8_t>(0x90 | ch), static_cast<uint8_t>(note), 90});
      }
    }
    PutVlq(track, 120);
    track.insert(track.end(), {0xB0, 1, static_cast<uint8_t>(step % 128)});
    for (int ch = 0; ch < 16; ++ch) {
      for (int n = 0; n < chord; ++n) {
        PutVlq(track, 0);
        const int note = ch == 9 ? 35 + (step + n) % 12 : 48 + (step * 5 + ch * 3 + n * 4) % 36;
        track.insert(track.end(), {static_cast<uint8_t>(0x80 | ch), static_cast<uint8_t>(note), 0});
      }
    }
  }
  track.insert(track.end(), {0, 0xFF, 0x2F, 0});
  std::vector<uint8_t> smf{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 1, 0xE0, 'M', 'T', 'r', 'k'};
  for (int i = 3; i >= 0; --i) smf.push_back(static_cast<uint8_t>(track.size() >> (8 * i)));
  smf.insert(smf.end(), track.begin(), track.end());
  return smf;
}

std::shared_ptr<const TWaveData> Tone(int rate, int channels) {
  auto w = std::make_shared<TWaveData>();
  w->channels = channels;
  w->format = TWaveFormat{1, static_cast<uint16_t>(channels), static_cast<uint32_t>(rate),
                          static_cast<uint32_t>(rate * 2 * channels), static_cast<uint16_t>(2 * channels), 16};
  w->bytesPerSecond = w->format.avgBytesPerSec;
  for (int i = 0; i < rate * channels; ++i) w->samples.push_back(static_cast<int16_t>(8000 * std::sin(i * 0.05)));
  return w;
}

void MixOneSecond(benchmark::State& state, std::unique_ptr<platform::MidiSynth> synth, int chord) {
  TAudioMixer mixer;
  TWavePlayer wave(mixer.clock);
  wave.SetChannelCount(16);
  const auto mono = Tone(22050, 1), stereo = Tone(44100, 2);
  for (int i = 0; i < 16; ++i) {
    wave.Channel(i).Assign(i % 2 ? stereo : mono, "tone" + std::to_string(i));
    wave.Channel(i).Play(80, 70 + 5 * i, true, i * 6);
  }
  TMidiPlayer midi(*synth, mixer.clock);
  midi.Load(BusySong(chord), "busy.mid");
  midi.Play();
  mixer.wave = &wave;
  mixer.midi = &midi;
  mixer.synth = synth.get();
  std::vector<int16_t> out(platform::kSamplesPerFrame * 2);
  for (auto _ : state) {
    for (int frame = 0; frame < 60; ++frame) {
      mixer.Mix(out);
      benchmark::DoNotOptimize(out.data());
    }
  }
  // Seconds of processor time per second of sound.
  state.counters["share_of_core"] =
      benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_MixSixteenVoicesAndMidiSilentSynth(benchmark::State& state) {
  MixOneSecond(state, platform::MakeSilentSynth(), 3);
}
BENCHMARK(BM_MixSixteenVoicesAndMidiSilentSynth)->Unit(benchmark::kMillisecond);

void BM_MixSixteenVoicesAndMidiFluidSynth(benchmark::State& state) {
  auto synth = platform::MakeFluidSynth("");
  if (!synth) {
    state.SkipWithError("no General MIDI SoundFont installed");
    return;
  }
  MixOneSecond(state, std::move(synth), static_cast<int>(state.range(0)));
}
BENCHMARK(BM_MixSixteenVoicesAndMidiFluidSynth)->ArgName("chord")->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qav
