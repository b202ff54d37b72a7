// The field scene's frame: the order in which the map world runs, and teleports
// requested while another is carried out.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "player/data/DataBaseObj.h"
#include "player/data/LD_Map.h"
#include "player/state/SaveData.h"
#include "player/core/Random.h"
#include "player/party/BattleState.h"
#include "player/scenes/FieldHost.h"
#include "player/scenes/LS_Field.h"
#include "player/world/WorldLinks.h"
#include "tests/world/LinkStubs.h"
#include "tests/events/ScriptBuilder.h"
#include "tests/engine/MainFixture.h"

namespace qav::test {
namespace {

using TLog = std::vector<std::string>;

// A character that writes its updates and moves into the log.
class LoggedCharacter : public TLcfgCharacter {
public:
  LoggedCharacter(int32_t id, std::string name, TLog& log, bool event)
      : TLcfgCharacter(id), name_(std::move(name)), log_(log), event_(event) {}
  void DecideMove() override {}
  bool IsMapEvent() const override { return event_; }
  void Update() override {
    log_.push_back(name_);
    if (onUpdate) onUpdate();
  }
  void SetPosition(int32_t mapId, int32_t x, int32_t y) override {
    if (logMoves) log_.push_back(name_ + " moved");
    TLcfgCharacter::SetPosition(mapId, x, y);
  }
  std::function<void()> onUpdate;
  bool logMoves = false;

private:
  std::string name_;
  TLog& log_;
  bool event_;
};

class LoggedEvents : public TMapEventList {
public:
  size_t Count() const override { return list.size(); }
  TLcfgCharacter* At(size_t i) const override { return list[i]; }
  void Rebuild(const TLcfMap&) override {}
  std::vector<TLcfgCharacter*> list;
};

// The field's own host, noting the steps of the interpreters: a parallel common event
// asks whether the scene is still the field after each command; the main interpreter
// looks at the message pool first thing in its frame.
// The game state's host with the field scene's part, logging who asks it.
class LoggingHost : public TScripterHost, public TMessageHost {
public:
  explicit LoggingHost(TLog& log)
      : TScripterHost(&GameState().EventWorld()), TMessageHost(&GameState().EventWorld()), log_(log) {
    SetMessages(this);
    SetField(&GameState().Host().Field());
  }
  bool OnField() override {
    log_.push_back("common event");
    return TScripterHost::OnField();
  }
  bool RunPool(TLcfgBaseScripter& s) override {
    log_.push_back("main interpreter");
    return TMessageHost::RunPool(s);
  }

private:
  TLog& log_;
};

class FieldFrame : public ::testing::Test {
protected:
  void SetUp() override {
    TLcfChipSetItem& chips = DataBase().chipsets.GetOrCreate(1);
    chips.Clear();
    chips.picture = "";
    chips.lowerFlags.fill(0x0F);
    chips.upperFlags.fill(0x0F);
    // One parallel common event whose list is only its end line (one command a pass).
    TLcfCommonEventItem& common = DataBase().commonEvents.GetOrCreate(1);
    common.trigger = 4;
    common.switchCondition = false;
    common.commands = Script({{0}});
    file_.chipsetId = 1;
    file_.Resize(20, 15);
    std::fill(file_.lower.Tiles().begin(), file_.lower.Tiles().end(), uint16_t{5000});
    std::fill(file_.upper.Tiles().begin(), file_.upper.Tiles().end(), uint16_t{10000});
    SetGameState(&state_);
    TLcfgMap& map = state_.map;
    map.Attach(&file_, &state_.panorama);
    map.Clear();
    map.SetChipSet(0);
    scene_ = std::make_unique<TLcfFieldScene>();
    Runtime().Scenes[0] = scene_.get();
    host_ = std::make_unique<LoggingHost>(log_);
    SetScripterHost(host_.get());
    state_.SetHost(host_.get());
    state_.commonEvents.Reset();
    state_.scripter.Reset();
    // The map world's characters: two events, the party and a boat on its map.
    map.SetEventList(&events_);
    events_.list = {&event1_, &event2_};
    links_.Install(map);
    links_.party = [this] { return static_cast<TLcfgCharacter*>(&party_); };
    links_.vehicle = [this](int type) { return type == 1 ? static_cast<TLcfgCharacter*>(&boat_) : nullptr; };
    for (LoggedCharacter* c : {&event1_, &event2_, &party_, &boat_}) {
      c->map = &map;
      c->SetPosition(1, 1, 1);
    }
    party_.logMoves = true;
    world_.draw.Board.Brightness = 0;  // no transitions: the screen is hidden
  }
  void TearDown() override {
    SetScripterHost(nullptr);
    state_.SetHost(nullptr);
    links_.Uninstall(state_.map);
    scene_.reset();
    SetGameState(nullptr);
    DataBase().commonEvents.Clear();
  }
  // The next battle's start fields.
  TBattleStart& BattleStart() { return state_.battleStart; }

