// Errors of the audio players; the front end turns every one of them into a false result.
#pragma once
#include "platform/Errors.h"

namespace qav {

class EInvalidMidiFile : public Error {
public:
  EInvalidMidiFile() : Error("Invalid MIDI File") {}
};

class EInvalidWaveFile : public Error {
public:
  EInvalidWaveFile() : Error("Invalid wave file") {}
};

}  // namespace qav
