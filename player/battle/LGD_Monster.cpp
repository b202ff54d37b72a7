// One enemy of the battle: its record's parameters, its fades and its choice of action.
#include "player/battle/LGD_Monster.h"

#include <cassert>
#include <cmath>
#include <numbers>
#include <vector>

#include "player/battle/BattleContext.h"
#include "player/data/DataBaseObj.h"
#include "player/engine/LGD_System.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/party/LGD_Player.h"

namespace qav {

namespace {

// Both bounds belong to the range; with lo above hi nothing matches.
bool Within(int64_t v, int64_t lo, int64_t hi) { return v >= lo && v <= hi; }

}  // namespace

// Leaves troop_ alone, so an enemy stays tied to its troop when SetKind clears it. The constructor
// gets here while troop_ is still null.
void TLcfgMonsterItem::Clear() {
  TLcfgUnitItem::Clear();
  kind = 0;
  hp = sp = 0;
  pictureFile.clear();
  pictureHue = 0;
  pictureWidth = pictureHeight = 0;
  classId = 0;
  gauge = 0;
  flashRed = flashGreen = flashBlue = 100;
  flashStrength = 0;
  hitBlink = vanish = burst = 0;
  // A random start keeps floating enemies from bobbing in step. Without a troop there is no
  // generator to ask, so the counter starts at 0.
  motionCounter = troop_ ? troop_->Context().Rng().Next(64) : 0;
}

// Looked up on every call, so a change of `kind` changes all parameters at once.
const TLcfMonsterItem& TLcfgMonsterItem::Record() const { return DataBase().enemies.ById(kind); }

double TLcfgMonsterItem::CriticalChance() const {
  const TLcfMonsterItem& r = Record();
  // The record holds a "one in N" value: 30 gives about 3.3 percent. The test for 0 also guards
  // the division.
  if (!r.criticalHits || r.criticalChance == 0) return 0;
  return 100.0 / r.criticalChance;
}

void TLcfgMonsterItem::LoadPicture() {
  const TLcfMonsterItem& r = Record();
  pictureFile = r.fileName;
  pictureHue = r.hue;
  // The size comes through the troop's context; without a troop it stays as it was.
  if (troop_) troop_->Context().EnemyPictureSize(pictureFile, pictureWidth, pictureHeight);
}

void TLcfgMonsterItem::SetKind(int32_t id) {
  Clear();
  DataBase().enemies.ById(id);  // raises the catalog's message for a missing enemy
  // Has to come before the next two lines, since MaxHp and MaxSp read the record of the current
  // kind.
  kind = id;
  hp = MaxHp();
  sp = MaxSp();
  LoadPicture();
}

void TLcfgMonsterItem::Transform(int32_t id) {
  // Looked up before anything changes, so a missing enemy leaves the present one intact.
  DataBase().enemies.ById(id);
  kind = id;
  // With 80 HP, a new maximum of 50 cuts it to 50, while a new maximum of 200 leaves it at 80.
  hp = std::min(hp, MaxHp());
  sp = std::max(sp, MaxSp());
  LoadPicture();
  Flash(31, 31, 31, 31, 20);
}

int TLcfgMonsterItem::HpPercent() const {
  int m = MaxHp();
  // Rounded down, so a living enemy with 1 of 300 HP counts as 0 percent in the action conditions.
  return m == 0 ? 0 : static_cast<int>(int64_t{hp} * 100 / m);
}

int TLcfgMonsterItem::SpPercent() const {
  int m = MaxSp();
  return m == 0 ? 0 : static_cast<int>(int64_t{sp} * 100 / m);
}

int TLcfgMonsterItem::Opacity() const {
  // Both fades run down with their counters: vanish from 36 * 7 = 252, burst from 20 * 12 = 240,
  // with vanish taking precedence. A transparent record scales the result, so 255 becomes 160.
  int o = vanish > 0 ? vanish * 7 : burst > 0 ? burst * 12 : 255;
  o = std::min(o, 255);
  return Record().transparent ? o * 160 / 255 : o;
}

int TLcfgMonsterItem::FloatOffset() const {
  if (!Record().floating) return 0;
  // One swing takes 256 frames and reaches 4 pixels either way: counter 64 gives 4, counter 32
  // gives 2.83, cut to 2. The double remainder keeps the phase positive for a negative counter.
  double s = std::sin(static_cast<double>(((motionCounter % 256) + 256) % 256) * std::numbers::pi / 128.0);
  return static_cast<int>(std::trunc(s * 4));
}

void TLcfgMonsterItem::Update() {
  UpdateFlashAndShake();
  if (hitBlink > 0) --hitBlink;
  if (vanish > 0) --vanish;
  if (burst > 0) --burst;
  UpdatePopup();
  // Starts again at 0 instead of overflowing.
  motionCounter = motionCounter == INT32_MAX ? 0 : motionCounter + 1;
}

// ---- the choice of action ----

int TLcfgMonsterItem::RandomLivingMember() const {
  const TLcfgPartyInfo& party = troop_->Party();
  bool anyAlive = false;
  for (int i = 0; i < party.MemberCount(); ++i)
    if (const auto* m = party.Member(i); m && m->IsAlive()) anyAlive = true;
  // Nobody alive (a state added during an automatic action): no target.
  if (!anyAlive) return -1;
  // Draws over all places and repeats until a living member comes up, which gives the living equal
  // chances. It ends only because the check above found one.
  for (;;) {
    int i = troop_->Context().Rng().Next(party.MemberCount());
    if (const auto* m = party.Member(i); m && m->IsAlive()) return i;
  }
}

// Ranges include both ends, and the troop count of case 3 includes this enemy itself. An unknown
// condition never holds, which rules the action out.
bool TLcfgMonsterItem::ConditionHolds(const TLcfMonsterActItem& act) const {
  const TLcfgPartyInfo& party = troop_->Party();
  int a = act.conditionA, b = act.conditionB;
  switch (act.condition) {
    case 0: return true;
    case 1: return troop_->System().GetSwitch(act.conditionSwitch);
    case 2: return party.TurnsMatch(a, b);
    case 3: return Within(troop_->AliveCount(), a, b);
    case 4: return Within(HpPercent(), a, b);
    case 5: return Within(SpPercent(), a, b);
    case 6: return Within(party.AverageLevel(), a, b);
    case 7: return Within(party.Exhaustion(), a, b);
    default: return false;
  }
}

// Sets only what the chosen action needs and relies on the Reset at the start of ChooseAutoAction
// for the rest.
void TLcfgMonsterItem::FillAction(const TLcfMonsterActItem& act) {
  TBattleRandom& rng = troop_->Context().Rng();
  // Turns the -1 for "nobody alive" into kTargetNone with index 0, so the stored index is never
  // negative.
  auto oneMember = [&] {
    int i = RandomLivingMember();
    action.targetKind = i < 0 ? kTargetNone : kTargetAlly;
    action.targetIndex = std::max(i, 0);
  };
  action.kind = act.kind;
  if (act.kind == kActBasic) {
    action.basic = act.basic;
    if (act.basic == 0 || act.basic == 1) oneMember();
    else if (act.basic == 5) action.targetKind = kTargetParty;
  } else if (act.kind == kActSkill) {
    action.skill = act.skillId;
    const TLcfSkillItem& s = DataBase().skills.ById(act.skillId);
    // Other skills, such as switch skills, get no target; SkillAction handles them without one.
    if (s.IsNormal()) {
      switch (s.scope) {
        case 0: oneMember(); break;
        case 1: action.targetKind = kTargetParty; break;
        case 2: action.targetKind = kTargetEnemy, action.targetIndex = Index(); break;
        case 3: {
          action.targetKind = kTargetEnemy;
          int count = static_cast<int>(troop_->Count());
          // Draws until it meets a troop member the skill would do something for. The limit of 100
          // keeps the loop finite; if it runs out, the index stays as it was.
          for (int tries = 0; tries < 100; ++tries) {
            int i = rng.Next(count);
            if (troop_->ByIndex(i).SkillHasEffect(act.skillId)) {
              action.targetIndex = i;
              break;
            }
          }
          break;
        }
        default: action.targetKind = kTargetTroop; break;
      }
    }
  } else if (act.kind == kActTransform) {
    action.newKind = act.enemyId;
  }
  if (act.switchOn) action.switchOn = act.switchOnId;
  if (act.switchOff) action.switchOff = act.switchOffId;
}

void TLcfgMonsterItem::ChooseAutoAction() {
  // Comes first so that every early return below leaves a fresh action and nothing from the last
  // turn.
  action.Reset();
  if (!troop_ || !CanAct()) return;
  TBattleRandom& rng = troop_->Context().Rng();
  if (AttacksEnemiesAtRandom() || charged) {
    action.kind = kActBasic;
    int i = RandomLivingMember();
    action.targetKind = i < 0 ? kTargetNone : kTargetAlly;
    action.targetIndex = std::max(i, 0);
    return;
  }
  if (AttacksAlliesAtRandom()) {
    action.kind = kActBasic;
    action.targetKind = kTargetEnemy;
    action.targetIndex = rng.Next(static_cast<int>(troop_->Count()));
    return;
  }
  const TLcfMonsterAct& acts = Record().actions;
  std::vector<int64_t> weight(acts.Count(), 0);
  int64_t best = 0;
  for (size_t i = 0; i < acts.Count(); ++i) {
    const TLcfMonsterActItem& act = *acts.ItemAt(i);
    if (!ConditionHolds(act)) continue;
    if (act.kind == kActSkill && !CanUseSkill(act.skillId)) continue;
    // A rating of 0 or less keeps the action out of the draw for good.
    weight[i] = std::max(0, act.rating);
    best = std::max(best, weight[i]);
  }
  if (best == 0) return;
  int64_t sum = 0;
  for (size_t i = 0; i < acts.Count(); ++i) {
    // Only ratings within 10 of the best stay in play: with a best of 50, rating 50 weighs 10, 45
    // weighs 5 and 40 weighs 0.
    if (weight[i] > 0) weight[i] = std::max<int64_t>(0, weight[i] + 10 - best);
    const TLcfMonsterActItem& act = *acts.ItemAt(i);
    if (weight[i] > 0 && act.kind == kActSkill) {
      const TLcfSkillItem& s = DataBase().skills.ById(act.skillId);
      if (s.IsNormal()) {
        // A skill that would change nothing loses its weight, but `best` is not worked out again.
        // A useless skill rated 50 therefore still shuts out actions rated 40 or less, and the
        // enemy may end up doing nothing.
        bool effect = s.scope <= 1;
        if (s.scope == 2) effect = SkillHasEffect(act.skillId);
        if (s.scope >= 3)
          for (size_t k = 0; k < troop_->Count() && !effect; ++k) effect = troop_->ByIndex(k).SkillHasEffect(act.skillId);
        if (!effect) weight[i] = 0;
      }
    }
    sum += weight[i];
  }
  if (sum == 0) return;
  int64_t r = rng.Next(static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX)));
  int64_t total = 0;
  for (size_t i = 0; i < acts.Count(); ++i) {
    // Each action owns a stretch as long as its weight: with weights 10, 0 and 5, draws 0 to 9
    // take the first and 10 to 14 the third. A weight of 0 leaves an empty stretch.
    if (r >= total && r < total + weight[i]) {
      FillAction(*acts.ItemAt(i));
      return;
    }
    total += weight[i];
  }
  assert(false && "LGD_Monster: no action drawn");
}

}  // namespace qav
