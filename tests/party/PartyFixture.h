// A small database and a party with its actors, wired to each other, for the party tests.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "player/data/DataBaseObj.h"
#include "player/party/BattleState.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/party/LGD_Player.h"
#include "tests/party/TestPartyLink.h"

namespace qav::test {

// Flat curves: every level gives the same value for each parameter.
inline void FlatCurves(TParamCurves& c, int maxHp, int maxSp, int attack, int defense, int spirit, int agility) {
  const int v[6] = {maxHp, maxSp, attack, defense, spirit, agility};
  for (int k = 0; k < 6; ++k)
    for (int l = 0; l < kCurveLevels; ++l) c[k * kCurveLevels + l] = static_cast<uint16_t>(v[k]);
}

// A battler whose base values are given directly (as an enemy's may be, unclamped).
struct TestBattler : TLcfgUnitItem {
  explicit TestBattler(int id = 1) : TLcfgUnitItem(id) { Clear(); }
  int base = 1000;
  std::string GetName() const override { return "d"; }
  int maxHp = 500;
  int MaxHp() const override { return maxHp; }
  int MaxSp() const override { return 50; }
  int BaseAttack() const override { return base; }
  int BaseDefense() const override { return base; }
  int BaseSpirit() const override { return base; }
  int BaseAgility() const override { return base; }
  int HandAgility() const override { return base; }
  int AttributeRank(int) const override { return 2; }
  int StateRank(int) const override { return 2; }
  double CriticalChance() const override { return 0; }
  int HitRate() const override { return 90; }
  bool SameKind(const TLcfgUnitItem&) const override { return false; }
  bool IsActor() const override { return false; }
  bool IsEnemy() const override { return true; }
  void ChooseAutoAction() override {}
};

// The database has `actors` actors, `states` states, `items` items, 3 skills, 2 attributes
// and classes 1..2; the party and actors know each other and the party link answers from its fields.
class PartyTest : public ::testing::Test {
protected:
  void SetUp() override {
    TLcfDataBase& db = DataBase();
    db.Reset();
    for (int i = 1; i <= 4; ++i) {
      auto& a = db.actors.GetOrCreate(i);
      FlatCurves(a.curves, 100, 50, 20, 20, 20, 10 + i);
    }
    for (int i = 1; i <= 6; ++i) db.states.GetOrCreate(i);
    for (int i = 1; i <= 10; ++i) db.items.GetOrCreate(i);
    for (int i = 1; i <= 3; ++i) db.skills.GetOrCreate(i);
    for (int i = 1; i <= 2; ++i) db.attributes.GetOrCreate(i);
    for (int i = 1; i <= 2; ++i) db.classes.GetOrCreate(i);
    SetBattleState(nullptr);
    actors = std::make_unique<TLcfgPlayer>();
    party = std::make_unique<TLcfgPartyInfo>();
    actors->SetParty(party.get());
    party->actors = actors.get();
    actors->ResetAll();
  }
  void TearDown() override {
    SetBattleState(nullptr);
    DataBase().Reset();
  }
  void InScene(int scene) {
    link.scene = scene;
  }
  TLcfItemItem& Item(int id) { return DataBase().items.ById(id); }
  TLcfStatusItem& State(int id) { return DataBase().states.ById(id); }
  TLcfSkillItem& Skill(int id) { return DataBase().skills.ById(id); }
  TLcfgPlayerItem& Actor(int id) { return actors->Actor(id); }

  std::unique_ptr<TLcfgPlayer> actors;
  std::unique_ptr<TLcfgPartyInfo> party;
  TestPartyLink link;  // installed while the fixture lives
};

}  // namespace qav::test
