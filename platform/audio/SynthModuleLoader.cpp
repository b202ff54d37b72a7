// MIDI synthesizers: the SoundFont's place, FluidSynth from the synth module (loaded on the
// first synthesizer that has a SoundFont), and the silent one.
#include <algorithm>
#include <filesystem>

#include "platform/audio/AudioBackends.h"
#include "platform/audio/SynthModule.h"
#include "platform/modules/Modules.h"

namespace qav::platform {
namespace {

class SilentSynth final : public MidiSynth {
public:
  void ShortMessage(uint32_t) override {}
  void SysEx(std::span<const uint8_t>) override {}
  void Reset() override {}
  void Render(std::span<float> out) override { std::fill(out.begin(), out.end(), 0.0f); }
};

}  // namespace

std::vector<std::string> SoundFontPlaces() {
  return {
      "/usr/share/sounds/sf2/default-GM.sf2",  "/usr/share/sounds/sf2/FluidR3_GM.sf2",
      "/usr/share/sounds/sf2/TimGM6mb.sf2",    "/usr/share/sounds/sf3/default-GM.sf3",
      "/usr/share/sounds/sf3/FluidR3_GM.sf3",  "/usr/share/soundfonts/default.sf2",
      "/usr/share/soundfonts/FluidR3_GM.sf2",
  };
}

std::string DefaultSoundFont() {
  std::error_code ec;
  for (const std::string& path : SoundFontPlaces()) {
    if (std::filesystem::is_regular_file(path, ec)) return path;
  }
  return {};
}

std::unique_ptr<MidiSynth> MakeFluidSynth(const std::string& soundfontPath, std::string* why) {
  const std::string path = soundfontPath.empty() ? DefaultSoundFont() : soundfontPath;
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return nullptr;
  // Loaded once: the synthesizers it made may still be playing.
  static const auto module = LoadModuleFunctionAs<SynthModuleFunction>(kSynthModuleFile, kSynthModuleFunction);
  if (!module.function) {
    if (why) *why = module.why;
    return nullptr;
  }
  return std::unique_ptr<MidiSynth>(module.function(path.c_str()));
}

std::unique_ptr<MidiSynth> MakeSilentSynth() { return std::make_unique<SilentSynth>(); }

}  // namespace qav::platform
