// The game state: its objects and their wiring, reset and new game, the save file image,
// the slots.
#include "player/state/SaveData.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <exception>
#include <optional>

#include "platform/Errors.h"
#include "platform/common/Files.h"
#include "player/data/DataBaseObj.h"
#include "player/core/Paths.h"
#include "player/core/PlayLog.h"
#include "player/data/LD_MapTree.h"
#include "player/engine/RuntimeData.h"
#include "player/state/SaveSlots.h"

namespace qav {

namespace {

constexpr const char* kNoStartPosition = "尚未設定隊伍初期位置。";

TLcfgSaveData* gState = nullptr;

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

}  // namespace

TLcfgSaveData::TLcfgSaveData()
    : facts_(GamePageFacts(system, partyInfo)),
      world_{system, partyInfo, actors, party, map, events, commonEvents, scripter},
      host_(&world_) {
  party.map = &map;
  party.vehicles = {&boat, &ship, &airship};
  for (TLcfgShip* v : party.vehicles) v->map = &map;
  party.partyInfo = &partyInfo;
  party.battleStart = &battleStart;
  actors.SetParty(&partyInfo);
  partyInfo.actors = &actors;
  teleport.map = &map;
  map.system = &system;
  screen.map = &map;
  screen.system = &system;
  map.partyLink = &partyLink_;
  map.eventsLink = &eventsLink_;
  map.Attach(&mapFile, &panorama);
  map.SetEventList(&events);
  events.SetMapState(&map);
  events.SetPageFacts(&facts_);
  events.leftMap = [this] { scripter.DetachFrames(); };
  commonEvents.SetPageFacts(&facts_);
  scripter.hostSource = &hostChoice_;
  battleScripter.hostSource = &hostChoice_;
  events.SetHostSource(&hostChoice_);
  commonEvents.SetHostSource(&hostChoice_);
}

TLcfgSaveData::~TLcfgSaveData() {
  if (gState == this) SetGameState(nullptr);
}

TLcfgSaveData& GameState() {
  if (!gState) Fail("SaveData", "no game state is installed");
  return *gState;
}

bool GameStateInstalled() { return gState != nullptr; }

TScripterHost& TLcfgSaveData::ActiveHost() {
  if (activeHost_) return *activeHost_;
  return gState == this ? ScripterHost() : host_;
}

void SetGameState(TLcfgSaveData* state) {
  if (gState) {
    if (&PartyLink() == &gState->gameLink_) SetPartyLink(nullptr);
    if (&ScripterHost() == &gState->Host()) SetScripterHost(nullptr);
    Runtime().SceneState = nullptr;
  }
  gState = state;
  if (state) {
    SetPartyLink(&state->gameLink_);
    SetScripterHost(&state->Host());
    Runtime().SceneState = &state->system;
  }
}

void TLcfgSaveData::Reset() {
  header.Clear();
  system.Clear();
  actors.ResetAll();
  partyInfo.Clear();
  screen.Reset();
  pictures.EraseAll();
  map.Reset();
  panorama.Clear();
  teleport.Reset();
  scripter.Reset();
  battleScripter.Reset();
  commonEvents.Reset();
  events.RetireAll();
  party.Clear();
  for (TLcfgShip* vehicle : {&boat, &ship, &airship}) vehicle->Reset();
}

void TLcfgSaveData::NewGame() {
  Reset();
  const TLcfMapStartPosition& start = MapTree().startPositions;
  const int32_t mapId = start.MapId(TLcfMapStartPosition::kParty);
  if (mapId == 0) throw Error(kNoStartPosition);
  party.SetPosition(mapId, start.X(TLcfMapStartPosition::kParty), start.Y(TLcfMapStartPosition::kParty));
  system.SceneIndex = static_cast<uint8_t>(TSceneIndex::Field);
}

TSaveSections TLcfgSaveData::Sections() {
  return SaveSectionsOf(*this);
}

// The file image of the state; `refreshHeader` makes it a save (header from the party).
std::vector<uint8_t> TLcfgSaveData::BuildImage(bool refreshHeader) {
  TSaveSections sections = Sections();
  if (refreshHeader) header = MakeSaveHeader();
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

// Reset, then every section the file holds, in ascending section order (the party
// before the map state, so that the map is entered before its state is applied).
void TLcfgSaveData::ApplySections(std::span<const uint8_t> image) {
  const TChosenSections chosen = ChooseSections(image);
  Reset();
  TSaveSections sections = Sections();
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
    if (code == kPartySection)
      match = {party.mapSaveCount == mapFile.saveCount, party.databaseSaveCount == DataBase().system.saveCount};
  }
  // Values other programs may have written: the last slot stays a slot, the escape
  // point exists.
  system.lastSaveSlot = std::clamp(system.lastSaveSlot, 1, kSaveSlotCount);
  teleport.GetOrCreate(0);
}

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

TLcfgSaveHeader TLcfgSaveData::MakeSaveHeader() const {
  TLcfgSaveHeader h;
  h.saveTime = SaveTimeNow();
  if (const TLcfgPlayerItem* first = partyInfo.Member(0)) {
    h.leaderName = first->GetName();
    h.leaderLevel = first->level;
    h.leaderHp = first->hp;
  }
  std::string* faces[] = {&h.face1, &h.face2, &h.face3, &h.face4};
  int32_t* indexes[] = {&h.faceIndex1, &h.faceIndex2, &h.faceIndex3, &h.faceIndex4};
  for (int i = 0; i < kMaxMembers; ++i) {
    if (const TLcfgPlayerItem* member = partyInfo.Member(i)) {
      *faces[i] = member->FaceGraphic();
      *indexes[i] = member->FaceIndex();
    }
  }
  return h;
}

std::vector<uint8_t> TLcfgSaveData::BuildSaveImage() { return BuildImage(true); }

void TLcfgSaveData::LoadSaveImage(std::span<const uint8_t> image) {
  // A file that is not a save or whose sections are cut is refused before anything
  // changes; one that fails inside a section is undone from the state held before.
  ChooseSections(image);
  std::vector<uint8_t> before = BuildImage(false);
  // A load runs outside the field's event pass (from the save screen): the events the
  // load retired, those of the map before and of every map entered on the way, can go
  // at once rather than wait for the field's next pass.
  struct TFreeRetired {
    TLcfgEvent& events;
    ~TFreeRetired() { events.Purge(); }
  } freeRetired{events};
  try {
    ApplySections(image);
  } catch (...) {
    std::exception_ptr error = std::current_exception();
    try {
      ApplySections(before);
    } catch (...) {
      // The state before was no game (nothing entered yet): the reset state stands for it.
      Reset();
    }
    std::rethrow_exception(error);
  }
}

void TLcfgSaveData::SaveGame(int slot) {
  CheckSlot(slot);
  std::vector<uint8_t> image = BuildSaveImage();
  // Temporary files of saves that were cut off (power loss, a killed player) go first.
  RemoveStaleSaveTemporaries();
  std::string path = SaveFilePath(slot);
  std::string error;
  bool written = Writer() ? Writer()(path, image, &error) : platform::WriteFileAtomic(path, image, &error);
  if (!written) throw Error("Cannot save the game to " + path + ": " + error);
  LogEvent("save", {{"slot", slot}});
}

bool TLcfgSaveData::LoadGame(int slot) {
  CheckSlot(slot);
  std::string path = SaveFilePath(slot);
  if (!FileExistsAnyCase(path)) return false;
  LoadSaveImage(platform::ReadFileOrThrow(path, platform::FileKind::Data));
  LogEvent("load", {{"slot", slot}});
  return true;
}

void ResetGame() { GameState().Reset(); }
TLcfgSaveHeader MakeSaveHeader() { return GameState().MakeSaveHeader(); }
std::vector<uint8_t> BuildSaveImage() { return GameState().BuildSaveImage(); }
void LoadSaveImage(std::span<const uint8_t> image) { GameState().LoadSaveImage(image); }
void SaveGame(int slot) { GameState().SaveGame(slot); }
bool LoadGame(int slot) { return GameState().LoadGame(slot); }

}  // namespace qav
