// The FluidSynth synthesizer, kept in a loadable module (qav-rt-synth.so, which links
// FluidSynth and the libraries it needs) so that only a player that plays MIDI maps them.
#pragma once
#include "platform/MidiSynth.h"

namespace qav::platform {

// The module's file name, looked for as platform/modules/Modules.h says.
inline constexpr const char* kSynthModuleFile = "qav-rt-synth.so";
// The module's one function: FluidSynth on the SoundFont file `soundfontPath` (a regular
// file), owned by the caller; null when FluidSynth cannot be set up or the SoundFont not
// loaded. The number changes whenever MidiSynth's interface or this function's does.
inline constexpr const char* kSynthModuleFunction = "qav_make_fluid_synth_1";
using SynthModuleFunction = MidiSynth* (*)(const char* soundfontPath);

}  // namespace qav::platform
