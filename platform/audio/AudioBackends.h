// Factories of the audio back ends: SDL and headless devices, FluidSynth (through its module),
// libmpg123, libvorbisfile, libopusfile.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/AudioDevice.h"
#include "platform/MidiSynth.h"
#include "platform/Mp3Decoder.h"

namespace qav::platform {

// The sound card through SDL (48 kHz stereo 16-bit); pulls on SDL's audio thread.
std::unique_ptr<AudioDevice> MakeSdlAudioDevice();
// No sound card: FrameTick pulls exactly kSamplesPerFrame sample frames. When `wavPath`
// is not empty, everything pulled is written to that 48 kHz stereo 16-bit WAV file (its
// header is kept valid after every tick, so a run that ends abruptly still leaves a
// playable file). Open fails when the file cannot be created.
std::unique_ptr<AudioDevice> MakeHeadlessAudioDevice(const std::string& wavPath);

// The system's General MIDI SoundFont (fluid-soundfont-gm, then timgm6mb-soundfont and
// other usual places); empty when none is installed.
std::string DefaultSoundFont();
// The places DefaultSoundFont() looks, in order.
std::vector<std::string> SoundFontPlaces();
// FluidSynth with the SoundFont `soundfontPath` (empty: DefaultSoundFont()), from the synth
// module (SynthModule.h), which is loaded on the first call that finds a SoundFont. Null
// when there is no SoundFont or it cannot be loaded; also when the module cannot be found
// or loaded, then with `why` filled (the module's path and the loader's message).
std::unique_ptr<MidiSynth> MakeFluidSynth(const std::string& soundfontPath, std::string* why = nullptr);
// A synthesizer that accepts every message and renders silence: the sequencer still
// runs (playing and looped flags behave the same), at no cost.
std::unique_ptr<MidiSynth> MakeSilentSynth();

// A new MP3 decoder on libmpg123 (null when the library cannot be initialised).
std::unique_ptr<Mp3Decoder> MakeMp3Decoder();
// A new Ogg Vorbis decoder on libvorbisfile (never null).
std::unique_ptr<Mp3Decoder> MakeVorbisDecoder();
// A new Opus decoder on libopusfile (never null); it always gives 48 kHz.
std::unique_ptr<Mp3Decoder> MakeOpusDecoder();

}  // namespace qav::platform
