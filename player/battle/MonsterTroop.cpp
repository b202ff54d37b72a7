// The troop of the current battle: setup from the troop record (presence, condition,
// placement, facing and gauges), averages and the per-frame update of its enemies.
#include <algorithm>

#include "player/battle/BattleContext.h"
#include "player/battle/LGD_Monster.h"
#include "player/data/DataBaseObj.h"
#include "player/data/LD_BattlePlacement.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/party/LGD_Player.h"

namespace qav {

// Works in passes: all enemies are created first, because the condition and the placement both
// need the number of those present.
int TLcfgMonster::SetUpTroop(const TTroopSetup& setup) {
  const TLcfMonGroupItem& troop = DataBase().troops.ById(setup.troopId);
  Clear();
  troopId = setup.troopId;
  bool anyPresent = false;
  for (size_t i = 0; i < troop.members.Count(); ++i) {
    const TLcfMonGroupMonsterItem& m = *troop.members.ItemAt(i);
    TLcfgMonsterItem& e = GetOrCreate(static_cast<int32_t>(i + 1));
    // Must precede SetKind, which uses the troop for the random motion start and for the picture's
    // size.
    e.troop_ = this;
    e.SetKind(m.enemyId);
    e.present = !m.hidden;
    // The first enemy not marked hidden always appears, so the draw cannot empty the troop; each
    // later one stays with a chance of 9 in 15.
    if (e.present && troop.randomAppearance && anyPresent) e.present = context_.Rng().Next(15) < 9;
    anyPresent |= e.present;
  }
  int presentCount = 0;
  for (size_t i = 0; i < Count(); ++i) presentCount += ByIndex(i).present ? 1 : 0;

  int condition = setup.condition;
  bool automatic = DataBase().battle.autoPlacement != 0;
  // Surround and pincer need automatic placement and at least two battlers on the side that is
  // split up. Otherwise surround falls back to initiative and pincer to back attack.
  if (condition == 3 && (!automatic || party_.MemberCount() < 2)) condition = 1;
  if (condition == 4 && (!automatic || presentCount < 2)) condition = 2;

  int k = 0;
  for (size_t i = 0; i < Count(); ++i) {
    TLcfgMonsterItem& e = ByIndex(i);
    const TLcfMonGroupMonsterItem& m = *troop.members.ItemAt(i);
    // Present enemies are numbered without gaps, while hidden ones are placed as if all were
    // there. With the middle one of three hidden, the orders are 0, 1, 1 and the counts 2, 3, 2.
    int order = e.present ? k : static_cast<int>(i);
    int count = e.present ? presentCount : static_cast<int>(Count());
    int h = e.pictureHeight;
    int x, y;
    if (troop.autoAlign != 0 || condition > 2) {
      x = EnemyX(condition, setup.formation, 0, order, count, setup.terrainId);
      // Half the height is taken off because y is the picture's centre.
      y = EnemyY(condition, setup.formation, order, count, setup.terrainId) - h / 2;
    } else {
      // A back attack mirrors the record's position across the 320 wide screen: 80 becomes 240.
      x = condition == 2 ? 320 - m.x : m.x;
      y = m.y;
    }
    // The picture stays inside the play area; a picture taller than the area is held
    // between the same two bounds taken in order.
    const int lo = std::min(h / 2, 230 - h / 2), hi = std::max(h / 2, 230 - h / 2);
    // A picture 80 high keeps its centre between 40 and 190; one 300 high gets the bounds 80 and
    // 150.
    y = static_cast<int>(ClampRange(y, lo, hi));
    e.currentX = e.homeX = x;
    e.currentY = e.homeY = y;
    e.facing = condition == 4 ? (order + 1) % 2 : (condition >= 1 && condition <= 3 ? 1 : 0);
    // The gauge reflects who was caught out: empty when the party has the advantage, full when the
    // enemies have it. A normal start gives half, or nothing if the party strikes first.
    if (!e.present) e.gauge = 0;
    else if (condition == 1 || condition == 3) e.gauge = 0;
    else if (condition == 2 || condition == 4) e.gauge = kGaugeMax;
    else e.gauge = setup.firstStrike ? 0 : kGaugeMax / 2;
    if (e.present) ++k;
  }
  return condition;
}

// Reads the positions of both sides, so it has to run after both are placed. Only present enemies
// advance k, which keeps the alternation even.
void TLcfgMonster::RecomputeFacing(int condition) {
  int k = 0;
  for (size_t i = 0; i < Count(); ++i) {
    TLcfgMonsterItem& e = ByIndex(i);
    if (!e.present) continue;
    if (condition == 3 || condition == 4) {
      e.facing = (k + 1) % 2;
    } else {
      // `left` means some present member stands at or left of the enemy, `right` at or right of
      // it; an equal x sets both. With no member present, condition 2 gives 0 and the others give
      // 1.
      bool left = false, right = false;
      for (int m = 0; m < party_.MemberCount(); ++m) {
        const TLcfgPlayerItem* a = party_.Member(m);
        if (!a || !a->present) continue;
        left |= e.currentX >= a->currentX;
        right |= e.currentX <= a->currentX;
      }
      e.facing = condition == 2 ? (left ? 1 : 0) : (right ? 0 : 1);
    }
    ++k;
  }
}

// Hidden and fallen enemies count too, both in the sum and in the divisor.
int TLcfgMonster::AverageAgility() const {
  if (Count() == 0) return 0;
  int64_t sum = 0;
  for (size_t i = 0; i < Count(); ++i) sum += ByIndex(i).Agility();
  return static_cast<int>(sum / static_cast<int64_t>(Count()));
}

int TLcfgMonster::AliveCount() const {
  int n = 0;
  for (size_t i = 0; i < Count(); ++i) n += ByIndex(i).IsAlive() ? 1 : 0;
  return n;
}

void TLcfgMonster::ResetTurnCounts() {
  for (size_t i = 0; i < Count(); ++i) ByIndex(i).turnCount = 0;
}

void TLcfgMonster::UpdateTroop() {
  for (size_t i = 0; i < Count(); ++i) ByIndex(i).Update();
}

}  // namespace qav
