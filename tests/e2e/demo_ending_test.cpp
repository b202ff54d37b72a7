// The demo played from New Game to its end credits, headless, on a copy of the built game:
// the opening and the hero's name, the elder's quest, Bo and Tao joining, an encounter on
// the fields (seeded generator) whose 10 gold is too little for the inn's night, the Ember
// Cave, the Stone Guardian beaten (its troop's taunt and roar pages shown in the battle),
// the escape from the collapsing cave, a paid night at the inn and a potion bought with the
// guardian's gold, the ember given to the elder, the ending's last message. The play log
// tells the maps, members and battles; three saves made on the way (read through qavtool)
// tell gold, items, HP and switches; the refused stay, the troop's messages and the
// ending's last message are compared with small references beside this test.
//
// The walk is one fixed input script: when a change of the demo or of the player's timing
// moves it off course, the play log (--log) shows where the maps and battles now begin; as
// the generator's numbers decide where encounters happen, the seed is one with which the
// walk meets exactly one encounter, in the grass east of the road, and none elsewhere.
// QAV_UPDATE_REFERENCES=1 rewrites the references from the current run; look at them
// before keeping.
#include <cstdlib>
#include <cstring>

#include "tests/e2e/PlayerRun.h"
#include "tests/e2e/WalkScript.h"

namespace qav::e2e {
namespace {

class DemoEnding : public DemoPlayerTest {
protected:
  // A copy of the demo game, so that its saves stay in the scratch folder.
  void CopyDemo() {
    fs::remove_all(root_ / "game");
    fs::copy(demo_, root_ / "game", fs::copy_options::recursive);
  }

  int Play(const WalkScript& walk, int frames, const std::vector<std::pair<int, std::string>>& shots) {
    // The walk counts the game's own frames; the opening's movie comes on top.
    Write("script.txt", ScriptPastIntroMovie(walk.lines));
    std::string args = "--game '" + Path("game") + "' --rtp '" + (build_ / "RTP").string() + "' --seed 41 --input '" +
                       Path("script.txt") + "' --frames " + std::to_string(PastIntroMovie(frames)) + " --log '" +
                       Path("log.txt") + "'";
    for (const auto& [frame, file] : shots)
      args += " --screenshot " + std::to_string(PastIntroMovie(frame)) + ":" + Path(file);
    return Run(args + " TestPlay");
  }

