// Sound effects synthesized from tones, sweeps and noise, plus the WAV song and the MP3 song's source.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "demo/rtp/Assets.h"

namespace qav::demo {
namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979;

enum Wave { kSine, kSquare, kSaw, kTriangle, kNoise };

// A mono mixing buffer. Tones are added together as doubles, so they may overlap in any order and
// even exceed full scale; clipping waits until Save.
class Synth {
public:
  // The length is fixed here, and the buffer does not grow for late tones.
  explicit Synth(double seconds) : buf_(static_cast<size_t>(seconds * kRate), 0.0) {}

  // A tone from f0 to f1 Hz (exponential glide) starting at `at` seconds, with attack/decay envelope.
  void Tone(double at, double length, double f0, double f1, Wave wave, double volume, double attack = 0.005) {
    // Phase is counted in cycles and accumulated sample by sample, so a gliding pitch has no jumps
    // in its waveform.
    double phase = 0;
    // A fixed seed gives the same noise on every run.
    uint32_t noise = 12345;
    double held = 0;
    int n = static_cast<int>(length * kRate), start = static_cast<int>(at * kRate);
    for (int i = 0; i < n; ++i) {
      double t = static_cast<double>(i) / n;
      // Equal times cover equal musical intervals: from 200 to 1600 Hz the midpoint is about 566
      // Hz, not 900. Both frequencies must be above zero.
      double f = f0 * std::pow(f1 / f0, t);
      phase += f / kRate;
      phase -= std::floor(phase);
      double v = 0;
      switch (wave) {
        case kSine: v = std::sin(2 * kPi * phase); break;
        case kSquare: v = phase < 0.5 ? 0.6 : -0.6; break;
        case kSaw: v = 2 * phase - 1; break;
        case kTriangle: v = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase; break;
        case kNoise:
          // Sample-and-hold noise: the pitch sets how often a new random value is taken.
          if (phase < f / kRate) {
            // A new value is drawn just after the phase wraps, once per cycle; before the first
            // wrap `held` stays 0. Fifteen bits of the generator's state are scaled to the range
            // from -1 to just under 1.
            noise = noise * 1103515245u + 12345u;
            held = static_cast<double>((noise >> 16) & 0x7FFF) / 16384.0 - 1.0;
          }
          v = held;
          break;
      }
      double sec = static_cast<double>(i) / kRate;
      // A linear rise over the attack avoids a click at the start. The decay is measured over the
      // whole tone and fades to almost nothing at its last sample.
      double env = sec < attack ? sec / attack : std::pow(1.0 - t, 1.5);
      size_t k = static_cast<size_t>(start + i);
      // Samples past the end of the buffer are dropped, so a last note may ring longer than the
      // sound lasts.
      if (k < buf_.size()) buf_[k] += v * env * volume;
    }
  }

  void Save(const std::string& path) const {
    const uint32_t data = static_cast<uint32_t>(buf_.size() * 2);
    // Describes one channel of 16-bit PCM; the zero fields are filled in below, low byte first as
    // WAV requires.
    uint8_t header[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                          1,   0,   1,   0,   0, 0, 0, 0, 0,   0,   0,   0,   2,   0,   16,  0,   'd', 'a', 't', 'a'};
    auto put32 = [&header](int at, uint32_t v) {
      for (int k = 0; k < 4; ++k) header[at + k] = static_cast<uint8_t>(v >> (8 * k));
    };
    // The RIFF size leaves out the first 8 bytes of the file, hence 36 rather than 44. Bytes per
    // second are the rate times 2 for 16-bit mono.
    put32(4, 36 + data), put32(24, kRate), put32(28, kRate * 2), put32(40, data);
    std::vector<char> samples(buf_.size() * 2);
    for (size_t i = 0; i < buf_.size(); ++i) {
      // Mixes beyond full scale are clipped here, and 1.0 maps to 30000. Going through uint16_t
      // makes the byte split well defined for negative samples: -1 becomes FF FF.
      auto v = static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(buf_[i], -1.0, 1.0) * 30000)));
      samples[2 * i] = static_cast<char>(v & 0xFF);
      samples[2 * i + 1] = static_cast<char>(v >> 8);
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    out.write(samples.data(), static_cast<std::streamsize>(samples.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
  }

private:
  std::vector<double> buf_;
};

// Equal temperament from key 69 at 440 Hz; 12 keys up doubles the frequency, so key 81 gives 880.
double Hz(int key) { return 440.0 * std::pow(2.0, (key - 69) / 12.0); }

// `seconds` should reach the end of the latest tone that `make` adds, or its tail is cut.
void Effect(const std::string& path, double seconds, const std::function<void(Synth&)>& make) {
  Synth s(seconds);
  make(s);
  s.Save(path);
}

// A music-box piece: each note a sine with a bell-like overtone.
void Bells(Synth& s, const std::vector<std::pair<int, double>>& notes, double beat, double volume) {
  double t = 0;
  for (auto [key, len] : notes) {
    if (key > 0) {
      // The note rings for 2.5 times its written length, so it blends into the following ones.
      s.Tone(t, len * beat * 2.5, Hz(key), Hz(key), kSine, volume, 0.003);
      // A factor slightly off the third harmonic gives the metallic colour, and the shorter length
      // lets it fade first, as in a struck bell.
      s.Tone(t, len * beat * 1.2, Hz(key) * 3.01, Hz(key) * 3.01, kSine, volume * 0.25, 0.002);
      // A quiet triangle an octave lower adds body.
      s.Tone(t, len * beat * 1.8, Hz(key - 12), Hz(key - 12), kTriangle, volume * 0.3, 0.003);
    }
    // Key 0 is a rest: it sounds nothing but still moves the time on.
    t += len * beat;
  }
}

}  // namespace

