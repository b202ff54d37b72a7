// The actor commands and the appearance commands.
#include "player/events/ActorCommands.h"

#include <algorithm>

#include "player/core/Random.h"
#include "player/data/DataBaseObj.h"
#include "player/engine/LGD_System.h"
#include "player/engine/RuntimeData.h"
#include "player/events/CommandContext.h"
#include "player/events/EventWorld.h"
#include "player/events/LGD_Scripter.h"
#include "player/events/PartyCommands.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/party/LGD_Player.h"
#include "player/world/LGD_Party.h"

namespace qav {

namespace {

// Carries out event lines that change actors, their looks and the vehicles' graphics. For the
// actor changes, CmdActorChange has RunActorCommand called for each selected actor, and that picks
// the work by the line's code, mostly with p2 as 0 for giving and 1 for taking. The name, title
// and graphic handlers instead find one actor by the id in p0. Unknown ids and a missing world
// make a command do nothing.
constexpr int kFieldScene = static_cast<int>(TSceneIndex::Field);
constexpr int kAllSlots = 5;

// Reads a pair of neighbouring parameters, the selector and its operand. Amount(line, 3, world)
// therefore uses p3 and p4, and the command's next own parameter is p5.
int32_t Amount(const TLcfEventScriptLine& line, size_t selector, const TEventWorld& world) {
  return SelectedValue(line.Param(selector), line.Param(selector + 1), world.system);
}

const TLcfItemItem* ItemOf(int id) { return id > 0 ? DataBase().items.Find(id) : nullptr; }

void ChangeEquipment(const TLcfEventScriptLine& line, const TEventWorld& world, TLcfgPlayerItem& actor) {
  if (line.Param(2) == 0) {
    const int32_t item = Amount(line, 3, world);
    const int slot = EquipSlotFor(actor, item);
    // A slot of -1 means the item is unknown or no equipment, and the actor keeps what it wears.
    if (slot >= 0) actor.Equip(slot, item);
    return;
  }
  if (line.Param(2) != 1) return;
  const int32_t slot = line.Param(3);
  if (slot == kAllSlots) {
    for (int s = 0; s < kEquipmentSlots; ++s) actor.Unequip(s);
  } else if (slot >= 0 && slot < kEquipmentSlots) {
    actor.Unequip(slot);
  }
}

// Damage of base p2 less p3 x defense / 400 and p4 x spirit / 800, at least 0, spread by
// the variance p5; p6 stores it in variable p7.
void SimulatedAttack(const TLcfEventScriptLine& line, TEventWorld& world, TLcfgPlayerItem& actor) {
  // Each reduction is divided, and so rounded, on its own, in 64 bits so that the products cannot
  // overflow. With p2 = p3 = p4 = 100, defense 80 and spirit 80, the damage is 100 - 20 - 10 = 70.
  int64_t damage = int64_t{line.Param(2)} - int64_t{line.Param(3)} * actor.Defense() / 400 -
                   int64_t{line.Param(4)} * actor.Spirit() / 800;
  damage = std::max<int64_t>(0, damage);
  const int32_t variance = line.Param(5);
  if (variance > 0) {
    // For damage 70 and variance 4 the spread v is 28, so the result lies from 56 to 84. The lower
    // bound of 1 lets even a damage of 0 become 1; the upper bound keeps v + 1 within 32 bits.
    const int64_t v = std::clamp<int64_t>(damage * variance / 10, 1, INT32_MAX - 1);
    damage += Random(static_cast<int32_t>(v + 1)) - v / 2;
  }
  const auto dealt = static_cast<int>(std::clamp<int64_t>(damage, 0, INT32_MAX));
  // Only the low byte of p6 counts. The variable receives the computed damage, whatever HP the
  // actor has left.
  if ((line.Param(6) & 0xFF) != 0) world.system.SetVariable(line.Param(7), dealt);
  actor.LoseHp(dealt, true);
}

void ChangeState(const TLcfEventScriptLine& line, TLcfgPlayerItem& actor) {
  const int32_t state = line.Param(3);
  if (!DataBase().states.Find(state)) return;
  if (line.Param(2) == 0)
    actor.AddState(state);
  else if (line.Param(2) == 1)
    actor.RemoveState(state);
}

void ChangeSkill(const TLcfEventScriptLine& line, const TEventWorld& world, TLcfgPlayerItem& actor) {
  const int32_t skill = Amount(line, 3, world);
  if (!DataBase().skills.Find(skill)) return;
  if (line.Param(2) == 0)
    actor.LearnSkill(skill);
  else if (line.Param(2) == 1)
    actor.ForgetSkill(skill);
}

void ChangeClass(const TLcfEventScriptLine& line, TLcfgPlayerItem& actor) {
  const int32_t job = line.Param(2);
  // Class 0 is let through without a lookup; any other id must exist in the database.
  if (job != 0 && !DataBase().classes.Find(job)) return;
  actor.ChangeClass(job, line.Param(3) != 0, line.Param(6) != 0, line.Param(5), line.Param(4));
}

TLcfgPlayerItem* ActorOf(const TCommandContext& c) { return c.world ? c.world->actors.Find(c.Param(0)) : nullptr; }

}  // namespace

int EquipSlotFor(const TLcfgPlayerItem& actor, int item) {
  const TLcfItemItem* data = ItemOf(item);
  if (!data) return -1;
  int slot = -1;
  switch (static_cast<TItemType>(data->type)) {
    case TItemType::Weapon: slot = 0; break;
    case TItemType::Shield: slot = 1; break;
    case TItemType::Armour: slot = 2; break;
    case TItemType::Helmet: slot = 3; break;
    case TItemType::Accessory: slot = 4; break;
    default: return -1;
  }
  // The second hand is used only when the first is full and the second empty. With both hands
  // full, a new weapon goes to slot 0 again.
  if (slot == 0 && actor.twoWeapons && actor.Equipment(0) != 0 && actor.Equipment(1) == 0 && !data->IsTwoHanded()) {
    const TLcfItemItem* first = ItemOf(actor.Equipment(0));
    // A two-handed weapon already held keeps the choice at slot 0, while a held id that the
    // database lacks does not.
    if (!first || !first->IsTwoHanded()) slot = 1;
  }
  return slot;
}

// A p2 other than 0 or 1 sets neither flag, so the give-or-take commands then change nothing.
void RunActorCommand(const TLcfEventScriptLine& line, TEventWorld& world, TLcfgPlayerItem& actor) {
  const bool lose = line.Param(2) == 1;
  const bool gain = line.Param(2) == 0;
  switch (line.code) {
    case 10410: {
      const int32_t amount = Amount(line, 3, world);
      if (gain) actor.GainExp(amount, line.Param(5) != 0);
      if (lose) actor.LoseExp(amount);
      break;
    }
    case 10420: {
      const int32_t steps = Amount(line, 3, world);
      if (gain) actor.RaiseLevel(steps, line.Param(5) != 0);
      if (lose) actor.LowerLevel(steps);
      break;
    }
    case 10430: {
      const int32_t parameter = line.Param(3);
      if (parameter < 0 || parameter > 5) break;
      const int32_t amount = Amount(line, 4, world);
      if (gain) actor.ChangeBonus(parameter, amount);
      // Negating INT32_MIN would overflow, so the largest positive value takes its place.
      if (lose) actor.ChangeBonus(parameter, amount == INT32_MIN ? INT32_MAX : -amount);
      break;
    }
    case 10440: ChangeSkill(line, world, actor); break;
    case 10450: ChangeEquipment(line, world, actor); break;
    case 10460: {
      const int32_t amount = Amount(line, 3, world);
      // An actor without HP gains nothing here; losing HP has no such condition.
      if (gain && actor.hp > 0) actor.GainHp(amount);
      if (lose) actor.LoseHpShown(amount, line.Param(5) != 0);
      break;
    }
    case 10470: {
      const int32_t amount = Amount(line, 3, world);
      if (gain) actor.GainSp(amount);
      if (lose) actor.LoseSp(amount);
      break;
    }
    case 10480: ChangeState(line, actor); break;
    case 10490: actor.FullRecovery(); break;
    case 10500: SimulatedAttack(line, world, actor); break;
    case 1008: ChangeClass(line, actor); break;
    case 1009: actor.ChangeCommand(line.Param(2), line.Param(3) != 0); break;
    default: break;
  }
}

void CmdActorChange(TCommandContext& c) {
  if (!c.world) return;
  TEventWorld& world = *c.world;
  const int runs = ForSelectedActors(c.line, world, [&](TLcfgPlayerItem& actor) { RunActorCommand(c.line, world, actor); });
  // The check waits until every selected actor has been handled, so it sees the outcome of the
  // whole line.
  if (runs > 0 && world.system.SceneIndex == kFieldScene) c.host.Field().CheckGameOver();
}

void CmdChangeActorName(TCommandContext& c) {
  if (TLcfgPlayerItem* actor = ActorOf(c)) actor->SetName(c.line.text);
}

void CmdChangeActorTitle(TCommandContext& c) {
  if (TLcfgPlayerItem* actor = ActorOf(c)) actor->SetTitle(c.line.text);
}

void CmdChangeMapGraphic(TCommandContext& c) {
  TLcfgPlayerItem* actor = ActorOf(c);
  if (!actor) return;
  actor->SetMapGraphic(c.line.text, c.Param(1), c.Param(2) != 0);
  // c.world needs no test of its own, because ActorOf finds no actor without it. The refresh runs
  // whether or not this actor is in the party.
  c.world->party.RefreshSprite();
}

void CmdChangeFace(TCommandContext& c) {
  TLcfgPlayerItem* actor = ActorOf(c);
  if (!actor) return;
  actor->SetFace(c.line.text, c.Param(1));
  const TLcfgPartyInfo& party = c.world->partyInfo;
  // Only faces at party positions holding this actor are reloaded; for an actor outside the party
  // the new face is just stored.
  for (int i = 0; i < party.MemberCount(); ++i)
    if (party.MemberId(i) == actor->ID) party.ReloadFace(i);
}

void CmdChangeVehicleGraphic(TCommandContext& c) {
  const int32_t which = c.Param(0);
  if (!c.world || which < 0 || which > 2) return;
  // The line counts vehicles from 0 to 2 and Vehicle from 1 to 3, hence the shift by one.
  if (TLcfgShip* vehicle = c.world->party.Vehicle(which + 1)) vehicle->SetVehicleSprite(c.line.text, c.Param(1));
}

}  // namespace qav
