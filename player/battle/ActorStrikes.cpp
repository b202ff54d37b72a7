// An actor's attack as a series of strikes: the hand and its weapon's battler data, the
// extra strikes, a double attack, the repeat count an event designated, the second hand,
// ranged weapons that shoot every enemy in turn; skills used more than once; and the
// flight of a projectile.
#include <algorithm>
#include <cmath>

#include "player/battle/BattleRules.h"
#include "player/data/DataBaseObj.h"
#include "player/graphics/NimbraSine.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/party/LGD_Player.h"

namespace qav {
namespace {

bool IsWeapon(const TLcfItemItem* item) { return item && item->IsWeapon(); }

}  // namespace

int RepeatCount(const TLcfgPlayerItem& actor) {
  if (actor.chosenCommand != actor.designatedCommand) return 1;
  const TLcfBattleCMDItem* command = DataBase().battle.commands.Find(actor.designatedCommand);
  if (!command || command->type < 0 || command->type > 2) return 1;
  // A count below 1 still strikes once: the action has to end.
  return std::max(1, actor.repeatCount);
}

int ActorAttackAnimation(const TLcfgPlayerItem& actor, int hand) {
  const TLcfItemItem* first = actor.EquippedItem(0);
  const TLcfItemItem* second = actor.EquippedItem(1);
  if (hand == 1 && actor.twoWeapons && first && IsWeapon(second)) return second->battleAnimation;
  if (IsWeapon(first)) return first->battleAnimation;
  if (actor.twoWeapons && !first && IsWeapon(second)) return second->battleAnimation;
  return actor.DbActor().unarmedAnimation;
}

void ProjectilePoint(int x0, int y0, int x1, int y1, int step, int flight, bool returning, int& x, int& y) {
  flight = std::max(flight, 1);
  step = std::clamp(step, 0, flight);
  if (!returning) {
    x = static_cast<int>(x0 + int64_t{x1 - x0} * step / flight);
    y = static_cast<int>(y0 + int64_t{y1 - y0} * step / flight);
    return;
  }
  const int mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
  const double r = std::hypot(double(x1 - x0), double(y1 - y0)) / 2;
  const auto angle = static_cast<size_t>(std::clamp(step * 255 / flight, 0, 255));
  const auto c = static_cast<int>(std::trunc(static_cast<double>(Cosine256[angle]) * r));
  const auto s = static_cast<int>(std::trunc(static_cast<double>(Sine256[angle]) * r * 0.5));
  x = x1 < x0 ? mx + c : mx - c;
  y = my - s;
}

TStrike TBattleRules::SelectHand(TLcfgPlayerItem& actor, int hand) {
  TStrike strike;
  strike.hand = hand;
  attackingHand = hand;
  const TLcfItemItem* item = actor.EquippedItem(hand);
  if (!IsWeapon(item)) return strike;
  TLcfgUnitActItem& a = actor.action;
  if (a.targetKind == kTargetEnemy || a.targetKind == kTargetTroop)
    a.targetKind = item->attackAll ? kTargetTroop : kTargetEnemy;
  if (const TLcfCBADataItem* data = ActorBattlerData(item->battlerData, actor.ID)) {
    strike.ranged = data->ranged;
    if (data->projectileSpeed >= 0 && data->projectileSpeed <= 2) strike.flight = 40 * (data->projectileSpeed + 1);
    strike.strikes = std::max(0, data->extraStrikes);
  }
  strike.path = item->projectilePath;
  strike.targetMode = item->projectileTarget >= 0 && item->projectileTarget <= 3 ? item->projectileTarget : 0;
  if (strike.ranged && (strike.targetMode == 1 || strike.targetMode == 2) && !item->attackAll) strike.targetMode = 0;
  return strike;
}

bool TBattleRules::SecondHandFollows(const TLcfgPlayerItem& actor) {
  const TLcfItemItem* second = actor.EquippedItem(1);
  return actor.twoWeapons && actor.Equipment(0) != 0 && second && second->battleAnimation > 0;
}

bool TBattleRules::ActionOver(const TLcfgUnitItem& b) const {
  // An aim at a whole side ends as well: striking a side with nobody left does nothing.
  const int kind = b.action.targetKind;
  if (kind != kTargetAlly && kind != kTargetEnemy && kind != kTargetParty && kind != kTargetTroop) return false;
  for (int i = 0; i < SideCount(kind); ++i)
    if (const TLcfgUnitItem* m = SideMember(kind, i); m && m->IsAlive()) return false;
  return true;
}

void TBattleRules::ActorAttack(TLcfgPlayerItem& actor) {
  const int repeat = RepeatCount(actor);
  // Nothing usable in slot 0 but an item in slot 1: the second hand strikes.
  const bool firstHand = IsWeapon(actor.EquippedItem(0)) || actor.Equipment(1) == 0;
  const TStrike strike = SelectHand(actor, firstHand ? 0 : 1);
  if (!StrikeHand(actor, strike, repeat)) return;
  if (strike.hand == 0 && SecondHandFollows(actor)) StrikeHand(actor, SelectHand(actor, 1), repeat);
}

bool TBattleRules::StrikeHand(TLcfgPlayerItem& actor, TStrike strike, int repeat) {
  int64_t limit = int64_t{repeat} * (int64_t{strike.strikes} + 1) * (actor.DoubleAttack() ? 2 : 1);
  // A ranged weapon that shoots every enemy in turn aims its strikes at the slots one
  // after another, passing over the fallen.
  const bool inTurn = strike.ranged && strike.targetMode == 3;
  const int side = actor.action.targetKind == kTargetAlly || actor.action.targetKind == kTargetParty ? kTargetAlly
                                                                                                     : kTargetEnemy;
  const int slots = std::max(1, SideCount(side));
  if (inTurn) limit *= slots;
  for (int64_t h = 0; h < limit; ++h) {
    if (ActionOver(actor)) return false;
    if (inTurn) {
      const auto slot = static_cast<int>(h % slots);
      const TLcfgUnitItem* t = SideMember(side, slot);
      if (!t || !t->IsAlive()) continue;
      actor.action.targetIndex = slot;
    }
    strike.number = static_cast<int>(std::min<int64_t>(h, INT32_MAX));
    context_.Strike(actor, strike);
    ActorAttackHit(actor);
    if (actor.IsIncapacitated()) return false;
    Retarget(actor);
  }
  return true;
}

void TBattleRules::RepeatedSkill(TLcfgUnitItem& b, int repeat) {
  for (int r = 0; r < repeat; ++r) {
    if (r > 0) {
      context_.WaitAnimation();
      if (ActionOver(b) || b.IsIncapacitated()) return;
    }
    SkillAction(b, r == 0, true);
  }
}

}  // namespace qav