// Both folders must exist. Finished effects go under root, while the two sources for later
// encoding go to work.
void WriteSounds(const std::string& root, const std::string& work) {
  const std::string d = root + "/Sound/";
  Effect(d + "Cursor.wav", 0.06, [](Synth& s) { s.Tone(0, 0.05, 1760, 1760, kSquare, 0.35); });
  Effect(d + "Decision.wav", 0.16, [](Synth& s) {
    s.Tone(0, 0.06, 1320, 1320, kSquare, 0.35);
    s.Tone(0.06, 0.09, 1760, 1760, kSquare, 0.35);
  });
  Effect(d + "Cancel.wav", 0.14, [](Synth& s) { s.Tone(0, 0.13, 990, 520, kSquare, 0.35); });
  Effect(d + "Buzzer.wav", 0.22, [](Synth& s) {
    // Two close pitches, 110 and 116 Hz, beat against each other for a harsh buzz.
    s.Tone(0, 0.2, 110, 100, kSaw, 0.45);
    s.Tone(0, 0.2, 116, 104, kSquare, 0.3);
  });
  Effect(d + "BattleStart.wav", 1.1, [](Synth& s) {
    // The three layers enter one after another, and the last ends at 1.1 s, exactly the length of
    // the buffer.
    s.Tone(0, 0.7, 200, 1600, kSaw, 0.3);
    s.Tone(0.25, 0.8, 1600, 150, kNoise, 0.35);
    s.Tone(0.7, 0.4, 220, 110, kSquare, 0.3);
  });
  Effect(d + "Escape.wav", 0.6, [](Synth& s) {
    // Four noise bursts follow each other without a gap, like running steps, under a rising
    // whistle.
    for (int i = 0; i < 4; ++i) s.Tone(i * 0.12, 0.12, 300, 120, kNoise, 0.35);
    s.Tone(0.05, 0.5, 800, 2400, kSine, 0.2);
  });
  Effect(d + "EnemyAttack.wav", 0.35, [](Synth& s) {
    s.Tone(0, 0.3, 3000, 600, kNoise, 0.5);
    s.Tone(0, 0.15, 180, 80, kSquare, 0.3);
  });
  Effect(d + "EnemyDamaged.wav", 0.3, [](Synth& s) {
    s.Tone(0, 0.25, 2000, 400, kNoise, 0.55);
    s.Tone(0, 0.2, 400, 150, kSquare, 0.3);
  });
  Effect(d + "AllyDamaged.wav", 0.35, [](Synth& s) {
    s.Tone(0, 0.3, 900, 250, kNoise, 0.55);
    s.Tone(0, 0.3, 220, 90, kSaw, 0.35);
  });
  Effect(d + "Evasion.wav", 0.3, [](Synth& s) { s.Tone(0, 0.28, 500, 2200, kTriangle, 0.4); });
  Effect(d + "EnemyDefeated.wav", 0.8, [](Synth& s) {
    s.Tone(0, 0.75, 1500, 80, kNoise, 0.5);
    s.Tone(0, 0.5, 600, 60, kSquare, 0.3);
  });
  Effect(d + "ItemUse.wav", 0.5, [](Synth& s) {
    int keys[4] = {72, 76, 79, 84};
    // Each chime lasts 0.25 s but the next starts after 0.07 s, so the notes pile up into a chord.
    for (int i = 0; i < 4; ++i) s.Tone(i * 0.07, 0.25, Hz(keys[i]), Hz(keys[i]), kSine, 0.35);
  });
  Effect(d + "Door.wav", 0.5, [](Synth& s) {
    s.Tone(0, 0.25, 260, 330, kSaw, 0.18);
    // After the creak, noise and a low sine start together at 0.3 s to make the thud.
    s.Tone(0.3, 0.18, 300, 60, kNoise, 0.55);
    s.Tone(0.3, 0.15, 90, 60, kSine, 0.5);
  });
  Effect(d + "Footstep.wav", 0.09, [](Synth& s) { s.Tone(0, 0.08, 600, 200, kNoise, 0.4); });
  Effect(d + "Slash.wav", 0.3, [](Synth& s) { s.Tone(0, 0.25, 4000, 900, kNoise, 0.5); });
  Effect(d + "Fire.wav", 0.8, [](Synth& s) {
    s.Tone(0, 0.75, 200, 900, kNoise, 0.45);
    s.Tone(0, 0.4, 80, 50, kSine, 0.4);
  });
  Effect(d + "Heal.wav", 0.9, [](Synth& s) {
    int keys[6] = {72, 76, 79, 84, 88, 91};
    // The sixth note starts at 0.4 s and ends at 0.8 s, inside the 0.9 s buffer.
    for (int i = 0; i < 6; ++i) s.Tone(i * 0.08, 0.4, Hz(keys[i]), Hz(keys[i]), kSine, 0.28);
  });
  Effect(d + "Save.wav", 0.7, [](Synth& s) {
    s.Tone(0, 0.3, Hz(79), Hz(79), kTriangle, 0.35);
    s.Tone(0.15, 0.5, Hz(86), Hz(86), kTriangle, 0.35);
  });
  // The chest sound is stored as Microsoft ADPCM; the build converts this PCM source from `work`.
  Effect(work + "/Chest.wav", 0.45, [](Synth& s) {
    s.Tone(0, 0.06, 800, 500, kNoise, 0.5);
    s.Tone(0.08, 0.3, Hz(84), Hz(84), kSine, 0.3);
    s.Tone(0.16, 0.28, Hz(88), Hz(88), kSine, 0.3);
  });

  // The WAV song: a music-box version of the village tune that loops.
  {
    // The notes fill 64 beats of 0.16 s, or 10.24 s, so the buffer ends with the closing rest and
    // the loop stays close to the beat.
    Synth s(10.2);
    Bells(s, {{65, 1}, {69, 1}, {72, 1}, {69, 1}, {77, 2}, {72, 2}, {74, 2}, {70, 1}, {74, 1}, {77, 2}, {74, 2},
              {72, 1}, {70, 1}, {69, 1}, {70, 1}, {72, 2}, {69, 2}, {67, 2}, {69, 1}, {70, 1}, {67, 4},
              {65, 1}, {69, 1}, {72, 1}, {69, 1}, {77, 2}, {72, 2}, {74, 2}, {77, 1}, {74, 1}, {70, 2}, {74, 2},
              {72, 2}, {70, 1}, {69, 1}, {67, 2}, {60, 2}, {65, 6}, {0, 2}},
          0.16, 0.3);
    s.Save(root + "/Music/MusicBox.wav");
  }
  // The MP3 song's source: a slow lullaby; the build encodes it when an encoder is present.
  {
    // The 48 beats of 0.24 s take 11.52 s; the remaining second lets the last note ring on.
    Synth s(12.5);
    Bells(s, {{72, 2}, {69, 1}, {65, 3}, {67, 2}, {69, 1}, {70, 3}, {72, 2}, {74, 1}, {72, 2}, {69, 1}, {67, 6},
              {65, 2}, {69, 1}, {72, 3}, {74, 2}, {72, 1}, {70, 3}, {69, 2}, {67, 1}, {69, 2}, {67, 1}, {65, 6}},
          0.24, 0.3);
    s.Save(work + "/Lullaby.wav");
  }
}

}  // namespace qav::demo
