// Saving and loading the run-time state: the header, the file image, the slots.
#include "player/scenes/SaveData.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <exception>
#include <optional>

#include "platform/common/Files.h"
#include "player/core/PlayLog.h"
#include "player/data/DataBaseObj.h"
#include "player/data/LD_Map.h"
#include "player/events/EventObjects.h"
#include "player/engine/LGD_System.h"
#include "player/core/Paths.h"
#include "player/engine/RuntimeData.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/party/LGD_Player.h"
#include "player/scenes/NewGame.h"
#include "player/scenes/SaveSlots.h"
#include "player/world/WorldObjects.h"

namespace qav {

namespace {

TSaveWriter& Writer() {
  static TSaveWriter writer;
  return writer;
}

// Days from 1 January 1970 to a civil date (proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// 30 December 1899 counted from 1 January 1970.
constexpr int64_t kDay0 = -25569;

void CheckSlot(int slot) {
  if (slot < 1 || slot > kSaveSlotCount) Fail("SaveData", "save slot " + std::to_string(slot) + " is not 1..15");
}

// The file image of the live state; `refreshHeader` makes it a save (header from the party).
std::vector<uint8_t> BuildImage(bool refreshHeader) {
  TSaveSections sections = LiveSaveSections();
  if (refreshHeader) SaveHeaderObject() = MakeSaveHeader();
  TWriteStream out;
  WriteCompressedString(out, kSaveDataSignature);
  TWriteStream scratch;
  for (const TSaveSection& section : sections) {
    scratch.Clear();
    section.Save(scratch);
    WriteCompressedInt(out, section.code);
    WriteCompressedInt(out, static_cast<int32_t>(scratch.Size()));
    out.Write(scratch.Bytes());
  }
  return out.Take();
}

// The data of each known section, by code; of a section held twice the last one counts.
using TChosenSections = std::array<std::optional<std::span<const uint8_t>>, kSaveSectionCount>;

TChosenSections ChooseSections(std::span<const uint8_t> image) {
  TChosenSections chosen;
  for (const TSaveFileSection& s : SplitSaveFile(image))
    if (s.code >= kFirstSaveSection && s.code <= kLastSaveSection)
      chosen[static_cast<size_t>(s.code - kFirstSaveSection)] = s.data;
  return chosen;
}

constexpr int32_t kPartySection = 104, kMapSection = 111, kScripterSection = 113, kCommonEventsSection = 114;

// The save counts stored with the party against the map file's and the database's now:
// a save made before the map (or the database) was changed in the editor keeps the map's
// events and the running event (or the common events) fresh from the files.
struct TCountsMatch {
  bool map = true;
  bool database = true;
};

TCountsMatch CompareSaveCounts() {
  const TLcfgParty& party = WorldObjects().party;
  const int32_t mapCount = Runtime().Map ? Runtime().Map->saveCount : 0;
  return {party.mapSaveCount == mapCount, party.databaseSaveCount == DataBase().system.saveCount};
}

// Reset, then every section the file holds, in ascending section order (the party
// before the map state, so that the map is entered before its state is applied).
void ApplySections(const TChosenSections& chosen) {
  ResetGame();
  TSaveSections sections = LiveSaveSections();
  TLcfgMap& map = WorldObjects().map;
  // The map state reads its event list only when the counts match (and always otherwise).
  struct TReadEventsAgain {
    TLcfgMap& map;
    ~TReadEventsAgain() { map.readSavedEvents = true; }
  } readEventsAgain{map};
  TCountsMatch match;
  for (size_t i = 0; i < sections.size(); ++i) {
    const int32_t code = sections[i].code;
    if (!chosen[i] || (code == kScripterSection && !match.map) || (code == kCommonEventsSection && !match.database))
      continue;
    map.readSavedEvents = code != kMapSection || match.map;
    TReadStream s(*chosen[i]);
    sections[i].Load(s);
    if (code == kPartySection) match = CompareSaveCounts();
  }
  // Values other programs may have written: the last slot stays a slot, the escape
  // point exists.
  TLcfgSystem& system = *Runtime().System;
  system.lastSaveSlot = std::clamp(system.lastSaveSlot, 1, kSaveSlotCount);
  WorldObjects().teleport.GetOrCreate(0);
}

}  // namespace

void SetSaveWriter(TSaveWriter writer) { Writer() = std::move(writer); }

double SaveTimeOf(int year, int month, int day, int hour, int minute, int second) {
  int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kDay0;
  return static_cast<double>(days) + (hour * 3600 + minute * 60 + second) / 86400.0;
}

double SaveTimeNow() {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  if (const std::tm* p = std::localtime(&t)) local = *p;
  return SaveTimeOf(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

void ResetGame() {
  TRuntimeData& rt = Runtime();
  if (!rt.System || !rt.Actors || !rt.PartyInfo) Fail("SaveData", "the run-time state does not exist");
  SaveHeaderObject().Clear();
  ResetGameState();
}

TLcfgSaveHeader MakeSaveHeader() {
  TLcfgSaveHeader h;
  h.saveTime = SaveTimeNow();
  const TLcfgPartyInfo* party = Runtime().PartyInfo;
  if (!party) return h;
  if (const TLcfgPlayerItem* first = party->Member(0)) {
    h.leaderName = first->GetName();
    h.leaderLevel = first->level;
    h.leaderHp = first->hp;
  }
  std::string* faces[] = {&h.face1, &h.face2, &h.face3, &h.face4};
  int32_t* indexes[] = {&h.faceIndex1, &h.faceIndex2, &h.faceIndex3, &h.faceIndex4};
  for (int i = 0; i < kMaxMembers; ++i) {
    if (const TLcfgPlayerItem* member = party->Member(i)) {
      *faces[i] = member->FaceGraphic();
      *indexes[i] = member->FaceIndex();
    }
  }
  return h;
}

std::vector<uint8_t> BuildSaveImage() { return BuildImage(true); }

void LoadSaveImage(std::span<const uint8_t> image) {
  // A file that is not a save or whose sections are cut is refused before anything
  // changes; one that fails inside a section is undone from the state held before.
  TChosenSections chosen = ChooseSections(image);
  std::vector<uint8_t> before = BuildImage(false);
  try {
    ApplySections(chosen);
  } catch (...) {
    std::exception_ptr error = std::current_exception();
    try {
      ApplySections(ChooseSections(before));
    } catch (...) {
      // The state before was no game (nothing entered yet): the reset state stands for it.
      ResetGame();
    }
    std::rethrow_exception(error);
  }
}

void SaveGame(int slot) {
  CheckSlot(slot);
  std::vector<uint8_t> image = BuildSaveImage();
  std::string path = SaveFilePath(slot);
  std::string error;
  bool written = Writer() ? Writer()(path, image, &error) : platform::WriteFileAtomic(path, image, &error);
  if (!written) throw Error("Cannot save the game to " + path + ": " + error);
  LogEvent("save", {{"slot", slot}});
}

bool LoadGame(int slot) {
  CheckSlot(slot);
  std::string path = SaveFilePath(slot);
  if (!FileExistsAnyCase(path)) return false;
  auto bytes = platform::ReadWholeFile(path);
  if (!bytes) throw Error("Cannot read the saved game " + path);
  LoadSaveImage(*bytes);
  LogEvent("load", {{"slot", slot}});
  return true;
}

}  // namespace qav
