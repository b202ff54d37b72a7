// MIDI output on FluidSynth with a General MIDI SoundFont, rendered by our mixer: the synth
// module's code (see SynthModule.h).
#include <fluidsynth.h>

#include <memory>

#include "platform/AudioDevice.h"
#include "platform/audio/SynthModule.h"

namespace qav::platform {
namespace {

class FluidMidiSynth final : public MidiSynth {
public:
  FluidMidiSynth(fluid_settings_t* settings, fluid_synth_t* synth) : settings_(settings), synth_(synth) {}
  ~FluidMidiSynth() override {
    delete_fluid_synth(synth_);
    delete_fluid_settings(settings_);
  }

  void ShortMessage(uint32_t message) override {
    const int status = static_cast<int>(message & 0xFF);
    const int channel = status & 0x0F;
    const int d1 = static_cast<int>((message >> 8) & 0x7F);
    const int d2 = static_cast<int>((message >> 16) & 0x7F);
    switch (status & 0xF0) {
      case 0x80: fluid_synth_noteoff(synth_, channel, d1); break;
      case 0x90: fluid_synth_noteon(synth_, channel, d1, d2); break;
      case 0xA0: fluid_synth_key_pressure(synth_, channel, d1, d2); break;
      case 0xB0: fluid_synth_cc(synth_, channel, d1, d2); break;
      case 0xC0: fluid_synth_program_change(synth_, channel, d1); break;
      case 0xD0: fluid_synth_channel_pressure(synth_, channel, d1); break;
      case 0xE0: fluid_synth_pitch_bend(synth_, channel, d1 | (d2 << 7)); break;
      default: break;
    }
  }

  void SysEx(std::span<const uint8_t> message) override {
    // FluidSynth takes the bytes between the leading 0xF0 and the closing 0xF7.
    if (message.empty() || message.front() != 0xF0) return;
    message = message.subspan(1);
    if (!message.empty() && message.back() == 0xF7) message = message.first(message.size() - 1);
    if (message.empty()) return;
    fluid_synth_sysex(synth_, reinterpret_cast<const char*>(message.data()), static_cast<int>(message.size()),
                      nullptr, nullptr, nullptr, 0);
  }

  void Reset() override { fluid_synth_system_reset(synth_); }

  void Render(std::span<float> out) override {
    const int frames = static_cast<int>(out.size() / 2);
    fluid_synth_write_float(synth_, frames, out.data(), 0, 2, out.data(), 1, 2);
  }

private:
  fluid_settings_t* settings_;
  fluid_synth_t* synth_;
};

void QuietLog(int, const char*, void*) {}

std::unique_ptr<MidiSynth> MakeFluidMidiSynth(const char* path) {
  fluid_set_log_function(FLUID_WARN, QuietLog, nullptr);
  fluid_set_log_function(FLUID_INFO, QuietLog, nullptr);
  fluid_set_log_function(FLUID_DBG, QuietLog, nullptr);
  fluid_settings_t* settings = new_fluid_settings();
  if (!settings) return nullptr;
  fluid_settings_setnum(settings, "synth.sample-rate", kAudioRate);
  // General MIDI songs then play about as loud as music mastered into wave and MP3 files
  // (peaks near full scale); the mixer keeps the few louder songs from clipping.
  fluid_settings_setnum(settings, "synth.gain", 2.2);
  // 64 voices, like the General MIDI devices games of this kind were written for; when a
  // song asks for more, the quietest released voices go first. The default (256) costs
  // about four times as much on busy songs.
  fluid_settings_setint(settings, "synth.polyphony", 64);
  // Every call comes from the mixer under the audio device's lock.
  fluid_settings_setint(settings, "synth.threadsafe-api", 0);
  fluid_synth_t* synth = new_fluid_synth(settings);
  if (!synth) {
    delete_fluid_settings(settings);
    return nullptr;
  }
  auto result = std::make_unique<FluidMidiSynth>(settings, synth);
  if (fluid_synth_sfload(synth, path, 1) == FLUID_FAILED) return nullptr;
  return result;
}

}  // namespace
}  // namespace qav::platform

// The name is kSynthModuleFunction's; everything else in the module stays hidden.
extern "C" __attribute__((visibility("default"))) qav::platform::MidiSynth* qav_make_fluid_synth_1(
    const char* soundfontPath) {
  return soundfontPath ? qav::platform::MakeFluidMidiSynth(soundfontPath).release() : nullptr;
}
