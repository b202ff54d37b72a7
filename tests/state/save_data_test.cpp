// Save files: layout, header, slots, load in any section order, refusal of damaged
// files without touching the game, and saves that never lose the previous one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/common/Files.h"
#include "player/state/SaveSections.h"
#include "player/state/SaveSlots.h"
#include "tests/state/SaveFixture.h"

using namespace qav;
using namespace qav::test;

namespace {

std::vector<uint8_t> ReadFile(const std::string& path) {
  auto bytes = platform::ReadWholeFile(path);
  EXPECT_TRUE(bytes) << path;
  return bytes.value_or(std::vector<uint8_t>{});
}

// The chunk codes of a record's chunk list.
std::vector<int32_t> ChunkCodes(std::span<const uint8_t> record) {
  TReadStream s(record);
  std::vector<int32_t> codes;
  for (int32_t code; (code = ReadCompressedInt(s)) != 0;) {
    codes.push_back(code);
    s.Skip(static_cast<uint64_t>(ReadCompressedInt(s)));
  }
  return codes;
}

std::span<const uint8_t> SectionData(const std::vector<TSaveFileSection>& sections, int32_t code) {
  for (const auto& s : sections)
    if (s.code == code) return s.data;
  ADD_FAILURE() << "no section " << code;
  return {};
}

void Section(TWriteStream& file, int32_t code, std::span<const uint8_t> data) {
  WriteCompressedInt(file, code);
  WriteCompressedInt(file, static_cast<int32_t>(data.size()));
  file.Write(data);
}

// Every section but the header (whose time of saving moves on), by code.
std::map<int32_t, std::vector<uint8_t>> StateWithoutHeader() {
  std::map<int32_t, std::vector<uint8_t>> out;
  std::vector<uint8_t> image = BuildSaveImage();
  for (const auto& s : SplitSaveFile(image))
    if (s.code != 100) out[s.code].assign(s.data.begin(), s.data.end());
  return out;
}

}  // namespace

TEST_F(SaveTest, SlotOneIsSave01InTheGameFolderWithSections100To114InOrder) {
  Play();
  SaveGame(1);
  std::vector<uint8_t> file = ReadFile(folder.File("Save01.lsd"));
  std::vector<int32_t> codes;
  for (const auto& s : SplitSaveFile(file)) codes.push_back(s.code);
  EXPECT_EQ(codes, (std::vector<int32_t>{100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114}));
  // Nothing else is left in the folder (no temporary file).
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
  EXPECT_EQ(SaveFilePath(15), folder.File("Save15.lsd"));
}

TEST_F(SaveTest, HeaderHoldsTheLeaderAndTheFacesOfTheMembersPresentOnly) {
  actors.Actor(1).hp = 41;
  const double before = SaveTimeNow();
  SaveGame(2);
  std::vector<uint8_t> file = ReadFile(folder.File("Save02.lsd"));
  auto sections = SplitSaveFile(file);
  // Two members: faces 1 and 2 only, codes 25..28 left out.
  EXPECT_EQ(ChunkCodes(SectionData(sections, 100)), (std::vector<int32_t>{1, 11, 12, 13, 21, 22, 23, 24}));
  auto header = LoadSaveHeader(2);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->leaderName, "Ann");
  EXPECT_EQ(header->leaderLevel, 3);
  EXPECT_EQ(header->leaderHp, 41);
  EXPECT_EQ(header->FaceName(1), "Heroes");
  EXPECT_EQ(header->FaceIndex(1), 2);
  EXPECT_EQ(header->FaceName(2), "");
  // The time of saving is now, as days since 30 December 1899.
  EXPECT_GE(header->saveTime, before);
  EXPECT_LT(header->saveTime - before, 1.0 / 24);
}

TEST(SaveTime, CountsDaysSince30December1899WithTheTimeOfDayAsFraction) {
  EXPECT_DOUBLE_EQ(SaveTimeOf(1899, 12, 30, 0, 0, 0), 0.0);
  EXPECT_DOUBLE_EQ(SaveTimeOf(1900, 1, 1, 12, 0, 0), 2.5);
  EXPECT_DOUBLE_EQ(SaveTimeOf(1899, 12, 29, 18, 0, 0), -0.25);
  EXPECT_DOUBLE_EQ(SaveTimeOf(2000, 3, 1, 6, 0, 0), 36586.25);
}

TEST_F(SaveTest, SaveThenLoadGivesAStateThatSavesToTheSameBytes) {
  Play();
  SaveGame(3);
  auto saved = StateWithoutHeader();
  // Play on, then load: everything is back.
  system.SetSwitch(3, false);
  party.RemoveMember(3);
  actors.Actor(1).level = 2;
  state.teleport.RemoveDestination(7);
  state.ship.x = 0;
  ASSERT_TRUE(LoadGame(3));
  EXPECT_EQ(state.ship.x, 11);
  EXPECT_TRUE(system.GetSwitch(3));
  EXPECT_EQ(system.GetVariable(5), -1234);
  EXPECT_EQ(party.MemberCount(), 3);
  EXPECT_EQ(actors.Actor(2).GetName(), "Bob");
  EXPECT_EQ(StateWithoutHeader(), saved);
  EXPECT_EQ(state.header.leaderName, "Ann");
  EXPECT_FALSE(LoadGame(4));  // no file
}

