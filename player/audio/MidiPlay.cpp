// MIDI player: start-up steps, song clock, loop point, volume, pan, fade and tempo control.
#include "player/audio/MidiPlay.h"

#include <algorithm>

namespace qav {
namespace {

// a x b / c rounded half away from zero (c > 0).
int64_t MulDivRound(int64_t a, int64_t b, int64_t c) {
  // 55 x 50 / 100 is 27.5 and gives 28; -55 gives -28.
  const int64_t p = a * b;
  return p >= 0 ? (p + c / 2) / c : -((-p + c / 2) / c);
}

// Limits the value before narrowing it, so a large 64-bit number cannot wrap into the range.
int Clamp(int64_t v, int lo, int hi) { return static_cast<int>(std::clamp<int64_t>(v, lo, hi)); }

// Tells Play where leading silence ends. Besides note-on messages, controller 111, which
// ReadMidiSong takes as the loop point, and system-exclusive messages count as a start.
bool StartsSound(const TMidiEvent& e) {
  const uint32_t status = e.shortMessage & 0xFF;
  if (e.kind == MidiEventKind::Channel) {
    return (status >= 0x90 && status <= 0x9F) ||
           (status >= 0xB0 && status <= 0xBF && ((e.shortMessage >> 8) & 0xFF) == 111);
  }
  return e.kind == MidiEventKind::SysEx;
}

}  // namespace

// Gives the microseconds per quarter note after tempo scaling, rounded down to a quotient below
// 65536 times a small divisor. 500000 at 100 percent first fits with divisor 8 (62500 x 8) and
// stays exact.
int64_t MidiInterval(int64_t tempo, int tempoPercent) {
  // A tiny tempo (or 0) would give a zero interval, which the song clock divides by.
  const int64_t v = std::max<int64_t>(1, tempo * 100 / std::max(1, tempoPercent));
  int64_t best = 65535;
  int64_t quotient = 0;
  int64_t divisor = 1;
  for (int64_t d = 1; d <= 128; ++d) {
    // The strict comparison keeps the smallest divisor among equal remainders.
    if (v / d < 65536 && v % d < best) {
      best = v % d;
      quotient = v / d;
      divisor = d;
    }
  }
  // No divisor up to 128 fits once the value reaches 8388608. 10000000 then becomes 9765 x 1024 =
  // 9999360.
  if (quotient == 0) {
    quotient = v / 1024;
    divisor = 1024;
  }
  return std::max<int64_t>(1, quotient * divisor);
}

TMidiPlayer::TMidiPlayer(platform::MidiSynth& out, const TAudioClock& clock) : out_(out), clock_(clock) {}

// Still sends messages, so the synth must outlive the player; TAudioSonvale ensures this by
// declaring synth_ before midi_.
TMidiPlayer::~TMidiPlayer() {
  Stop();
  out_.Reset();
}

// Packs the status into the low byte, then controller and value: channel 2, controller 7, value
// 100 gives 0x6407B2. Callers keep the value within 0-127.
void TMidiPlayer::SendControl(int channel, int controller, int value) {
  out_.ShortMessage(static_cast<uint32_t>(0xB0 | channel) | (static_cast<uint32_t>(controller) << 8) |
                    (static_cast<uint32_t>(value) << 16));
}

void TMidiPlayer::Clear() {
  Stop();
  song_ = TMidiSong{};
  fileName_.clear();
}

// Clears before parsing, so a file that makes ReadMidiSong throw leaves the player empty and not
// the old song playing.
void TMidiPlayer::Load(std::span<const uint8_t> bytes, const std::string& fileName) {
  Clear();
  Install(ReadMidiSong(bytes), fileName);
}

void TMidiPlayer::Install(TMidiSong song, const std::string& fileName) {
  Clear();
  song_ = std::move(song);
  // Ticks per quarter note times microseconds per period; Tick divides it by the microseconds per
  // quarter note to get ticks per period.
  numerator_ = static_cast<int64_t>(song_.division) * kTimerPeriodUs;
  for (int ch = 0; ch < 16; ++ch) SendControl(ch, 121, 0);
  fileName_ = fileName;
}

// Puts volume, balance, tempo and fade back to their defaults, so a caller's own settings must be
// made after this call. An empty song, such as one with bad event data, does not start.
void TMidiPlayer::Play() {
  Stop();
  if (song_.events.empty()) return;
  eventIndex_ = 0;
  position_ = 0;
  remainder_ = 0;
  balance_ = 50;
  volume_ = 100;
  tempoPercent_ = 100;
  fadingIn_ = fadingOut_ = false;
  fadeLevel_ = 100;
  resetSent_ = resetDone_ = pitchRangeSent_ = volumesApplied_ = pansApplied_ = false;
  tempo_ = 500000;
  // The first tempo event applies from the start, wherever it stands; without one the song runs at
  // 120 beats per minute.
  for (const TMidiEvent& e : song_.events) {
    if (e.kind == MidiEventKind::Tempo) {
      tempo_ = e.tempo;
      break;
    }
  }
  interval_ = MidiInterval(tempo_, tempoPercent_);
  // Skip leading silence: start half a beat before the first sounding event. The
  // arithmetic is 16-bit as in the original player, so far-away starts fall back to 0.
  const auto first = std::find_if(song_.events.begin(), song_.events.end(), StartsSound);
  if (first != song_.events.end()) {
    // With division 480 and a first sound at tick 960, the song starts at 720; a first sound at
    // tick 100 gives -140 and so 0.
    const auto start = static_cast<int16_t>(static_cast<int16_t>(first->tick) -
                                            static_cast<int16_t>(song_.division / 2));
    position_ = std::max<int64_t>(0, start);
  }
  channelVolumes_.fill(100);
  channelPans_.fill(64);
  playing_ = true;
  reachedEnd_ = false;
  startTime_ = clock_.Ms();
}

void TMidiPlayer::Stop() {
  if (!playing_) return;
  playing_ = false;
  reachedEnd_ = false;
  // Sustain is released before all notes are switched off, since a held pedal would keep the notes
  // ringing.
  for (int ch = 0; ch < 16; ++ch) {
    SendControl(ch, 64, 0);
    SendControl(ch, 123, 0);
  }
}

void TMidiPlayer::FadeIn(int milliseconds) {
  fadingIn_ = true;
  fadingOut_ = false;
  fadeTime_ = milliseconds;
  fadeLevel_ = 0;
  fadeStartLevel_ = 0;
  fadeStartTime_ = clock_.Ms();
  // A zero length would be divided by in ApplyVolumes, so the fade ends at once.
  if (milliseconds <= 0) {
    fadingIn_ = false;
    fadeLevel_ = 100;
  }
  // Before the start-up step for volumes the level is only stored; that step sends it.
  if (volumesApplied_) ApplyVolumes();
}

void TMidiPlayer::FadeOut(int milliseconds) {
  fadingIn_ = false;
  fadingOut_ = true;
  fadeTime_ = milliseconds;
  // Starts from the level reached so far, at a slope of 100 per fade time: from level 60, a 1000
  // ms fade is silent after 600 ms.
  fadeStartLevel_ = fadeLevel_;
  fadeStartTime_ = clock_.Ms();
  if (milliseconds <= 0) {
    fadingOut_ = false;
    fadeLevel_ = 0;
  }
  if (volumesApplied_) ApplyVolumes();
}

void TMidiPlayer::SetBalance(int percent) {
  balance_ = std::clamp(percent, 0, 100);
  if (pansApplied_) ApplyPans();
}

void TMidiPlayer::SetVolume(int percent) {
  volume_ = std::clamp(percent, 0, 100);
  if (volumesApplied_) ApplyVolumes();
}

void TMidiPlayer::SetTempo(int percent) {
  tempoPercent_ = std::clamp(percent, 1, 10000);
  // Works out the interval again from the song's own tempo, so percentages do not build up over
  // repeated calls.
  SetSongTempo(tempo_);
}

void TMidiPlayer::SetSongTempo(int64_t tempo) {
  tempo_ = tempo;
  interval_ = MidiInterval(tempo_, tempoPercent_);
}

void TMidiPlayer::ApplyVolumes() {
  const int64_t elapsed = clock_.Ms() - fadeStartTime_;
  if (fadingIn_) {
    // The level comes from the time elapsed, not from the previous level, so late or uneven calls
    // cause no drift.
    fadeLevel_ = Clamp(fadeStartLevel_ + MulDivRound(elapsed, 100, fadeTime_), 0, 100);
    if (fadeLevel_ >= 100) fadingIn_ = false;
  } else if (fadingOut_) {
    fadeLevel_ = Clamp(fadeStartLevel_ - MulDivRound(elapsed, 100, fadeTime_), 0, 100);
    if (fadeLevel_ <= 0) fadingOut_ = false;
  }
  for (int ch = 0; ch < 16; ++ch) {
    // Channel volume 100 at song volume 80 and fade level 50 gives 80, then 40.
    const int64_t v = MulDivRound(MulDivRound(channelVolumes_[ch], volume_, 100), fadeLevel_, 100);
    SendControl(ch, 7, Clamp(v, 0, 127));
  }
  lastVolumeTime_ = clock_.Ms();
}

void TMidiPlayer::ApplyPans() {
  // Balance 50 shifts nothing. A centred channel (64) goes to 14 at balance 25 and to 114 at 75;
  // beyond the range it stops at 0 or 127.
  for (int ch = 0; ch < 16; ++ch) SendControl(ch, 10, Clamp(channelPans_[ch] + 2 * balance_ - 100, 0, 127));
}

// Must run once per timer period, because each call past start-up moves the song on by one
// period's worth of ticks. The start-up steps go by the clock instead.
void TMidiPlayer::Tick() {
  if (!playing_) return;
  const int64_t now = clock_.Ms();
  const int64_t elapsed = now - startTime_;
  // Start-up: reset, pitch-bend range, volumes, pans; at most one step per period.
  if (!resetSent_) {
    if (elapsed >= 50 && !song_.sysex.empty()) {
      resetSent_ = true;
      out_.SysEx(song_.sysex[0]);
      resetDone_ = true;
      // Later steps count from the moment the reset was really sent: even if it went out late, the
      // pitch range waits another 50 ms.
      startTime_ = now - 50;
    }
    return;
  }
  if (!resetDone_) return;
  if (!pitchRangeSent_) {
    if (elapsed >= 100) {
      pitchRangeSent_ = true;
      // Controllers 101 and 100 select the pitch-bend range; 6 and 38 set it to 2 semitones and 0
      // cents.
      for (int ch = 0; ch < 16; ++ch) {
        SendControl(ch, 101, 0);
        SendControl(ch, 100, 0);
        SendControl(ch, 6, 2);
        SendControl(ch, 38, 0);
      }
    }
    return;
  }
  if (!volumesApplied_) {
    if (elapsed >= 120) {
      // From here on the volume and fade setters send at once; earlier messages could be undone by
      // the reset.
      volumesApplied_ = true;
      ApplyVolumes();
    }
    return;
  }
  if (!pansApplied_) {
    if (elapsed >= 130) {
      pansApplied_ = true;
      ApplyPans();
    }
    return;
  }
  if (elapsed < 140) return;

  // Carrying the remainder keeps fractions of a tick: 1200000 over an interval of 500000 moves 2
  // ticks and carries 200000.
  const int64_t a = numerator_ + remainder_;
  position_ += a / interval_;
  remainder_ = a % interval_;
  if ((fadingIn_ || fadingOut_) && now - lastVolumeTime_ >= 100) ApplyVolumes();
  SendDueEvents();
}

// Sends what is due up to position_, and jumps to the loop point when the list runs out.
void TMidiPlayer::SendDueEvents() {
  const auto& events = song_.events;
  for (;;) {
    if (eventIndex_ >= events.size()) {
      // A loop point at or past the last event: the song plays once and stays at its end.
      // (Also when the first event after the loop point lies at the end: jumping there
      // would resend the same events forever within one period.)
      reachedEnd_ = true;
      if (song_.loopTick >= song_.endTick || events[song_.loopIndex].tick >= song_.endTick) return;
      eventIndex_ = song_.loopIndex;
      // The song clock restarts exactly on the first looped event; time run past the end is
      // dropped.
      position_ = events[eventIndex_].tick;
      remainder_ = 0;
    }
    const TMidiEvent& e = events[eventIndex_];
    if (e.tick > position_) return;
    ++eventIndex_;
    switch (e.kind) {
      case MidiEventKind::Channel: {
        const uint32_t status = e.shortMessage & 0xFF;
        const int channel = static_cast<int>(status & 0x0F);
        const int controller = static_cast<int>((e.shortMessage >> 8) & 0xFF);
        const int value = static_cast<int>((e.shortMessage >> 16) & 0xFF);
        if ((status & 0xF0) == 0xB0 && controller == 7) {
          // Keeps the song's unscaled value, so that ApplyVolumes can scale it afresh when volume
          // or fade changes.
          channelVolumes_[channel] = value;
          SendControl(channel, 7, Clamp(static_cast<int64_t>(value) * volume_ / 100 * fadeLevel_ / 100, 0, 127));
        } else if ((status & 0xF0) == 0xB0 && controller == 10) {
          channelPans_[channel] = value;
          SendControl(channel, 10, Clamp(value + 2 * balance_ - 100, 0, 127));
        } else {
          out_.ShortMessage(e.shortMessage);
        }
        break;
      }
      // Changes the speed from the next period on; position_ for this one is already settled.
      case MidiEventKind::Tempo: SetSongTempo(e.tempo); break;
      case MidiEventKind::SysEx:
        // Messages starting with 0xF7 keep index -1 and are skipped. After a sent one, other due
        // events wait for the next call, which finds them still at or below position_.
        if (e.sysexIndex >= 0 && static_cast<size_t>(e.sysexIndex) < song_.sysex.size()) {
          out_.SysEx(song_.sysex[static_cast<size_t>(e.sysexIndex)]);
          return;  // at most one system-exclusive message per period
        }
        break;
      case MidiEventKind::Other: break;
    }
  }
}

}  // namespace qav
