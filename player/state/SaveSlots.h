// Where save files live, and which slots hold a save.
#pragma once
#include <optional>
#include <string>

#include "player/data/SaveHeader.h"

namespace qav {

// The save folder: on read-only media the user's data folder plus the game folder's
// name; otherwise the game folder. Ends with '/'.
std::string SaveFolder();
// The file of slot 1..15 ("Save01.lsd" ...), matched without regard to case.
std::string SaveFilePath(int slot);
// The header of a slot's save; nullopt when the file is missing or unreadable.
std::optional<TLcfgSaveHeader> LoadSaveHeader(int slot);
// True when some slot holds a save whose header has a time above 0.
bool AnySaveExists();

}  // namespace qav
