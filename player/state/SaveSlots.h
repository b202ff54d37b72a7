// Where save files live, and which slots hold a save.
#pragma once
#include <optional>
#include <string>
#include <string_view>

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

// An interrupted save leaves its temporary file beside the slots: ".Save01.lsd.XXXXXX"
// (the slot's file name after a dot, then a dot and six letters or digits). True for
// such a name, in any case.
bool IsSaveTemporaryName(std::string_view name);
// Removes the save folder's temporary save files that are regular files untouched for
// `minimumAgeSeconds` or more (younger ones may belong to a save running now in another
// player). Nothing else in the folder is touched; failures are ignored. Returns how many
// files went.
int RemoveStaleSaveTemporaries(int minimumAgeSeconds = 60);

}  // namespace qav
