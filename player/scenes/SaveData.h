// TLcfgSaveData: the whole run-time game state as one save file (header and fifteen
// sections), new game and reset, saving and loading numbered slots.
//
// The state objects themselves are the process-wide single instances their owners
// hold (system state, party, actors, map state, events, interpreter...); this unit
// reaches them, it does not own them.
//
// What the callers do around these calls:
// - Saving from the save scene: the system state's last save slot := slot, its save
//   count + 1, then SaveGame(slot). SaveGame fills the header from the party and the
//   party character's map and database save counts itself.
// - Loading from the save scene: LoadGame(slot); then the scene restarts the loaded
//   music and lets the map events choose their pages.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "player/data/SaveHeader.h"
#include "player/scenes/SaveSections.h"

namespace qav {


// Writes the image to `path` so that an old file there survives any failure; false
// with `error` set when it could not. The default is platform::WriteFileAtomic
// (temporary file in the same folder, flushed, renamed over the target).
using TSaveWriter = std::function<bool(const std::string& path, std::span<const uint8_t> bytes, std::string* error)>;

// Replaces the writer (tests inject faults); an empty function restores the default.
void SetSaveWriter(TSaveWriter writer);

// Resets every run-time state object to its new-game state (before a full load).
void ResetGame();

// Time of saving: days since 30 December 1899, the fraction giving the time of day.
double SaveTimeOf(int year, int month, int day, int hour, int minute, int second);
// The local time now in that form.
double SaveTimeNow();

// The header as saving would write it now: time of saving (local time, days since
// 30 December 1899) and, from the party members present, the first member's name,
// level and HP and the faces of members 1 to 4.
TLcfgSaveHeader MakeSaveHeader();

// The file image of the current state: signature, then sections 100 to 114 in order.
// Refreshes the header and stores the map's and the database's save counts with the
// party character first.
std::vector<uint8_t> BuildSaveImage();
// Loads a file image into the live state. The sections may come in any order (they are
// applied in ascending section order; of a section held twice the last one counts);
// unknown sections are skipped. Raises EReadError ("無效的簽署。" for a bad signature,
// the stream's read error for a cut or damaged file) or the error of a state object;
// on any error the live state is what it was before the call.
void LoadSaveImage(std::span<const uint8_t> image);

// Saves the game into slot 1..15 (Save01.lsd ...); raises Error when the file cannot
// be written, leaving the slot's previous file as it was.
void SaveGame(int slot);
// Loads slot 1..15: false when its file does not exist; raises as LoadSaveImage.
bool LoadGame(int slot);

}  // namespace qav
