// Simulated turns of a 4-against-8 battle without a scene: enemies choose among several
// actions (attacks, a skill, defence), actors attack, every action is carried out with its
// rolls. Goal: 10,000 turns under 50 ms on one core. A second run adds the gauges' frames
// that lead up to the turns, for reference.
#include <benchmark/benchmark.h>

#include <memory>

#include "player/battle/BattleHeadless.h"
#include "player/battle/BattleRules.h"
#include "player/data/DataBaseObj.h"
#include "player/engine/LGD_System.h"
#include "player/party/BattleState.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/party/LGD_Player.h"

namespace {

using namespace qav;

// Times battle turns on a made-up database with four actors and one troop of eight enemies. Battle
// fills that database, connects party, troop and rules, and registers itself in the global links
// until it is destroyed. One benchmark queues each turn directly; the other runs whole frames
// until enough turns have passed. Both heal the party as they go and carry the same battle through
// all iterations.
void BuildDataBase() {
  TLcfDataBase& db = DataBase();
  db.Reset();
  for (int i = 1; i <= 4; ++i) {
    auto& a = db.actors.GetOrCreate(i);
    // Each of the six values fills its own run of kCurveLevels entries, so the numbers are the
    // same at every level. Actor 2 has 22 as the last value throughout.
    for (int l = 0; l < kCurveLevels; ++l) {
      const int v[6] = {9999, 500, 40, 900, 30, 20 + i};
      for (int k = 0; k < 6; ++k) a.curves[k * kCurveLevels + l] = static_cast<uint16_t>(v[k]);
    }
    a.initialEquipment = {};
  }
  for (int i = 1; i <= 10; ++i) {
    auto& s = db.states.GetOrCreate(i);
    s.priority = 10 * i;
    s.holdTurns = 3;
    s.autoRecovery = 30;
  }
  for (int i = 1; i <= 4; ++i) db.attributes.GetOrCreate(i).kind = i % 2;
  auto& fire = db.skills.GetOrCreate(1);
  fire.scope = 1, fire.power = 5, fire.affectHP = true, fire.spCost = 1, fire.variance = 4;
  fire.attributeCount = 2, fire.attributes = {0, 1};
  for (int i = 1; i <= 8; ++i) {
    auto& e = db.enemies.GetOrCreate(i);
    // Heal refills only the party, so this HP has to last the enemies for the whole run.
    e.maxHP = 30000000, e.maxSP = 1000000, e.attack = 200, e.defense = 30, e.agility = 15 + i;
    e.actions.Clear();
    auto& attack = e.actions.Append();
    attack.rating = 9;
    auto& twice = e.actions.Append();
    twice.basic = kBasicDoubleAttack, twice.rating = 5;
    auto& spell = e.actions.Append();
    spell.kind = kActSkill, spell.skillId = 1, spell.rating = 8;
    auto& guard = e.actions.Append();
    guard.basic = kBasicDefend, guard.rating = 3, guard.condition = 4, guard.conditionA = 0, guard.conditionB = 100;
  }
  auto& troop = db.troops.GetOrCreate(1);
  troop.members.Clear();
  for (int i = 1; i <= 8; ++i) {
    auto& m = troop.members.Append();
    m.enemyId = i, m.x = 20 * i, m.y = 100;
  }
}

// The scene the party's rules see: the battle.
struct InBattle : TPartyLink {
  int SceneIndex() override { return kSceneBattle; }
};

// The battle and its owners; the party heals whenever it runs low, so the battle never ends.
struct Battle {
  Battle() {
    BuildDataBase();
    SetPartyLink(&link);
    actors.SetParty(&party);
    party.actors = &actors;
    actors.ResetAll();
    party.members = {1, 2, 3, 4};
    // Context::Rng dereferences this pointer, which is null until here, so it is set before the
    // battle starts.
    context.rng = &rng;
    SetBattleState(&rules);
    TTroopSetup setup;
    setup.troopId = 1;
    rules.Start(setup, true);
  }
  // The globals point into this object and must be cleared before its members go.
  ~Battle() {
    SetBattleState(nullptr);
    SetPartyLink(nullptr);
  }
  // A member at 2999 HP is fully recovered, one at 3000 is left alone.
  void Heal() {
    for (int i = 0; i < 4; ++i)
      if (party.Member(i)->hp < 3000) party.Member(i)->FullRecovery();
  }

  struct Context : TBattleContext {
    TBattleRandom& Rng() override { return *rng; }
    TBattleRandom* rng = nullptr;
  } context;
  // The fixed seed starts every run with the same sequence of rolls.
  TSeededRandom rng{12345};
  InBattle link;
  TLcfgPlayer actors;
  TLcfgPartyInfo party;
  TLcfgSystem system;
  TLcfgMonster troop{party, system, context};
  TBattleRules rules{party, troop, system, context};
};

void BM_TenThousandTurns(benchmark::State& state) {
  Battle b;
  for (auto _ : state) {
    for (int turn = 0; turn < 10000; ++turn) {
      // A round is twelve turns: 0 to 3 are the actors, 4 to 11 the enemies 0 to 7. In 10,000
      // turns that makes 833 rounds and four more actor turns.
      int k = turn % 12;
      if (k < 4) {
        TLcfgPlayerItem& a = *b.party.Member(k);
        AttackFirstEnemy(b.rules, a);
        b.rules.QueueActorTurn(a);
      } else {
        b.rules.QueueEnemyTurn(b.troop.ByIndex(static_cast<size_t>(k - 4)));
      }
      b.rules.ServeActionList();
      // Emptied so that the next turn is served from a list holding only itself.
      b.rules.actionList.clear();
      b.Heal();
    }
  }
  benchmark::DoNotOptimize(b.rng.draws);
}
BENCHMARK(BM_TenThousandTurns)->Unit(benchmark::kMillisecond);

void BM_TenThousandTurnsWithGauges(benchmark::State& state) {
  Battle b;
  for (auto _ : state) {
    // The turn count runs on between iterations, so each one measures from its own start.
    int start = b.party.turns;
    while (b.party.turns - start < 10000) {
      HeadlessFrame(b.rules, [&b](TLcfgPlayerItem& a) { AttackFirstEnemy(b.rules, a); });
      b.Heal();
    }
  }
}
BENCHMARK(BM_TenThousandTurnsWithGauges)->Unit(benchmark::kMillisecond);

}  // namespace