TEST_F(SaveTest, SectionsLoadInAnyOrderAndUnknownSectionsAreSkipped) {
  Play();
  std::vector<uint8_t> image = BuildSaveImage();
  auto sections = SplitSaveFile(image);
  ResetGame();
  ASSERT_FALSE(system.GetSwitch(3));
  TWriteStream file;
  WriteCompressedString(file, kSaveDataSignature);
  Section(file, 100, SectionData(sections, 100));
  Section(file, 104, SectionData(sections, 104));
  Section(file, 999, std::vector<uint8_t>{1, 2, 3});
  Section(file, 101, SectionData(sections, 101));
  LoadSaveImage(file.Bytes());
  EXPECT_EQ(state.header.leaderName, "Ann");
  EXPECT_TRUE(system.GetSwitch(3));
  EXPECT_EQ(system.lastSaveSlot, 4);
  EXPECT_EQ(state.party.x, 6);
  EXPECT_EQ(state.party.y, 9);
}

TEST_F(SaveTest, DamagedFilesAreRefusedAndLeaveTheGameAsItWas) {
  Play();
  SaveGame(5);
  std::vector<uint8_t> good = ReadFile(folder.File("Save05.lsd"));
  auto sections = SplitSaveFile(good);
  system.SetSwitch(8, true);
  auto before = StateWithoutHeader();

  // Cut right after the header: the slot still lists with its header, but does not load.
  size_t headerEnd = static_cast<size_t>(SectionData(sections, 101).data() - good.data()) - 2;
  std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(headerEnd) + 1);
  platform::WriteFileAtomic(folder.File("Save06.lsd"), cut);
  auto header = LoadSaveHeader(6);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->leaderName, "Ann");
  EXPECT_THROW(LoadGame(6), EReadError);
  EXPECT_EQ(StateWithoutHeader(), before);

  // Framed correctly but damaged inside a late section (an actor list that claims more
  // actors than it holds): the sections read before it are undone.
  TWriteStream damaged;
  WriteCompressedString(damaged, kSaveDataSignature);
  for (const auto& s : sections) {
    if (s.code == 108)
      Section(damaged, 108, std::vector<uint8_t>{0x7F, 1, 0});
    else
      Section(damaged, s.code, s.data);
  }
  EXPECT_THROW(LoadSaveImage(damaged.Bytes()), EReadError);
  EXPECT_TRUE(system.GetSwitch(8));
  EXPECT_EQ(StateWithoutHeader(), before);

  // Not a save at all.
  TWriteStream foreign;
  WriteCompressedString(foreign, "LcfDataBase");
  try {
    LoadSaveImage(foreign.Bytes());
    ADD_FAILURE() << "a foreign file loaded";
  } catch (const EReadError& e) {
    EXPECT_STREQ(e.what(), kInvalidSignature);
  }
  EXPECT_EQ(StateWithoutHeader(), before);
}

TEST_F(SaveTest, LastSaveSlotReadFromAFileStaysASlot) {
  for (auto [stored, loaded] : {std::pair{99, 15}, std::pair{0, 1}, std::pair{-7, 1}, std::pair{9, 9}}) {
    system.lastSaveSlot = stored;
    std::vector<uint8_t> image = BuildSaveImage();
    system.lastSaveSlot = 2;
    LoadSaveImage(image);
    EXPECT_EQ(system.lastSaveSlot, loaded) << stored;
  }
}

TEST_F(SaveTest, AFailedSaveKeepsThePreviousFile) {
  Play();
  SaveGame(7);
  std::vector<uint8_t> previous = ReadFile(folder.File("Save07.lsd"));
  // A writer killed half-way: part of the image in a temporary file, no rename.
  SetSaveWriter([&](const std::string& path, std::span<const uint8_t> bytes, std::string* error) {
    std::ofstream(path + ".partial", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size() / 2));
    *error = "killed";
    return false;
  });
  system.SetSwitch(3, false);
  EXPECT_THROW(SaveGame(7), Error);
  EXPECT_EQ(ReadFile(folder.File("Save07.lsd")), previous);
  ASSERT_TRUE(LoadGame(7));
  EXPECT_TRUE(system.GetSwitch(3));
  // With the real writer the slot is replaced whole.
  SetSaveWriter({});
  system.SetSwitch(3, false);
  SaveGame(7);
  ASSERT_TRUE(LoadGame(7));
  EXPECT_FALSE(system.GetSwitch(3));
}

TEST_F(SaveTest, ReadOnlyMediaSavesIntoTheDocumentsFolderUnderTheGameFolderName) {
  test::TempFolder config;
  std::filesystem::create_directories(config.File("docs"));
  std::ofstream(config.File("user-dirs.dirs")) << "XDG_DOCUMENTS_DIR=\"" << config.File("docs") << "\"\n";
  const char* old = std::getenv("XDG_CONFIG_HOME");
  std::string saved = old ? old : "";
  setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
  Runtime().ReadOnlyMedia = true;
  Runtime().GameFolderName = "Quest";
  SaveGame(1);
  EXPECT_TRUE(std::filesystem::exists(config.File("docs/Quest/Save01.lsd")));
  EXPECT_FALSE(std::filesystem::exists(folder.File("Save01.lsd")));
  EXPECT_TRUE(LoadGame(1));
  if (old)
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
}
