// A small database, a party of actors, a troop and the battle rules driven through a
// recording context, for the battle tests.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "player/battle/BattleRules.h"
#include "player/battle/LGD_Monster.h"
#include "player/data/DataBaseObj.h"
#include "player/engine/LGD_System.h"
#include "player/party/BattleState.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/party/LGD_Player.h"
#include "tests/party/TestPartyLink.h"

namespace qav::test {

// Answers the values given in order, then 0; records the range of every draw.
class ScriptedRandom final : public TBattleRandom {
public:
  int32_t Next(int32_t n) override {
    ranges.push_back(n);
    int32_t v = 0;
    if (!values.empty()) v = values.front(), values.pop_front();
    else ++pastScript;
    return n <= 0 ? 0 : std::clamp(v, 0, n - 1);
  }
  std::deque<int32_t> values;
  std::vector<int32_t> ranges;
  int pastScript = 0;
};

// Records what the rules ask of the scene as short lines.
class RecordingContext : public TBattleContext {
public:
  TBattleRandom& Rng() override { return *rng; }
  void ShowBasicActionName(const std::string& text) override { log.push_back("name " + text); }
  void ShowLine(const std::string& text, int, int) override { log.push_back("line " + text); }
  void QueueMessage(const std::string& text) override { messages.push_back(text); }
  void PlaySystemSound(TSystemSound which) override { sounds.push_back(which); }
  void ScreenFlash(int, int, int, int, int) override { log.push_back("flash"); }
  void PlayAnimation(int animation, int kind, int index, bool, bool) override {
    log.push_back("anim " + std::to_string(animation) + " " + std::to_string(kind) + " " + std::to_string(index));
  }
  void PartyEscaped() override { log.push_back("escaped"); }
  void Strike(TLcfgPlayerItem& actor, const TStrike& strike) override {
    strikes.push_back(strike);
    strikeTargets.push_back(actor.action.targetIndex);
  }
  void EnemyPictureSize(const std::string&, int& width, int& height) override {
    width = pictureWidth;
    height = pictureHeight;
  }
  bool Logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
  bool Played(TSystemSound s) const { return std::find(sounds.begin(), sounds.end(), s) != sounds.end(); }

  TBattleRandom* rng = nullptr;
  std::vector<std::string> log;
  std::vector<std::string> messages;
  std::vector<TSystemSound> sounds;
  std::vector<TStrike> strikes;    // every strike of an actor's attack
  std::vector<int> strikeTargets;  // the target index each strike aims at
  int pictureWidth = 0, pictureHeight = 0;  // every enemy picture's size
};

inline void FlatCurves(TParamCurves& c, int maxHp, int maxSp, int attack, int defense, int spirit, int agility) {
  const int v[6] = {maxHp, maxSp, attack, defense, spirit, agility};
  for (int k = 0; k < 6; ++k)
    for (int l = 0; l < kCurveLevels; ++l) c[k * kCurveLevels + l] = static_cast<uint16_t>(v[k]);
}

// Database: actors 1..4 (HP 100, SP 50, attack/defense/spirit 20, agility 20), states 1..6
// (1 knock-out), attributes 1 (physical) and 2 (magical), skills 1..4, items 1..4, enemies 1..3
// (HP 100, SP 0, attack 60, defense 20, agility 20, one plain attack each), troop 1 (enemies 1
// and 2). The party holds actors 1 and 2; the rules run in battle.
class BattleTest : public ::testing::Test {
public:
  void SetUp() override {
    TLcfDataBase& db = DataBase();
    db.Reset();
    for (int i = 1; i <= 4; ++i) {
      auto& a = db.actors.GetOrCreate(i);
      a.name = "A" + std::to_string(i);
      FlatCurves(a.curves, 100, 50, 20, 20, 20, 20);
      a.initialEquipment = {};
    }
    for (int i = 1; i <= 6; ++i) db.states.GetOrCreate(i).name = "S" + std::to_string(i);
    db.attributes.GetOrCreate(1).kind = 0;
    db.attributes.GetOrCreate(2).kind = 1;
    for (int i = 1; i <= 4; ++i) {
      auto& s = db.skills.GetOrCreate(i);
      s.name = "K" + std::to_string(i);
      s.variance = 0;
    }
    for (int i = 1; i <= 4; ++i) db.items.GetOrCreate(i).name = "I" + std::to_string(i);
    for (int i = 1; i <= 3; ++i) {
      auto& e = db.enemies.GetOrCreate(i);
      e.name = "E" + std::to_string(i);
      e.maxHP = 100, e.maxSP = 0, e.attack = 60, e.defense = 20, e.spirit = 20, e.agility = 20;
      e.actions.Clear();
      e.actions.Append();  // a plain attack, rating 50
    }
    Troop(1, {1, 2});
    db.vocabulary.texts[vocab::kMiss] = "Miss";
    db.vocabulary.texts[vocab::kVictory] = "Won";
    db.vocabulary.texts[vocab::kExperienceGained] = "exp";
    db.vocabulary.texts[vocab::kGoldFound1] = "Found";
    db.vocabulary.texts[vocab::kGoldFound2] = "!";
    db.vocabulary.texts[vocab::kCurrency] = "G";
    db.vocabulary.texts[vocab::kItemFound] = " found";
    db.vocabulary.texts[vocab::kEscapeFailed] = "No escape";
    partyLink.scene = kSceneBattle;
    actors = std::make_unique<TLcfgPlayer>();
    party = std::make_unique<TLcfgPartyInfo>();
    actors->SetParty(party.get());
    party->actors = actors.get();
    actors->ResetAll();
    party->members = {1, 2};
    context.rng = &script;
    system = std::make_unique<TLcfgSystem>();
    troop = std::make_unique<TLcfgMonster>(*party, *system, context);
    rules = std::make_unique<TBattleRules>(*party, *troop, *system, context);
    SetBattleState(rules.get());
  }
  void TearDown() override {
    SetBattleState(nullptr);
    DataBase().Reset();
  }

  static void Troop(int id, std::vector<int> enemies) {
    auto& t = DataBase().troops.GetOrCreate(id);
    t.members.Clear();
    int x = 60;
    for (int e : enemies) {
      auto& m = t.members.Append();
      m.enemyId = e, m.x = x, m.y = 100;
      x += 60;
    }
  }
  // Starts a battle with troop 1 (or `troopId`) under `condition`; the start's draws are forgotten.
  void Start(int troopId = 1, int condition = 0) {
    TTroopSetup setup;
    setup.troopId = troopId;
    setup.condition = condition;
    rules->Start(setup, true);
    script.values.clear();
    script.ranges.clear();
  }
  void Draws(std::initializer_list<int32_t> values) { script.values = values; }

  TLcfgPlayerItem& Actor(int index) { return *party->Member(index); }
  TLcfgMonsterItem& Foe(int index) { return troop->ByIndex(index); }
  TLcfMonsterItem& EnemyRecord(int id) { return DataBase().enemies.ById(id); }
  TLcfStatusItem& State(int id) { return DataBase().states.ById(id); }
  TLcfSkillItem& Skill(int id) { return DataBase().skills.ById(id); }
  TLcfItemItem& Item(int id) { return DataBase().items.ById(id); }

  TestPartyLink partyLink;  // installed while the fixture lives
  ScriptedRandom script;
  RecordingContext context;
  std::unique_ptr<TLcfgPlayer> actors;
  std::unique_ptr<TLcfgPartyInfo> party;
  std::unique_ptr<TLcfgSystem> system;
  std::unique_ptr<TLcfgMonster> troop;
  std::unique_ptr<TBattleRules> rules;
};

}  // namespace qav::test
