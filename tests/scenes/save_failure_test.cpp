// The save screen when files fail: a save that cannot be written keeps the player on the
// screen with the previous file intact; a damaged save chosen for loading leaves the game
// as it was and the load screen open; loads free the map events they retire; temporary
// files of interrupted saves are removed, nothing else.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/common/Files.h"
#include "player/data/DataBaseObj.h"
#include "player/data/LD_Map.h"
#include "player/state/SaveData.h"
#include "player/state/SaveSlots.h"
#include "tests/scenes/SaveSceneRig.h"

namespace qav::test {
namespace {

constexpr TInputSet kDown = InputBit(TInputButton::Down);
constexpr TInputSet kDecision = InputBit(TInputButton::Decision);

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  auto bytes = platform::ReadWholeFile(path.string());
  EXPECT_TRUE(bytes) << path;
  return bytes.value_or(std::vector<uint8_t>{});
}

// The names in a folder, sorted.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// While alive, files this process writes may not grow past `bytes` (the write that
// would fails with "file too large" rather than raising a signal).
struct FileSizeLimit {
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    limit.rlim_cur = std::min(bytes, old_.rlim_max);
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  rlimit old_{};
  void (*previousHandler_)(int) = nullptr;
};

// The save screen over a game on map 1 (five events), actor 1 "Ann" leading.
struct MapRig : SaveSceneRig {
  MapRig() {
    TLcfDataBase& db = DataBase();
    db.Reset();
    auto& ann = db.actors.GetOrCreate(1);
    ann.name = "Ann";
    ann.initialLevel = 4;
    db.system.partySize = 1;
    db.system.party = {1, 0};
    db.chipsets.GetOrCreate(1);
    TLcfMap map(1);
    map.chipsetId = 1;
    map.Resize(20, 15);
    for (int32_t id = 1; id <= 5; ++id) {
      auto& event = map.events.GetOrCreate(id);
      event.x = id;
      event.y = 4;
      event.pages.GetOrCreate(1);
    }
    platform::WriteFileAtomic((folder / "Map0001.lmu").string(), map.SaveToBytes());
    ResetGame();
    state.party.SetPosition(1, 5, 5);
    state.map.EnterMap(GameFolder());
  }
  ~MapRig() {
    SetSaveWriter({});
    DataBase().Reset();
  }
  // Opens the screen in save (or load) mode with the cursor on `slot`.
  void OpenOn(int slot, bool loads) {
    Runtime().SaveSceneLoads = loads;
    Runtime().SaveSceneFromMenu = !loads;
    world.system.lastSaveSlot = 1;
    world.system.SceneIndex = static_cast<uint8_t>(TSceneIndex::SaveFile);
    Frame();
    while (scene.CursorSlot() < slot) Frame(0, kDown);
    ASSERT_EQ(scene.CursorSlot(), slot);
  }
};

TEST(SaveFailure, LoadingThroughTheScreenAgainAndAgainKeepsTheSameEventObjects) {
  MapRig rig;
  ASSERT_EQ(rig.state.events.Count(), 5u);
  SaveGame(1);
  for (int i = 0; i < 200; ++i) {
    rig.OpenOn(1, true);
    rig.Frame(kDecision);
    ASSERT_EQ(rig.Scene(), TSceneIndex::Field) << "load " << i;
    // The loaded map's five events, and none of those the loads retired.
    ASSERT_EQ(rig.state.events.Count(), 5u) << "load " << i;
    ASSERT_EQ(rig.state.events.RetiredCount(), 0u) << "load " << i;
  }
}

TEST(SaveFailure, ASaveThatCannotBeWrittenKeepsTheScreenTheGameAndThePreviousFile) {
  // Each way the writing can fail: a writer that reports failure (disk full, an I/O
  // error), a file-size limit that cuts the real writer off in the middle of writing,
  // and a slot whose name is taken by a folder, which the real writer cannot replace.
  enum class Fault { WriterReports, CutOffWhileWriting, SlotIsAFolder };
  for (Fault fault : {Fault::WriterReports, Fault::CutOffWhileWriting, Fault::SlotIsAFolder}) {
    SCOPED_TRACE(static_cast<int>(fault));
    MapRig rig;
    rig.world.system.saveCount = 4;
    SaveGame(2);
    const std::vector<uint8_t> previous = ReadBytes(rig.folder / "Save02.lsd");
    int slot = 2;
    if (fault == Fault::SlotIsAFolder) {
      slot = 3;
      fs::create_directories(rig.folder / "Save03.lsd" / "inside");
    } else if (fault == Fault::WriterReports) {
      SetSaveWriter([](const std::string&, std::span<const uint8_t>, std::string* error) {
        *error = "No space left on device";
        return false;
      });
    }
    const std::vector<std::string> namesBefore = Names(rig.folder);
    rig.world.system.SetSwitch(7, true);

    rig.OpenOn(slot, false);
    ::testing::internal::CaptureStderr();
    {
      FileSizeLimit limit(fault == Fault::CutOffWhileWriting ? 64 : RLIM_INFINITY);
      rig.Frame(kDecision);
    }
    const std::string shown = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(shown.find("Cannot save the game to "), std::string::npos) << shown;
    EXPECT_TRUE(rig.scene.IsOpen());
    EXPECT_EQ(rig.Scene(), TSceneIndex::SaveFile);
    EXPECT_TRUE(rig.scene.Saving());
    // The game as it was: the count and the last slot not moved, the switch still on.
    EXPECT_EQ(rig.world.system.saveCount, 4);
    EXPECT_EQ(rig.world.system.lastSaveSlot, 1);
    EXPECT_TRUE(rig.world.system.GetSwitch(7));
    EXPECT_EQ(ReadBytes(rig.folder / "Save02.lsd"), previous);
    EXPECT_EQ(Names(rig.folder), namesBefore) << "no temporary file stays behind";
    EXPECT_TRUE(fs::is_directory(rig.folder / "Save03.lsd" / "inside") || fault != Fault::SlotIsAFolder);

    // The screen goes on: another slot takes the save.
    SetSaveWriter({});
    rig.Frame(0, kDown);
    rig.Frame(kDecision);
    EXPECT_FALSE(rig.scene.IsOpen());
    EXPECT_EQ(rig.Scene(), TSceneIndex::Menu);
    EXPECT_EQ(rig.world.system.saveCount, 5);
    EXPECT_EQ(rig.world.system.lastSaveSlot, slot + 1);
  }
}

TEST(SaveFailure, ADamagedSaveChosenForLoadingLeavesTheGameAndTheLoadScreen) {
  MapRig rig;
  rig.world.system.SetVariable(5, 42);
  rig.world.system.CurrentMusic.fileName = "Title";
  SaveGame(2);
  // Slot 4: a good header (so the slot lists as a save) over an actor list that claims
  // more actors than it holds.
  std::vector<uint8_t> image = ReadBytes(rig.folder / "Save02.lsd");
  TWriteStream damaged;
  WriteCompressedString(damaged, kSaveDataSignature);
  for (const TSaveFileSection& s : SplitSaveFile(image)) {
    const std::vector<uint8_t> bad{0x7F, 1, 0};
    const std::span<const uint8_t> data = s.code == 108 ? std::span<const uint8_t>(bad) : s.data;
    WriteCompressedInt(damaged, s.code);
    WriteCompressedInt(damaged, static_cast<int32_t>(data.size()));
    damaged.Write(data);
  }
  platform::WriteFileAtomic((rig.folder / "Save04.lsd").string(), damaged.Bytes());
  rig.world.system.SetVariable(5, 7);

  rig.OpenOn(4, true);
  const std::vector<uint8_t> before = BuildSaveImage();
  ASSERT_TRUE(rig.scene.SlotWindow(4)->HoldsSave());
  ::testing::internal::CaptureStderr();
  rig.Frame(kDecision);
  const std::string shown = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(shown.find("Cannot load the game from "), std::string::npos) << shown;
  EXPECT_NE(shown.find("Save04.lsd: "), std::string::npos) << shown;
  // Back on the load screen, on the same slot, the title's music playing again.
  EXPECT_TRUE(rig.scene.IsOpen());
  EXPECT_FALSE(rig.scene.Saving());
  EXPECT_EQ(rig.scene.CursorSlot(), 4);
  EXPECT_EQ(rig.Scene(), TSceneIndex::SaveFile);
  EXPECT_EQ(rig.world.system.GetVariable(5), 7);
  EXPECT_EQ(rig.world.system.CurrentMusic.fileName, "Title");
  EXPECT_FALSE(rig.world.system.MusicStopped);
  std::vector<uint8_t> after = BuildSaveImage();
  // Everything but the header, whose time of saving moves on.
  const auto withoutHeader = [](const std::vector<uint8_t>& file) {
    std::vector<std::vector<uint8_t>> out;
    for (const TSaveFileSection& s : SplitSaveFile(file))
      if (s.code != kSaveHeaderSection) out.emplace_back(s.data.begin(), s.data.end());
    return out;
  };
  EXPECT_EQ(withoutHeader(after), withoutHeader(before));

  // The good slot still loads from here.
  while (rig.scene.CursorSlot() > 2) rig.Frame(0, InputBit(TInputButton::Up));
  rig.Frame(kDecision);
  EXPECT_EQ(rig.Scene(), TSceneIndex::Field);
  EXPECT_EQ(rig.world.system.GetVariable(5), 42);
}

TEST(SaveFailure, StaleTemporarySaveFilesGoAtTheNextSaveAndNothingElseDoes) {
  struct Entry {
    const char* name;
    bool folder;
    bool old;
    bool removed;
  } entries[] = {
      {".Save01.lsd.a1B2c3", false, true, true},   // an interrupted save
      {".save15.LSD.ZZZZZZ", false, true, true},   // the same in another case
      {".Save07.lsd.Xy9Q0w", false, false, false},  // young: may be another player's save now
      {".Save16.lsd.abcdef", false, true, false},  // no such slot
      {".Save01.lsd.abc", false, true, false},     // not mkstemp's six characters
      {".Save01.lsd.abcde!", false, true, false},
      {"Save01.lsd.abcdef", false, true, false},   // no leading dot
      {".Save01.lsd.tmp123", true, true, false},   // a folder
      {".QAV_RT.ldb.abcdef", false, true, false},  // another file's temporary
      {"notes.txt", false, true, false},
  };
  MapRig rig;
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(2);
  for (const Entry& e : entries) {
    const fs::path path = rig.folder / e.name;
    if (e.folder)
      fs::create_directories(path);
    else
      std::ofstream(path) << "x";
    if (e.old) fs::last_write_time(path, old);
  }
  // A link named like a temporary file, to a file elsewhere: neither goes.
  const fs::path target = rig.folder / "target.txt";
  std::ofstream(target) << "keep";
  fs::create_symlink(target, rig.folder / ".Save02.lsd.LINK00");

  SaveGame(3);
  for (const Entry& e : entries) EXPECT_EQ(fs::exists(rig.folder / e.name), !e.removed) << e.name;
  EXPECT_TRUE(fs::is_symlink(rig.folder / ".Save02.lsd.LINK00"));
  EXPECT_TRUE(fs::exists(target));
  EXPECT_TRUE(fs::exists(rig.folder / "Save03.lsd"));
}

}  // namespace
}  // namespace qav::test
