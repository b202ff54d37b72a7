// Games as people have them: another base name for the data files, two games in one
// folder, a missing battle skin with and without --strict-assets, file names in UTF-8,
// and the play log of a scripted run; qavtool check on a demo game with files taken away.
#include <regex>

#include "player/data/LD_Map.h"
#include "player/data/LD_MoveRoute.h"
#include "tests/e2e/PlayerRun.h"

namespace qav::e2e {
namespace {

// An 8-bit picture filled with `index`, with diagonal stripes of colour 2 wherever x + y is a
// multiple of 7: (3, 4) is striped, (3, 5) is not. With index 1 the two colours are the blue and
// the near-white set here, so the result isn't black.
NimbraBitmap Picture8(int width, int height, uint8_t index) {
  NimbraBitmap b;
  b.Resize(width, height, 8, "bad");
  b.Palette[1] = {40, 80, 160};
  b.Palette[2] = {240, 240, 240};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) b.Row(y)[x] = static_cast<uint8_t>((x + y) % 7 == 0 ? 2 : index);
  return b;
}

// The log's lines without their frame numbers.
std::vector<std::string> Events(const std::string& log) {
  // Dropping the frame number lets a test compare what happened without fixing when. A line that
  // begins with "frame":12 keeps its brace and goes on with "event"; a line without that beginning
  // is kept whole.
  std::vector<std::string> out;
  std::istringstream in(log);
  const std::regex frame("^\\{\"frame\":[0-9]+,");
  for (std::string line; std::getline(in, line);) out.push_back(std::regex_replace(line, frame, "{"));
  return out;
}

// The helpers assert inside void functions, so a failed write marks the test as failed but returns
// only from the helper; the test's own body goes on.
class RealGames : public PlayerTest {
protected:
  void WritePicture(const std::string& rel, const NimbraBitmap& b) {
    fs::create_directories((root_ / rel).parent_path());
    ASSERT_TRUE(platform::WriteFileAtomic(Path(rel), TNimbraPng::Save(b)));
  }
  // With the default base name this replaces the database the fixture put into the game folder, so
  // call it before the player runs.
  void WriteDataBase(const TLcfDataBase& db, const std::string& base = "QAV_RT") {
    ASSERT_TRUE(platform::WriteFileAtomic(Path("game/" + base + ".ldb"), db.SaveToBytes()));
  }
};

TEST_F(RealGames, AnotherBaseNameIsPlayedWithItsOwnIni) {
  // After the renames no QAV_RT data file is left, and the base name can only come from the files
  // that are there.
  fs::rename(Path("game/QAV_RT.ldb"), Path("game/Spiel.ldb"));
  fs::rename(Path("game/QAV_RT.lmt"), Path("game/Spiel.lmt"));
  fs::remove(Path("game/QAV_RT.ini"));
  // The section bears the base name too. The title is stored in code page 1252, where f6 is the o
  // with two dots; the log below must show it in UTF-8.
  Write("game/Spiel.ini", "[Spiel]\nFullPackageFlag=1\nGameTitle=Sch\xf6ne Spiele\nCodePage=1252\n");
  EXPECT_EQ(Run("TestPlay --game '" + Path("game") + "' --frames 5 --log '" + Path("log.jsonl") + "'"), 0) << stderr_;
  const auto events = Events(Read("log.jsonl"));
  ASSERT_FALSE(events.empty());
  // The whole line is compared: "ini" tells that the code page was read from Spiel.ini and not
  // detected.
  EXPECT_EQ(events.front(),
            "{\"event\":\"start\",\"title\":\"Schöne Spiele\",\"codepage\":1252,\"codepageFrom\":\"ini\",\"base\":\"Spiel\"}");
}

TEST_F(RealGames, TwoGamesInOneFolderAreNamedAndNeitherIsPlayed) {
  // Copy first, then rename: the folder ends up with complete Alpha and Beta pairs and no QAV_RT
  // files that could decide between them.
  fs::copy_file(Path("game/QAV_RT.ldb"), Path("game/Alpha.ldb"));
  fs::copy_file(Path("game/QAV_RT.lmt"), Path("game/Alpha.lmt"));
  fs::rename(Path("game/QAV_RT.ldb"), Path("game/Beta.ldb"));
  fs::rename(Path("game/QAV_RT.lmt"), Path("game/Beta.lmt"));
  EXPECT_EQ(Run("--game '" + Path("game") + "' --frames 5"), 1);
  EXPECT_NE(stderr_.find("Alpha.ldb, Beta.ldb"), std::string::npos) << stderr_;
}

TEST_F(RealGames, AMissingBattleSkinFallsBackToThePackageUnlessAssetsAreStrict) {
  TLcfDataBase db;
  db.system.systemGraphic = "Skin";
  // No file of this name is written in either folder, while the system skin exists, so the battle
  // skin is the one thing missing.
  db.system.battleSystemGraphic = "Gone";
  WriteDataBase(db);
  WritePicture("game/System/Skin.png", Picture8(160, 80, 1));
  // The package's standard battle skin, which stands in for the missing one.
  WritePicture("rtp/System2/Battle.png", Picture8(320, 240, 1));
  const std::string game = "TestPlay --game '" + Path("game") + "' --frames 30 ";

  EXPECT_EQ(Run(game + "--rtp '" + Path("rtp") + "'"), 0) << stderr_;
  EXPECT_NE(stderr_.find("missing file System2/Gone"), std::string::npos) << stderr_;

  // The same game and package as before; only the option turns the warning into a failed run.
  EXPECT_EQ(Run(game + "--rtp '" + Path("rtp") + "' --strict-assets"), 1);
  EXPECT_NE(stderr_.find("Gone"), std::string::npos) << stderr_;

  fs::remove(Path("rtp/System2/Battle.png"));  // no standard skin either: the error as before
  EXPECT_EQ(Run(game + "--rtp '" + Path("rtp") + "'"), 1);
}

TEST_F(RealGames, NamesInTheGamesCodePageFindFilesStoredInUtf8) {
  TLcfDataBase db;
  // The literal is split because "c" is a hex digit: unsplit, the escape would run on into "cke".
  db.system.titlePicture = "Br\xfc" "cke";  // 1252, as the editor stored it
  WriteDataBase(db);
  Write("game/QAV_RT.ini", "[QAV_RT]\nFullPackageFlag=1\nGameTitle=E2E\nCodePage=1252\n");
  // The stored name differs from the database's both in encoding and in case, the accented letter
  // included, so a match needs the conversion from 1252 and a comparison that ignores case.
  WritePicture("game/Title/BRÜCKE.png", Picture8(320, 240, 1));
  // With --strict-assets a picture that isn't found fails the run instead of leaving only a
  // warning.
  EXPECT_EQ(Run("TestPlay --game '" + Path("game") + "' --frames 40 --strict-assets --screenshot 40:'" +
                Path("title.png") + "'"),
            0)
      << stderr_;
  EXPECT_FALSE(IsBlack(Picture("title.png")));
}

TEST_F(RealGames, ThePlayLogTellsWhatAScriptedRunDid) {
  TLcfDataBase db;
  // Both maps use this chipset. Its picture must exist, or the log would gain a "missing" line
  // that the expected list doesn't have.
  db.chipsets.GetOrCreate(1).picture = "Tiles";
  db.system.titlePicture = "";
  WriteDataBase(db);
  WritePicture("game/ChipSet/Tiles.png", Picture8(480, 256, 1));
  TLcfMapTree tree;
  tree.GetOrCreate(1).nodeType = kNodeMap;
  tree.GetOrCreate(2).nodeType = kNodeMap;
  // Map 1, x 2, y 3, as the log's first "map" line repeats.
  tree.startPositions.positions[TLcfMapStartPosition::kParty] = {1, 2, 3};
  ASSERT_TRUE(platform::WriteFileAtomic(Path("game/QAV_RT.lmt"), tree.SaveToBytes()));

  TLcfMap first(1);
  first.chipsetId = 1;
  first.Resize(20, 15);
  // A new event already has a page: ItemAt counts from 0, while the log calls the same page 1.
  TLcfEventPageItem& page = *first.events.GetOrCreate(1).pages.ItemAt(0);
  page.trigger = 3;  // autorun
  // The unknown command stands before the teleport, so reaching map 2 shows that the player logged
  // it and went on with the list.
  page.commands.lines = {{4711, 0, "", {0, 0, 100}},   // no command the player knows
                         {10810, 0, "", {2, 5, 6}},    // teleport to map 2
                         {0, 0, "", {}}};
  ASSERT_TRUE(platform::WriteFileAtomic(Path("game/Map0001.lmu"), first.SaveToBytes()));
  TLcfMap second(2);
  second.chipsetId = 1;
  second.Resize(20, 15);
  // A panorama without a file: without --strict-assets the player logs it and runs to the end.
  second.panorama = true;
  second.panoramaName = "Nowhere";
  ASSERT_TRUE(platform::WriteFileAtomic(Path("game/Map0002.lmu"), second.SaveToBytes()));

  Write("script.txt", "60 Decision tap\n");
  EXPECT_EQ(Run("TestPlay --game '" + Path("game") + "' --frames 400 --seed 1 --input '" + Path("script.txt") +
                "' --log '" + Path("log.jsonl") + "'"),
            0)
      << stderr_;
  // The list is compared whole and in order, so an extra or repeated event fails as well. The
  // unknown command appears once because the teleport takes the party away from the map of its
  // autorun event.
  const std::vector<std::string> expected = {
      "{\"event\":\"start\",\"title\":\"E2E\",\"codepage\":950,\"codepageFrom\":\"detected\",\"base\":\"QAV_RT\"}",
      "{\"event\":\"party\",\"members\":[1]}",
      "{\"event\":\"map\",\"id\":1,\"x\":2,\"y\":3}",
      "{\"event\":\"unhandled\",\"code\":4711,\"name\":\"unknown command\",\"map\":1,\"event\":1,\"page\":1,\"common\":0,"
      "\"line\":1}",
      "{\"event\":\"map\",\"id\":2,\"x\":5,\"y\":6}",
      "{\"event\":\"missing\",\"folder\":\"Panorama\",\"name\":\"Nowhere\"}",
      "{\"event\":\"end\",\"frames\":400,\"exit\":0}",
  };
  EXPECT_EQ(Events(Read("log.jsonl")), expected) << Read("log.jsonl");
}

TEST_F(RealGames, CheckNamesEveryFileTakenFromTheDemoGame) {
  const std::string demo = std::string(QAV_BUILD_DIR) + "/demo-game";
  const std::string rtp = std::string(QAV_BUILD_DIR) + "/bin/RTP";
  // The test deletes files, so it works on copies and leaves the build's own game and package
  // complete for other tests.
  fs::copy(demo, Path("demo"), fs::copy_options::recursive);
  fs::copy(rtp, Path("rtp"), fs::copy_options::recursive);
  const std::string check = std::string(QAV_BUILD_DIR) + "/bin/qavtool check '" + Path("demo") + "' --rtp '" +
                            Path("rtp") + "' >'" + Path("out.txt") + "' 2>&1";
  // The same command runs twice and each run overwrites out.txt, so the first output has to be
  // read before the second run. Its result is checked only at the end, after the possible skip.
  const int before = std::system(check.c_str()) >> 8;
  const std::string complete = Read("out.txt");
  // Take away a skin, a song and a face that the demo names.
  const char* removed[] = {"rtp/System/Blue.png", "rtp/Music/Title.mid", "rtp/FaceSet/Heroes.png"};
  for (const char* f : removed) {
    if (!fs::exists(Path(f))) GTEST_SKIP() << f << " is no longer part of the package";
    fs::remove(Path(f));
  }
  EXPECT_EQ(std::system(check.c_str()) >> 8, 1);
  const std::string out = Read("out.txt");
  // The line break in each name makes it match to its end, so a longer name that merely begins the
  // same doesn't count.
  for (const char* name : {"missing System/Blue\n", "missing Music/Title\n", "missing FaceSet/Heroes\n"})
    EXPECT_NE(out.find(name), std::string::npos) << name << " in\n" << out;
  EXPECT_NE(out.find("  used by database system (window skin)\n"), std::string::npos) << out;
  EXPECT_EQ(before, 0) << "the demo as built names only files it has:\n" << complete;
  EXPECT_EQ(complete.find("missing System/Blue"), std::string::npos) << before;
}

TEST_F(RealGames, CheckNamesPicturesOfMoveRoutesBattlersTerrainsAndLargeAnimations) {
  TLcfDataBase db;
  TLcfAnimation2Item& battler = db.battlerAnimations.GetOrCreate(1);
  battler.poses.GetOrCreate(1).fileName = "NoPose";
  // Poses 1 and 2 both name files that don't exist; only the kind tells them apart, and only pose
  // 1 may be reported.
  TLcfBattleMyCharacterItem& shown = battler.poses.GetOrCreate(2);
  shown.fileName = "NotAPicture";  // a pose shown as a battle animation names no picture
  shown.kind = 1;
  battler.weapons.GetOrCreate(1).fileName = "NoWeapon";
  TLcfGroundItem& framed = db.terrains.GetOrCreate(1);
  framed.backgroundKind = 1;
  framed.frame1 = "NoFrame";
  framed.frame2 = "UnusedFrame";  // the second frame is off
  TLcfGroundItem& plain = db.terrains.GetOrCreate(2);
  plain.frame1 = "AlsoUnused";  // backdrop terrain: its frames are not shown
  // The cell size picks the folder: this animation is looked for in Battle2, where its picture is
  // written below, while animation 2, without the flag, must be reported under Battle.
  TLcfAnimationItem& large = db.animations.GetOrCreate(1);
  large.fileName = "Big";  // present, in Battle2
  large.largeCells = true;
  db.animations.GetOrCreate(2).fileName = "Small";
  WriteDataBase(db);
  WritePicture("game/Battle2/Big.png", Picture8(640, 128, 1));

  TLcfMapTree tree;
  tree.GetOrCreate(1).nodeType = kNodeMap;
  ASSERT_TRUE(platform::WriteFileAtomic(Path("game/QAV_RT.lmt"), tree.SaveToBytes()));
  TLcfMap map(1);
  map.Resize(20, 15);
  TLcfEventPageItem& page = map.events.GetOrCreate(1).pages.GetOrCreate(1);
  // Move routes are kept in two places: here in the page itself, and below packed into a command's
  // parameters. The report tells them apart, as only the second has a line number.
  page.moveRoute.commands = {{kMoveChangeGraphic, 0, "NoWalker", 2}};
  // A "set move route" command: target, frequency, repeat, skip, then the route's bytes.
  std::vector<int32_t> params = {10005, 3, 0, 0};
  // Each byte of the encoded route becomes a parameter of its own, after the four leading ones.
  // Its two steps name a CharSet and a Sound file, so both kinds must be found inside the packed
  // bytes.
  for (uint8_t b : EncodeMoveRoute({{kMoveChangeGraphic, 0, "NoRider", 1}, {kMovePlaySound, 0, "NoStep", 0, 100, 100, 50}}))
    params.push_back(b);
  page.commands.lines = {{11330, 0, "", params}, {}};
  ASSERT_TRUE(platform::WriteFileAtomic(Path("game/Map0001.lmu"), map.SaveToBytes()));

  const std::string check = std::string(QAV_BUILD_DIR) + "/bin/qavtool check '" + Path("game") + "' >'" +
                            Path("out.txt") + "' 2>&1";
  EXPECT_EQ(std::system(check.c_str()) >> 8, 1);
  const std::string out = Read("out.txt");
  // Each text spans two lines, so the place of use must follow directly after the name it belongs
  // to.
  for (const char* line : {"missing BattleCharSet/NoPose\n  used by database battler animation 1 pose 1\n",
                           "missing BattleWeapon/NoWeapon\n  used by database battler animation 1 weapon 1\n",
                           "missing Frame/NoFrame\n  used by database terrain 1 (frame 1)\n",
                           "missing Battle/Small\n  used by database animation 2\n",
                           "missing CharSet/NoWalker\n  used by Map0001.lmu event 1 page 1 (move route)\n",
                           "missing CharSet/NoRider\n  used by Map0001.lmu event 1 page 1 line 1 (move route)\n",
                           "missing Sound/NoStep\n  used by Map0001.lmu event 1 page 1 line 1 (move route)\n"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "in\n" << out;
  // These names may not appear anywhere in the output, not only in "missing" lines: three are
  // never shown, and "Big" is present.
  for (const char* name : {"NotAPicture", "UnusedFrame", "AlsoUnused", "Big"})
    EXPECT_EQ(out.find(name), std::string::npos) << name << " in\n" << out;
}

TEST_F(RealGames, AProgramFolderHoldingAGameOfAnotherBaseNameIsTheGameFolder) {
  // The player copied into the game's folder, whose files are Spiel.*, and started from
  // elsewhere without --game.
  fs::create_directories(Path("Spiel"));
  // The data files move away from "game" into the program's folder; with no --game given, the
  // program's own place is what leads to them.
  fs::rename(Path("game/QAV_RT.ldb"), Path("Spiel/Spiel.ldb"));
  fs::rename(Path("game/QAV_RT.lmt"), Path("Spiel/Spiel.lmt"));
  Write("Spiel/Spiel.ini", "[Spiel]\nFullPackageFlag=1\nGameTitle=Spiel\n");
  fs::copy_file(Binary(), Path("Spiel/QAV_RT"));
  EXPECT_EQ(Run("TestPlay --frames 5 --log '" + Path("log.jsonl") + "'", Path("Spiel/QAV_RT")), 0) << stderr_;
  const auto events = Events(Read("log.jsonl"));
  ASSERT_FALSE(events.empty());
  // Title and base are looked for one by one, since the ini gives no CodePage and the line's code
  // page fields are left open here.
  EXPECT_NE(events.front().find("\"title\":\"Spiel\""), std::string::npos) << events.front();
  EXPECT_NE(events.front().find("\"base\":\"Spiel\""), std::string::npos) << events.front();
}

}  // namespace
}  // namespace qav::e2e