  TLcfgSaveData state_;
  MainWorld world_{{}, &state_.system};
  TLog log_;
  TLcfMap file_{1};
  LoggedEvents events_;
  LoggedCharacter event1_{1, "event 1", log_, true}, event2_{2, "event 2", log_, true};
  LoggedCharacter party_{0, "party", log_, false}, boat_{0, "boat", log_, false};
  std::unique_ptr<TLcfFieldScene> scene_;
  std::unique_ptr<LoggingHost> host_;
  TestLinks links_;
};

TEST_F(FieldFrame, OneFrameRunsCommonEventsCharactersInterpreterThenTheTeleport) {
  scene_->Update();  // the first frame also fades in
  log_.clear();
  world_.draw.Board.Brightness = 0;
  event2_.onUpdate = [this] { scene_->RequestTeleport(1, 4, 4, 0, &event2_); };
  scene_->Update();
  const TLog expected = {
      "common event", "event 1", "event 2", "party", "boat", "main interpreter",
      // The teleport at the end of the frame, then the arrival pass of the map's events.
      "party moved", "common event", "event 1", "event 2"};
  EXPECT_EQ(log_, expected);
}

TEST_F(FieldFrame, ASecondRequestMadeOnArrivalIsCarriedOutInTheSameCall) {
  int other = 0;
  event1_.onUpdate = [&] {
    if (party_.x == 2 && party_.y == 2) scene_->RequestTeleport(1, 6, 5, 3, &other);
  };
  scene_->RequestTeleport(1, 2, 2, 0, &event2_);
  scene_->DoTeleport();
  EXPECT_EQ(party_.x, 6);
  EXPECT_EQ(party_.y, 5);
  EXPECT_EQ(party_.moveDirection, kDirDown);
  EXPECT_FALSE(scene_->Request().pending);
}

TEST_F(FieldFrame, AnEventThatAlwaysTeleportsMovesThePartyOncePerCall) {
  event1_.onUpdate = [this] { scene_->RequestTeleport(1, 3, 3, 0, &event1_); };
  scene_->RequestTeleport(1, 3, 3, 0, &event1_);
  scene_->DoTeleport();
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "party moved"), 1);
  EXPECT_TRUE(scene_->Request().pending);  // carried out by the next frame's call
}

TEST_F(FieldFrame, BattleStartSwitchesToTheBattleWithAConditionFromTheTerrain) {
  struct Case {
    int32_t flags;                 // first strike, back attack, surround, pincer
    std::vector<int32_t> numbers;  // the draws, one per test of a set flag
    int32_t condition;
  };
  TLcfGroundItem& terrain = DataBase().terrains.GetOrCreate(1);
  terrain.firstStrikeChance = 15;
  terrain.backAttackChance = 10;
  const Case cases[] = {
      {0b0010, {9}, 2},       // back attack: 9 is below 10
      {0b0011, {15, 9}, 2},   // first strike missed (15 is not below 15), then back attack
      {0b0001, {14}, 1},      // first strike
      {0b0001, {50}, 0},      // nothing hit: a normal battle
      {0b0000, {}, 0},        // a terrain without special battles draws nothing
  };
  for (const Case& c : cases) {
    terrain.specialBattles = c.flags;
    BattleStart() = TBattleStart{};
    BattleStart().terrainId = 1;
    size_t next = 0;
    ScopedRandomScript script([&](int32_t) { return next < c.numbers.size() ? c.numbers[next++] : 99; });
    world_.system.SceneIndex = 0;
    world_.draw.Board.Brightness = 0;
    scene_->StartBattle();
    EXPECT_EQ(world_.system.SceneIndex, 2);
    EXPECT_TRUE(BattleStart().screenWasHidden);
    EXPECT_EQ(BattleStart().condition, c.condition) << c.flags;
    EXPECT_EQ(next, c.numbers.size()) << c.flags;
  }
  DataBase().terrains.Clear();
  BattleStart() = TBattleStart{};
}

}  // namespace
}  // namespace qav::test