  // The play log's lines of one event, each with its fields after the event's name.
  std::vector<std::string> Logged(const std::string& event) const {
    std::vector<std::string> out;
    std::istringstream log(Read("log.txt"));
    const std::string key = "\"event\":\"" + event + "\"";
    for (std::string line; std::getline(log, line);) {
      const size_t at = line.find(key);
      if (at != std::string::npos) out.push_back(line.substr(at + key.size()));
    }
    return out;
  }
};


// The walk from the title's New Game (frame 60). Steps go one tile; the first field trip
// paces a stretch of grass with the decision key between steps, so the encounter met there
// is fought; the guardian's battle is fought the same way. Map positions in the comments.
constexpr const char* kWalk =
    // The opening's messages, the hero's name (one letter, then the end mark), the field.
    "a w230 a w30 a w30 a w10 a U L a w60 "
    // Village (15, 15) to the elder's door (5, 6); the elder's quest, Bo joins.
    "U3 L2 U4 L8 U2 w120 R2 U2 a a a a a D L5 a a a a a R2 D2 w120 "
    // To the inn's door (22, 6); Tao joins; the menu saves into slot 1.
    "D R17 U2 w150 R U U a a a a w60 c D4 a a w60 c "
    // Out of the inn and down the south road (15, 19) to the fields (20, 1).
    "D2 L D w150 D L6 D10 L D w150 "
    // The grass east of the road, back and forth: an encounter, fought.
    "D R2 R f6 L f6 R f6 L f6 R f6 L f6 R f6 L f6 R f6 L f6 R f6 L f6 R f6 L f6 R f6 L f6 R f6 L f6 R f6 L f6 w200 "
    // Back to the village and the inn: the innkeeper's stay is refused (too little gold);
    // the menu saves into slot 2.
    "L2 U2 w150 U R U9 R6 U2 w150 R3 U5 a w60 @refused a D a w60 c D4 a D a w60 c "
    // Down to the fields again, along the road to the cave mouth (33, 9), up to the guardian.
    "D4 L3 D w150 D L6 D10 L D w150 D11 R13 U3 w150 U14 a w200 @guardian f560 "
    // The ember and the collapse: out of the cave, across the fields, into the village.
    "a a a w60 D15 w150 a w60 D2 L12 U12 w150 "
    // The inn: a night's stay (paid), then the shop: one potion bought.
    "U R U9 R6 U2 w150 R3 U5 a a w650 a w60 L8 U a a a a w60 c c w60 "
    // To the elder with the ember: the ending; afterwards the menu saves into slot 3.
    "D4 R5 D w150 D L17 U2 w150 R2 U2 a a w450 a w146 @credits w4 a w200 c D4 a D a w60 c w100";

// Frames after the guardian's battle began being fought (mark "guardian") at which its
// troop's pages show their messages: the first-turn taunt and the roar below half HP.
constexpr int kTauntAfter = 176, kRoarAfter = 4362;

// The save file `slot` of the scratch game as qavtool prints it (JSON).
struct SaveDump {
  std::string json;
  // The value after "name": "`field`", ("int", "hex" or "words"), from the `nth` match.
  std::string Field(const std::string& field, int nth = 0) const {
    size_t at = 0;
    for (int n = 0; n <= nth; ++n) {
      at = json.find("\"name\": \"" + field + "\"", at);
      if (at == std::string::npos) return "?";
      at += field.size();
    }
    const size_t colon = json.find(':', json.find(',', at)) + 1;
    const size_t end = json.find('}', colon);
    std::string v = json.substr(colon, end - colon);
    v.erase(0, v.find_first_not_of(' '));
    return v;
  }
  // Switch `n` (1-based) from the system's switch bytes.
  bool Switch(int n) const {
    const std::string hex = Field("switches");
    const size_t at = static_cast<size_t>(n - 1) * 2 + 1;
    return at + 2 <= hex.size() && hex.substr(at, 2) == "01";
  }
};

TEST_F(DemoEnding, TheDemoPlaysFromNewGameToItsEndCredits) {
  if (!DemoBuilt()) GTEST_SKIP() << "the demo game is not built";
  CopyDemo();
  WalkScript walk(60);
  walk.Walk(kWalk);
  const int guardian = walk.marks.at("guardian");
  const std::vector<std::pair<int, std::string>> shots = {{walk.marks.at("refused"), "refused.png"},
                                                          {guardian + kTauntAfter, "taunt.png"},
                                                          {guardian + kRoarAfter, "roar.png"},
                                                          {walk.marks.at("credits"), "credits.png"}};
  ASSERT_EQ(Play(walk, walk.frame + 100, shots), 0) << stderr_;

  // The maps in the order the party entered them: village, elder's house, village, inn,
  // village, fields, village, inn, village, fields, cave, fields, village, inn, village,
  // elder's house.
  std::string maps;
  for (const std::string& m : Logged("map")) maps += m.substr(m.find("\"id\":") + 5, 1);
  EXPECT_EQ(maps, "1213141314541312");
  const std::vector<std::string> members = Logged("party");
  ASSERT_FALSE(members.empty());
  EXPECT_NE(members.back().find("[1,3,4,2]"), std::string::npos) << "Bo, then Tao joined: " << members.back();
  // An encounter on the fields (two slimes), then the guardian, both won and back on the field.
  const std::vector<std::string> endings = Logged("battleEnd");
  ASSERT_EQ(endings.size(), 2u) << Read("log.txt");
  EXPECT_NE(endings[0].find("\"troop\":1,\"result\":0,\"scene\":0"), std::string::npos) << endings[0];
  EXPECT_NE(endings[1].find("\"troop\":5,\"result\":0,\"scene\":0"), std::string::npos) << endings[1];
  EXPECT_EQ(Logged("save").size(), 3u);

  auto dump = [this](int slot) {
    const std::string file = "dump" + std::to_string(slot) + ".json";
    const std::string cmd = "'" + (build_ / "qavtool").string() + "' dump '" + Path("game/Save0" + std::to_string(slot) + ".lsd") +
                            "' >'" + Path(file) + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return SaveDump{Read(file)};
  };
  // Slot 1, in the inn: four members, the quest taken.
  const SaveDump quest = dump(1);
  EXPECT_EQ(quest.Field("members"), "[1, 3, 4, 2]");
  EXPECT_TRUE(quest.Switch(2) && quest.Switch(11) && quest.Switch(12));
  // Slot 2: the slimes' 10 gold, not enough for the night (20): kept, and the party's
  // hurts not healed.
  const SaveDump refused = dump(2);
  EXPECT_EQ(refused.Field("gold"), "10");
  const int maxHp[4] = {60, 70, 45, 40}, maxSp[4] = {8, 6, 20, 24};  // actors 1-4 at level 1
  int hurt = 0;
  for (int a = 0; a < 4; ++a)
    hurt += refused.Field("hp", a) != std::to_string(maxHp[a]) || refused.Field("sp", a) != std::to_string(maxSp[a]);
  EXPECT_GT(hurt, 0) << "the refused stay healed nobody";
  // Slot 3, after the ending: the guardian beaten (switch 6), the collapse escaped (7 off),
  // the ending over (8 off, 9 on); 10 + 200 gold, less the night (20) and a potion (30);
  // the potion in the inventory beside the phoenix feather, the ember given away; every
  // member at full HP and SP from the night at the inn.
  const SaveDump cleared = dump(3);
  EXPECT_TRUE(cleared.Switch(6));
  EXPECT_FALSE(cleared.Switch(7));
  EXPECT_FALSE(cleared.Switch(8));
  EXPECT_TRUE(cleared.Switch(9));
  EXPECT_EQ(cleared.Field("gold"), "160");
  const std::string items = cleared.Field("itemIds");
  EXPECT_EQ(items.find("[1,"), 0u) << "a potion (item 1): " << items;
  EXPECT_EQ(items.find(" 4,"), std::string::npos) << "no ember (item 4): " << items;
  EXPECT_NE(items.find("13]"), std::string::npos) << "the phoenix feather (item 13): " << items;
  for (int a = 0; a < 4; ++a) {
    EXPECT_EQ(cleared.Field("hp", a), std::to_string(maxHp[a])) << "actor " << a + 1;
    EXPECT_EQ(cleared.Field("sp", a), std::to_string(maxSp[a])) << "actor " << a + 1;
  }

  // The pictures: the refused stay (the price, the gold, "Stay" greyed), the guardian's
  // taunt and roar in the battle's message window, the ending's last message.
  struct Part {
    const char* file;
    int x, y, width, height;
  };
  const Part parts[] = {{"refused.png", 0, 0, 320, 240},
                        {"taunt.png", 0, 0, 320, 80},
                        {"roar.png", 0, 0, 320, 80},
                        {"credits.png", 0, 160, 320, 80}};
  const fs::path references = fs::path(QAV_SOURCE_DIR) / "tests" / "e2e" / "ending";
  for (const Part& p : parts)
    ExpectReference(Crop(Picture(p.file), p.x, p.y, p.width, p.height), references / p.file);
}

}  // namespace
}  // namespace qav::e2e
