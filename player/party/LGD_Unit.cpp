// The battler base: parameters under states, states with priorities, HP and SP changes,
// attribute shifts, popup numbers, flash and shake.
#include "player/party/LGD_Unit.h"

#include <cmath>
#include <numbers>

#include "player/data/DataBaseObj.h"
#include "player/core/Random.h"
#include "player/party/BattleState.h"

namespace qav {

namespace {

// Works out what a battler's held states do to it, and changes its HP, SP, parameters and
// attribute shifts. State IDs count from 1 and sit at ID - 1 in the turn list; an ID past the end
// of that list reads as not held. HP and state 1 move together: a fatal loss adds state 1, and
// removing state 1 lifts HP to at least 1. AddState drops outranked states through RemoveState,
// which first asks the derived class whether equipment keeps them. In battle both also adjust the
// chosen action and the pose.
int StateTotal() { return static_cast<int>(DataBase().states.Count()); }
int AttributeTotal() { return static_cast<int>(DataBase().attributes.Count()); }
const TLcfStatusItem* StateRecord(int s) { return DataBase().states.Find(s); }

// sin(i * pi / 128) of the 256-step table.
double SineStep(int64_t i) { return std::sin(static_cast<double>(((i % 256) + 256) % 256) * std::numbers::pi / 128.0); }

bool Affects(const TLcfStatusItem& st, int parameter) {
  switch (parameter) {
    case 2: return st.affectAttack;
    case 3: return st.affectDefense;
    case 4: return st.affectSpirit;
    case 5: return st.affectAgility;
    default: return false;
  }
}

}  // namespace

// Empties both lists instead of sizing them: missing entries read as no state and shift 0. HP
// stays 0, so the battler does not count as alive until a caller fills it.
void TLcfgUnitItem::Clear() {
  present = true;
  action.Reset();
  hp = sp = 0;
  attackChange = defenseChange = spiritChange = agilityChange = 0;
  attributeShifts.clear();
  stateTurns.clear();
  charged = false;
  gauge = 0;
  facing = 0;
  motionCounter = 0;
  pose = 0;
  currentX = currentY = homeX = homeY = targetX = targetY = 0;
  requestedRow = row = 0;
  popupTimer = popupValue = popupColour = 0;
  popupIsText = false;
  popupText.clear();
  flashRed = flashGreen = flashBlue = 0;
  flashStrength = 0;
  flashFrames = 0;
  shakePower = shakeSpeed = shakeOffset = shakeFrames = 0;
  turnCount = 0;
  actionPhase = 0;
  busy = 0;
  classId = -1;
  returnPose = 0;
  displayStates.fill(0);
}

// ---- parameters ----

int64_t TLcfgUnitItem::StateEffect(int parameter, int64_t v) const {
  // The turn list may be shorter or longer than the database's state list, so the loop stops at
  // the smaller.
  int held = std::min(static_cast<int>(stateTurns.size()), StateTotal());
  // Attack and defense look at all held states at once: several halvings still halve once, and a
  // halving with a doubling cancels out.
  if (parameter == 2 || parameter == 3) {
    bool halve = false, dbl = false;
    for (int s = 1; s <= held; ++s) {
      const TLcfStatusItem* st = stateTurns[s - 1] ? StateRecord(s) : nullptr;
      if (!st || !Affects(*st, parameter)) continue;
      halve |= st->paramEffect == 0;
      dbl |= st->paramEffect == 1;
    }
    if (halve && !dbl) v = std::max<int64_t>(1, v / 2);
    if (dbl && !halve) v *= 2;
    return v;
  }
  // For spirit and agility the lowest state ID that affects the parameter decides alone, even when
  // its effect is neither halving nor doubling.
  for (int s = 1; s <= held; ++s) {
    const TLcfStatusItem* st = stateTurns[s - 1] ? StateRecord(s) : nullptr;
    if (!st || !Affects(*st, parameter)) continue;
    if (st->paramEffect == 0) v = std::max<int64_t>(1, v / 2);
    else if (st->paramEffect == 1) v *= 2;
    break;
  }
  return v;
}

int TLcfgUnitItem::Effective(int parameter, int64_t base) const {
  int64_t change = parameter == 2 ? attackChange : parameter == 3 ? defenseChange : parameter == 4 ? spiritChange
                                                                                                   : agilityChange;
  // The clamp comes before the states, so a doubled value can pass the limit: 9999 becomes 19998.
  return static_cast<int>(StateEffect(parameter, ClampRange(base + change, 1, 9999)));
}

int TLcfgUnitItem::Attack() const { return Effective(2, BaseAttack()); }
int TLcfgUnitItem::Defense() const { return Effective(3, BaseDefense()); }
int TLcfgUnitItem::Spirit() const { return Effective(4, BaseSpirit()); }
int TLcfgUnitItem::Agility() const { return Effective(5, BaseAgility()); }

bool TLcfgUnitItem::HasRestriction(int restriction) const {
  int held = std::min(static_cast<int>(stateTurns.size()), StateTotal());
  for (int s = 1; s <= held; ++s)
    if (stateTurns[s - 1])
      if (const auto* st = StateRecord(s); st && st->restriction == restriction) return true;
  return false;
}

bool TLcfgUnitItem::CanAct() const { return !HasRestriction(1); }

// Narrower than a failed CanAct: the state that forbids acting must also have an autoRecovery of
// 0.
bool TLcfgUnitItem::IsIncapacitated() const {
  int held = std::min(static_cast<int>(stateTurns.size()), StateTotal());
  for (int s = 1; s <= held; ++s)
    if (stateTurns[s - 1])
      if (const auto* st = StateRecord(s); st && st->restriction == 1 && st->autoRecovery == 0) return true;
  return false;
}

// ---- states ----

int TLcfgUnitItem::StateTurns(int state) const {
  if (state < 1 || state > StateTotal() || state > static_cast<int>(stateTurns.size())) return 0;
  return stateTurns[state - 1];
}

void TLcfgUnitItem::SetStateTurns(int state, int turns) {
  if (state < 1 || state > StateTotal()) return;
  // The first write grows the list to the full state count, new entries meaning not held.
  if (static_cast<int>(stateTurns.size()) < StateTotal()) stateTurns.resize(StateTotal(), 0);
  stateTurns[state - 1] = static_cast<uint16_t>(ClampRange(turns, 0, 65535));
}

// Adding a state already held sets its turns back to 1. The steps after the battle check run in
// order, later ones overriding the pose and action set by earlier ones.
void TLcfgUnitItem::AddState(int state) {
  if (state < 1 || state > StateTotal()) return;
  SetStateTurns(state, 1);
  if (state == 1) hp = 0;
  // Held states ranked 10 or more below the highest priority go: with a top of 50, priority 40 is
  // removed and 41 stays. The new state takes part, so it can itself be dropped at once.
  int top = INT32_MIN;
  for (int s = 1; s <= StateTotal(); ++s)
    if (HasState(s))
      if (const auto* st = StateRecord(s)) top = std::max(top, st->priority);
  for (int s = 1; s <= StateTotal(); ++s)
    if (HasState(s))
      if (const auto* st = StateRecord(s); st && static_cast<int64_t>(st->priority) <= int64_t{top} - 10)
        RemoveState(s);
  if (!BattleState().InBattle()) return;
  pose = kPoseBadState;
  // An enemy must choose again under its new restriction; this comes before the CanAct test so
  // that a battler unable to act still ends with no action.
  if ((AttacksEnemiesAtRandom() || AttacksAlliesAtRandom()) && action.kind != kActAuto) {
    charged = false;
    if (IsEnemy()) ChooseAutoAction();
  }
  if (!CanAct()) {
    charged = false;
    action.kind = kActNothing;
  }
  if (action.kind == kActSkill && !CanUseSkill(action.skill)) {
    charged = false;
    action.kind = kActNothing;
  }
  // Last, so that the down pose replaces the bad-state pose. Parameter changes go to 0 and shifts
  // to the stored value 1, which means no shift.
  if (hp == 0) {
    pose = kPoseDown;
    attackChange = defenseChange = spiritChange = agilityChange = 0;
    attributeShifts.assign(attributeShifts.size(), 1);
    charged = false;
    gauge = 0;
  }
}

void TLcfgUnitItem::RemoveState(int state) {
  if (state < 1 || state > StateTotal()) return;
  if (StateKeptByEquipment(state)) return;
  // Read before the turns are cleared, since afterwards the old restriction can no longer be seen.
  // The action is dropped only when no other held state still forces random attacks.
  bool wasRandom = AttacksEnemiesAtRandom() || AttacksAlliesAtRandom();
  SetStateTurns(state, 0);
  if (state == 1) hp = std::max(hp, 1);
  if (!BattleState().InBattle()) return;
  if (wasRandom && !AttacksEnemiesAtRandom() && !AttacksAlliesAtRandom()) action.kind = kActNothing;
  if (IsActor()) RecomputePose();
}

// On equal priority the higher ID wins because of the >= test. States without a database record
// are skipped, so callers may use the record of a nonzero result directly.
int TLcfgUnitItem::TopState() const {
  int best = 0, bestPriority = 0;
  for (int s = 1; s <= StateTotal(); ++s) {
    if (!HasState(s)) continue;
    const auto* st = StateRecord(s);
    if (!st) continue;
    if (best == 0 || st->priority >= bestPriority) best = s, bestPriority = st->priority;
  }
  return best;
}

std::string TLcfgUnitItem::TopStateName() const {
  int s = TopState();
  if (s == 0) return DataBase().vocabulary.Text(126);
  return StateRecord(s)->name;
}

int TLcfgUnitItem::TopStateColor() const {
  int s = TopState();
  return s == 0 ? 0 : StateRecord(s)->color;
}

// Fills the slots from the highest priority down, each pass skipping the states already chosen;
// slots left over stay 0.
void TLcfgUnitItem::SortDisplayStates() {
  displayStates.fill(0);
  std::vector<bool> chosen(StateTotal() + 1, false);
  for (auto& slot : displayStates) {
    int best = 0, bestPriority = 0;
    for (int s = 1; s <= StateTotal(); ++s) {
      if (chosen[s] || !HasState(s)) continue;
      const auto* st = StateRecord(s);
      if (!st) continue;
      if (best == 0 || st->priority >= bestPriority) best = s, bestPriority = st->priority;
    }
    if (best == 0) break;
    chosen[best] = true;
    slot = best;
  }
}

int TLcfgUnitItem::HitRatio() const {
  int r = 100;
  for (int s = 1; s <= StateTotal(); ++s)
    if (HasState(s))
      if (const auto* st = StateRecord(s)) r = std::min(r, st->hitRatio);
  return r;
}

bool TLcfgUnitItem::Evades() const {
  for (int s = 1; s <= StateTotal(); ++s)
    if (HasState(s))
      if (const auto* st = StateRecord(s); st && st->evadePhysical) return true;
  return false;
}

bool TLcfgUnitItem::ReflectsMagic() const {
  for (int s = 1; s <= StateTotal(); ++s)
    if (HasState(s))
      if (const auto* st = StateRecord(s); st && st->reflectMagic) return true;
  return false;
}

bool TLcfgUnitItem::IsCursed() const {
  for (int s = 1; s <= StateTotal(); ++s)
    if (HasState(s))
      if (const auto* st = StateRecord(s); st && st->cursed) return true;
  return false;
}

// ---- HP and SP ----

int TLcfgUnitItem::GainHp(int amount) {
  if (hp == 0) return 0;
  int old = hp;
  int next = static_cast<int>(ClampRange(int64_t{hp} + amount, 1, MaxHp()));
  popupTimer = kPopupDelayed;
  ShowNumber(amount, 9);
  hp = next;
  return next - old;
}

// The popup shows the full amount even when less HP is lost: 50 against 30 HP without mayKill
// leaves 1, shows 50 and returns 29.
int TLcfgUnitItem::LoseHp(int amount, bool mayKill) {
  if (hp == 0) return 0;
  int old = hp;
  int next = static_cast<int>(ClampRange(int64_t{hp} - amount, 0, MaxHp()));
  if (next > 0) {
    hp = next;
    popupTimer = kPopupDelayed;
  } else {
    if (mayKill) {
      hp = 0;
      AddState(1);
    } else {
      hp = 1;
    }
    popupTimer = kPopupAtOnce;
  }
  ShowNumber(amount, 0);
  return old - hp;
}

void TLcfgUnitItem::LoseHpShown(int amount, bool mayKill) {
  if (hp == 0) return;
  int old = hp;
  int next = static_cast<int>(ClampRange(int64_t{hp} - amount, 0, MaxHp()));
  if (next > 0) {
    hp = next;
  } else if (mayKill) {
    hp = 0;
    AddState(1);
  } else {
    hp = 1;
  }
  if (hp < old) {
    popupTimer = kPopupAtOnce;
    // With 30 HP and an amount of 50, this shows 50 when the loss may kill and 29 when it may not.
    ShowNumber(mayKill ? amount : old - hp, 0);
  }
}

// At 1 HP nothing is lost, so no popup appears and the result is 0.
int TLcfgUnitItem::LoseHpNotFatal(int amount) {
  if (hp == 0) return 0;
  int old = hp;
  hp = static_cast<int>(ClampRange(int64_t{hp} - amount, 0, MaxHp()));
  if (hp == 0) hp = 1;
  if (hp < old) {
    popupTimer = kPopupAtOnce;
    ShowNumber(old - hp, 0);
  }
  return old - hp;
}

int TLcfgUnitItem::GainSp(int amount) {
  int old = sp;
  sp = static_cast<int>(ClampRange(int64_t{sp} + amount, 0, MaxSp()));
  return sp - old;
}

int TLcfgUnitItem::LoseSp(int amount) {
  int old = sp;
  sp = static_cast<int>(ClampRange(int64_t{sp} - amount, 0, MaxSp()));
  return old - sp;
}

// Keeps the change between minus half the base and the whole base: a base of 100 allows -50 to
// 100. Returns the part that took effect, 0 at a limit or for an unknown parameter.
int TLcfgUnitItem::ChangeBuff(int parameter, int amount) {
  int32_t* change = parameter == 2 ? &attackChange : parameter == 3 ? &defenseChange : parameter == 4 ? &spiritChange
                    : parameter == 5 ? &agilityChange : nullptr;
  if (!change) return 0;
  int64_t base = parameter == 2 ? BaseAttack() : parameter == 3 ? BaseDefense() : parameter == 4 ? BaseSpirit()
                                                                                                  : BaseAgility();
  // Enemies' bases are not clamped and may be negative: the bounds are ordered first.
  int64_t a = -(base / 2), b = base;
  int old = *change;
  *change = static_cast<int32_t>(ClampRange(int64_t{old} + amount, std::min(a, b), std::max(a, b)));
  return *change - old;
}

int TLcfgUnitItem::AttributeShift(int attribute) const {
  if (attribute < 1 || attribute > AttributeTotal() || attribute > static_cast<int>(attributeShifts.size())) return 0;
  return static_cast<int>(ClampRange(int{attributeShifts[attribute - 1]} - 1, -1, 1));
}

// Moves the shift down one step, at most to -1. The list stores shift + 1, so a shift of 0 goes
// from 1 to 0; new entries start at 1.
bool TLcfgUnitItem::LowerResistance(int attribute) {
  if (attribute < 1 || attribute > AttributeTotal()) return false;
  int shift = AttributeShift(attribute);
  if (AttributeRank(attribute) <= 0 || shift < 0) return false;
  if (static_cast<int>(attributeShifts.size()) < AttributeTotal()) attributeShifts.resize(AttributeTotal(), 1);
  attributeShifts[attribute - 1] = static_cast<uint16_t>(shift - 1 + 1);
  return true;
}

// The mirror step, at most to 1, refused when the rank is already above 3.
bool TLcfgUnitItem::RaiseResistance(int attribute) {
  if (attribute < 1 || attribute > AttributeTotal()) return false;
  int shift = AttributeShift(attribute);
  if (AttributeRank(attribute) > 3 || shift > 0) return false;
  if (static_cast<int>(attributeShifts.size()) < AttributeTotal()) attributeShifts.resize(AttributeTotal(), 1);
  attributeShifts[attribute - 1] = static_cast<uint16_t>(shift + 1 + 1);
  return true;
}

void TLcfgUnitItem::FullRecovery() {
  // Cleared directly and not through RemoveState, which would keep equipment states and touch the
  // action. Equipment states are therefore added again below, and the pose is recomputed by hand.
  std::fill(stateTurns.begin(), stateTurns.end(), 0);
  hp = MaxHp();
  sp = MaxSp();
  ReaddEquipmentStates();
  if (IsActor() && BattleState().InBattle()) RecomputePose();
}

void TLcfgUnitItem::ResetBattleState() {
  action.Reset();
  attackChange = defenseChange = spiritChange = agilityChange = 0;
  for (int s = 1; s <= StateTotal(); ++s) {
    if (!HasState(s)) continue;
    const auto* st = StateRecord(s);
    // Goes through RemoveState, so a state that equipment keeps outlasts the reset even if it
    // would otherwise end here.
    if (!st || st->persistence == 0 || st->autoRecovery > 0) RemoveState(s);
  }
  attributeShifts.assign(attributeShifts.size(), 1);
  charged = false;
  busy = 0;
}

// A classId of -1 means no class was set, and the database actor's class applies; 0 is a set value
// and is returned as it is.
int TLcfgUnitItem::ClassOrDefault() const {
  if (classId != -1) return classId;
  const auto* actor = DataBase().actors.Find(ID);
  return actor ? actor->classId : 0;
}

// ---- presentation ----

int TLcfgUnitItem::HpColor() const {
  if (hp == 0) return 5;
  return hp <= MaxHp() / 4 ? 4 : 0;
}

int TLcfgUnitItem::SpColor() const {
  int m = MaxSp();
  // Without the test for a positive maximum, a battler with no SP at all would show as low.
  return m > 0 && sp <= m / 4 ? 4 : 0;
}

// Does not start the popup: the caller sets popupTimer first, as the party screen is told at the
// end of this call.
void TLcfgUnitItem::ShowNumber(int value, int colour) {
  popupIsText = false;
  popupValue = value;
  popupColour = colour;
  popupText.clear();
  PartyScreen().PopupChanged(*this);
}

void TLcfgUnitItem::ShowText(const std::string& text) {
  popupIsText = true;
  popupText = text;
  popupColour = 0;
  popupTimer = kPopupText;
  PartyScreen().PopupChanged(*this);
}

// An arc of up to 8 pixels: timer 64 gives 8, and both ends of the visible range give 0.
int TLcfgUnitItem::PopupRise() const { return static_cast<int>(std::trunc(SineStep(popupTimer) * 8)); }

void TLcfgUnitItem::Flash(int red, int green, int blue, double strength, int frames) {
  flashRed = red, flashGreen = green, flashBlue = blue;
  flashStrength = strength;
  flashFrames = frames;
}

void TLcfgUnitItem::Shake(int power, int speed, int frames) {
  shakePower = power, shakeSpeed = speed, shakeFrames = frames;
}

void TLcfgUnitItem::UpdateFlashAndShake() {
  if (flashFrames > 0) {
    --flashFrames;
    // Dividing by the frames left before this update makes the fade even and reaches 0 on the last
    // frame: strength 8 over 4 frames goes 6, 4, 2, 0.
    flashStrength -= flashStrength / (flashFrames + 1);
  }
  if (shakeFrames > 0) {
    // The offset follows a sine wave but moves at most this far per update: power 4 and speed 4
    // give a step of 5 towards a swing of up to 9.
    int64_t step = (int64_t{shakePower} * shakeSpeed) / 4 + 1;
    int64_t target = static_cast<int64_t>(
        std::trunc(SineStep((int64_t{shakeSpeed} + 2) * shakeFrames * 4) * (2.0 * shakePower + 1)));
    shakeOffset = static_cast<int32_t>(ClampRange(target, shakeOffset - step, shakeOffset + step));
    --shakeFrames;
  } else {
    shakeOffset = 0;
  }
}

// With every 3 and first 2 the turns 2, 5 and 8 match; every 0 matches the first turn alone.
bool TLcfgUnitItem::TurnMatches(int every, int first) const {
  if (every == 0) return turnCount == first;
  return turnCount >= first && turnCount % every == first % every;
}

void TLcfgUnitItem::SetGauge(int64_t value) { gauge = static_cast<int32_t>(ClampRange(value, 0, kGaugeMax)); }

}  // namespace qav
