// The package's MIDI songs, each written as chords per bar plus a melody in scale degrees.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "demo/rtp/Assets.h"
#include "demo/rtp/Midi.h"

namespace qav::demo {
namespace {

constexpr int kDivision = 96;            // ticks per quarter note
constexpr int kEighth = kDivision / 2;   // melody lengths are counted in eighths
// 384 ticks.
constexpr int kBar = 8 * kEighth;        // 4/4

enum Style { kArpeggio, kBlock, kDrive, kPad };
enum Drums { kNoDrums, kSoft, kBattle, kMarch };

// Melody lengths must add up to eight eighths for each chord in Progression; Compose refuses the
// song otherwise.
struct Song {
  const char* Name;
  int Root;    // MIDI key of the tonic (melody octave)
  bool Minor;
  int Bpm;
  int Lead, Chords, Bass;  // General MIDI programs
  Style Accompaniment;
  Drums Beat;
  const char* Progression;  // one chord degree per bar
  const char* Melody;       // "[+|-]degree[:eighths]" or ".[:eighths]" for a rest
  int LoopBar;              // bar where the loop restarts (-1: plays once)
  double Level = 1.0;       // factor on every channel's volume, so that the songs play equally loud
};

// Turns a zero-based scale degree into a MIDI key. The division rounds down for negative degrees,
// so step stays within 0 to 6: in a major key, degree -1 gives octave -1 and step 6, which is Root
// - 12 + 11, one semitone under the tonic.
int Degree(const Song& s, int degree) {
  static const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11}, kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
  int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
  int step = degree - octave * 7;
  return s.Root + octave * 12 + (s.Minor ? kMinor : kMajor)[step];
}

void Compose(const std::string& folder, const Song& s) {
  MidiTrack conductor, lead, harmony, bass, drums;
  // Microseconds per quarter note: 150 beats a minute give 400000.
  conductor.Tempo(0, 60000000 / s.Bpm);
  lead.Program(0, 0, s.Lead);
  harmony.Program(0, 1, s.Chords);
  bass.Program(0, 2, s.Bass);
  // A synthesizer turns channel volume v into a gain of about (v / 127)^2, so Level 0.5 is
  // about 12 dB quieter.
  auto volume = [&s](int v) { return std::clamp(static_cast<int>(std::lround(v * s.Level)), 1, 127); };
  // Controller 7 is channel volume. The clamp keeps a scaled value within a valid data byte and
  // above silence.
  lead.Controller(0, 0, 7, volume(100)), harmony.Controller(0, 1, 7, volume(72)), bass.Controller(0, 2, 7, volume(90));
  // Channel 9, counted from zero, is percussion in General MIDI, so the drums need no program
  // change.
  drums.Controller(0, 9, 7, volume(80));
  // Controller 10 is pan: the lead sits in the centre at 64, the harmony to the left and the bass
  // slightly to the right.
  lead.Controller(0, 0, 10, 64), harmony.Controller(0, 1, 10, 44), bass.Controller(0, 2, 10, 72);

  // Melody.
  std::istringstream in(s.Melody);
  std::string token;
  int tick = 0;
  // Extra spaces between tokens just make the bars easier to read; they carry no meaning here.
  while (in >> token) {
    int len = 1;
    size_t colon = token.find(':');
    // A token without a colon lasts one eighth. The length is read before the token is cut back to
    // its degree.
    if (colon != std::string::npos) len = std::stoi(token.substr(colon + 1)), token = token.substr(0, colon);
    if (token != ".") {
      int shift = 0;
      while (!token.empty() && (token[0] == '+' || token[0] == '-')) shift += token[0] == '+' ? 7 : -7, token.erase(0, 1);
      // Written degrees count from 1. The sign is an octave shift, not a negative number: "-7" is
      // the seventh degree an octave down, 7 - 1 - 7 = -1, just below the tonic, and "+1" is the
      // tonic an octave up.
      int key = Degree(s, std::stoi(token) - 1 + shift);
      // The note stops 6 ticks early, so a repeated pitch is heard as a new note; one eighth
      // sounds for 42 of its 48 ticks.
      lead.Note(tick, 0, key, 96, len * kEighth - 6);
    }
    // Rests come through here too, which is how they take up time.
    tick += len * kEighth;
  }
  std::vector<int> chords;
  std::istringstream pr(s.Progression);
  for (int d; pr >> d;) chords.push_back(d);
  int bars = static_cast<int>(chords.size());
  // Catches a miscounted melody before anything is written. Eight chords need 64 eighths, or 3072
  // ticks.
  if (tick != bars * kBar) throw std::runtime_error(std::string("melody and chords differ in length: ") + s.Name);

  // Accompaniment: a triad on each bar's degree, an octave below the melody; the bass two below.
  for (int b = 0; b < bars; ++b) {
    int d = chords[static_cast<size_t>(b)] - 1, t0 = b * kBar;
    // Stacking every other scale degree lets the scale decide whether the triad is major or minor.
    // With Root 60 in major, chord 5 gives d = 4 and degrees -3, -1 and 1, which are keys 55, 59
    // and 62.
    int tones[3] = {Degree(s, d - 7), Degree(s, d + 2 - 7), Degree(s, d + 4 - 7)};
    int root = Degree(s, d - 14), fifth = Degree(s, d + 4 - 14);
    switch (s.Accompaniment) {
      case kArpeggio:
        for (int k = 0; k < 8; ++k) {
          static const int kOrder[8] = {0, 1, 2, 1, 0, 1, 2, 1};
          // The pattern climbs and falls through the triad, and its top tone, at k = 2 and 6, is
          // lifted another octave.
          harmony.Note(t0 + k * kEighth, 1, tones[kOrder[k]] + (k == 2 || k == 6 ? 12 : 0), 64, kEighth);
        }
        bass.Note(t0, 2, root, 84, kBar / 2 - 8), bass.Note(t0 + kBar / 2, 2, fifth, 76, kBar / 2 - 8);
        break;
      case kBlock:
        // The triad is struck twice, on the first and third beats, over a bass that moves from
        // root to fifth.
        for (int h = 0; h < 2; ++h)
          for (int tone : tones) harmony.Note(t0 + h * kBar / 2, 1, tone, 60, kBar / 2 - 8);
        bass.Note(t0, 2, root, 84, kBar / 2 - 8), bass.Note(t0 + kBar / 2, 2, fifth, 76, kBar / 2 - 8);
        break;
      case kDrive:
        // The bass pulses in eighths, with the fifth on the last of each group of four.
        for (int k = 0; k < 8; ++k) bass.Note(t0 + k * kEighth, 2, k % 4 == 3 ? fifth : root, 96, kEighth - 4);
        // Chords fall on the second and fourth beats, raised an octave into the melody's register
        // to stay clear of the busy bass.
        for (int beat : {1, 3})
          for (int tone : tones) harmony.Note(t0 + beat * kDivision, 1, tone + 12, 72, kEighth);
        break;
      case kPad:
        // One chord is held for the whole bar and released 4 ticks early, before the next bar's
        // chord starts.
        for (int tone : tones) harmony.Note(t0, 1, tone, 56, kBar - 4);
        bass.Note(t0, 2, root, 80, kBar - 4);
        break;
    }
    // One pass per eighth. In the General MIDI drum map 36 is the bass drum, 38 the snare, 42 the
    // closed hi-hat and 49 a crash cymbal.
    for (int k = 0; k < 8 && s.Beat != kNoDrums; ++k) {
      int t = t0 + k * kEighth;
      if (s.Beat == kSoft) {
        if (k % 2 == 0) drums.Note(t, 9, 42, 48, 20);
        if (k == 0) drums.Note(t, 9, 36, 70, 20);
        if (k == 4) drums.Note(t, 9, 38, 56, 20);
      } else if (s.Beat == kBattle) {
        drums.Note(t, 9, 42, 60, 20);
        if (k == 0 || k == 3 || k == 4) drums.Note(t, 9, 36, 100, 20);
        if (k == 2 || k == 6) drums.Note(t, 9, 38, 96, 20);
        // The crash marks every fourth bar, starting with the first.
        if (b % 4 == 0 && k == 0) drums.Note(t, 9, 49, 90, 40);
      } else if (s.Beat == kMarch) {
        // The snare plays each eighth, strong on the beat and weak between beats.
        drums.Note(t, 9, 38, k % 2 ? 50 : 80, 20);
        if (k == 0) drums.Note(t, 9, 36, 90, 20);
      }
    }
  }
  // Controller 111 marks the loop start; LoopBar 2 puts it at tick 768. Songs with -1 carry no
  // such event.
  if (s.LoopBar >= 0) lead.Controller(s.LoopBar * kBar, 0, 111, 0);
  // Every track gets the same end tick, so a silent drum track still lasts as long as the others.
  WriteMidi(folder + "/" + s.Name + ".mid", {conductor, lead, harmony, bass, drums}, kDivision, bars * kBar);
}

// Key numbers: C4 = 60.
const Song kSongs[] = {
    {"Title", 62, false, 88, 73, 48, 32, kPad, kNoDrums, "1 5 6 4 1 5 4 5",
     "3:2 2 1 2:2 5:2  5:3 4 3:4  6:2 5 4 3:2 4:2  2:6 .:2  3:2 2 1 2:2 5:2  +1:3 7 6:4  4:2 5 6 5:2 2:2  1:6 .:2", 0},
    {"Town", 65, false, 112, 21, 24, 32, kArpeggio, kSoft, "1 4 1 5 1 4 5 1",
     "1 3 5 3 +1:2 5:2  6:2 4 6 +1:2 6:2  5 4 3 4 5:2 3:2  2:2 3 4 2:4  1 3 5 3 +1:2 5:2  6:2 +1 6 4:2 6:2  "
     "5:2 4 3 2:2 -5:2  1:6 .:2",
     0, 1.2},
    {"Field", 67, false, 126, 60, 48, 33, kBlock, kMarch, "1 5 6 3 4 1 2 5",
     "1:3 5 5:2 4 3  2:3 -5 -5:4  3:3 6 6:2 5 4  3:6 .:2  4:3 +1 +1:2 7 6  5:3 3 1:4  2:2 3 4 6:2 5 4  5:6 .:2", 0},
    {"Dungeon", 57, true, 80, 68, 89, 43, kPad, kNoDrums, "1 1 6 5 1 4 5 1",
     "1:4 .:2 -7 1  3:4 2:2 1:2  -6:6 .:2  -7:4 .:4  5:4 4:2 3:2  4:3 3 2:4  -7:2 1 2 -7:4  1:6 .:2", 0},
    {"Battle", 64, true, 150, 81, 61, 38, kDrive, kBattle, "1 6 4 5 1 6 7 5",
     "1 1 5 1 +1 1 7 6  5:2 3 5 6:2 5 4  3 3 6 3 +1 3 7 6  7:4 5:2 +2:2  +1 +1 7 6 5:2 6 7  +1:2 7 6 4:2 3 4  "
     "5:2 6 7 +1:2 7 6  7:4 -7:4",
     0, 0.48},
    {"Boss", 62, true, 160, 30, 48, 38, kDrive, kBattle, "1 1 6 7 1 4 5 5",
     "1:2 1 2 3:2 2 1  -7:2 -6 -7 1:4  1:2 1 2 3:2 5 3  2:6 .:2  4:2 4 5 6:2 5 4  3:2 3 4 5:4  5 5 6 7 +1:2 7 6  "
     "-7:4 5:4",
     0, 0.76},
    {"Victory", 60, false, 132, 56, 48, 32, kBlock, kSoft, "1 5 1 5 4 1",
     "5 5 5 +1:5  6:2 7:2 +1:4  3:2 5 3 4:2 6 4  5:2 7 5 +1:4  6:2 4 6 5:2 3 5  4:2 2 4 3:4", 2},
    {"Inn", 65, false, 90, 10, 46, 32, kArpeggio, kNoDrums, "1 5 1", "5 3 1 3 5 +1 +3:2  +2 7 5 7 +2:4  +1:8", -1},
    {"GameOver", 62, true, 70, 52, 48, 43, kPad, kNoDrums, "1 4 5 1", "5:4 4:2 3:2  4:4 3:2 2:2  3:2 2:2 1:2 -7:2  1:8",
     -1},
    {"Boat", 60, false, 100, 73, 46, 32, kArpeggio, kNoDrums, "1 4 1 5", "3:3 4 5:4  6:2 5 4 3:4  1:3 2 3:4  2:6 .:2", 0},
    {"Ship", 58, false, 116, 48, 48, 43, kBlock, kSoft, "1 4 5 1 6 4 5 1",
     "1:2 3:2 5:3 3  4:2 6:2 +1:4  7:2 6 5 2:4  1:6 .:2  3:2 5:2 6:3 5  4:2 6 4 +1:4  7:2 +1 7 5:4  +1:6 .:2", 0},
    {"Airship", 64, false, 132, 62, 50, 38, kDrive, kSoft, "1 5 6 4 4 1 5 1",
     "5:2 +1:2 +2:2 +3:2  +2:4 7:2 5:2  6:2 +1:2 +3:3 +2  +1:6 .:2  4:2 6:2 +1:3 7  6:2 5 6 7:4  +1:2 +2 +3 +2:2 7:2  "
     "+1:8",
     0, 0.6},
};

}  // namespace

// The Music folder must exist already, since opening a file does not create it. An exception from
// one song stops the rest.
void WriteMusic(const std::string& root) {
  for (const Song& s : kSongs) Compose(root + "/Music", s);
}

}  // namespace qav::demo
