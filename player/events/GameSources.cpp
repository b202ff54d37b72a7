// The running game's values for the variable and branch commands.
#include "player/events/GameSources.h"

#include "player/audio/Sonvale.h"
#include "player/engine/LGD_System.h"
#include "player/events/EventWorld.h"
#include "player/events/ScripterHost.h"
#include "player/party/LGD_Unit.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/party/LGD_Player.h"
#include "player/world/LGD_Character.h"
#include "player/world/WorldLinks.h"
#include "player/world/LGD_Map.h"
#include "player/world/LGD_Party.h"

namespace qav {
namespace {

// Answers the numbers and yes/no tests that script commands ask for, by reading live game objects
// through one TEventWorld pointer, the battle host for enemies and the sound layer for music. Both
// source classes resolve characters through FindTargetCharacter and actors through FindActor, so a
// code or id means the same to either. Nothing is cached: each call looks its object up again. A
// missing world, battle, actor or character yields a neutral answer (0, false, or -1 for a
// facing), so callers get a value in place of an error.
constexpr int32_t kPartyTarget = 10001, kOwnEvent = 10005;

// The party record is a member of the world, so the result is null only when the world is.
TLcfgPartyInfo* Party(const TEventWorld* world) { return world ? &world->partyInfo : nullptr; }

TLcfgPlayerItem* FindActor(const TEventWorld* world, int32_t id) { return world ? world->actors.Find(id) : nullptr; }

}  // namespace

TLcfgCharacter* FindTargetCharacter(const TEventWorld* world, int32_t code, int32_t frameEventId) {
  if (!world) return nullptr;
  if (code == kPartyTarget) return world->map.PartyCharacter();
  // Subtracting the party's code leaves the vehicle number: 10003 gives vehicle 2.
  if (code > kPartyTarget && code < kOwnEvent) return world->map.VehicleCharacter(code - kPartyTarget);
  // A frame without an event of its own carries id 0, which the check below turns into null.
  const int32_t id = code == kOwnEvent ? frameEventId : code;
  const TMapEventList* events = world->map.EventList();
  if (!events || id <= 0) return nullptr;
  // Matches by id, not by list position, and passes over empty entries.
  for (size_t i = 0; i < events->Count(); ++i)
    if (TLcfgCharacter* c = events->At(i); c && c->ID == id) return c;
  return nullptr;
}

int32_t TGameOperandSource::Item(int32_t id, int32_t held) {
  const TLcfgPartyInfo* party = Party(world_);
  if (!party) return 0;
  // Any `held` other than 0 asks for the equipped count.
  return held == 0 ? party->ItemCount(id) : party->EquippedCount(id);
}

int32_t TGameOperandSource::Actor(int32_t id, int32_t field) {
  const TLcfgPlayerItem* a = FindActor(world_, id);
  if (!a) return 0;
  switch (field) {
    case 0: return a->level;
    case 1: return a->experience;
    case 2: return a->hp;
    case 3: return a->sp;
    case 4: return a->MaxHp();
    case 5: return a->MaxSp();
    case 6: return a->Attack();
    case 7: return a->Defense();
    case 8: return a->Spirit();
    case 9: return a->Agility();
    // Fields 10 to 14 become equipment slots 0 to 4, so 12 reads slot 2; anything beyond gives 0.
    default: return field >= 10 && field <= 14 ? a->Equipment(field - 10) : 0;
  }
}

int32_t TGameOperandSource::Character(int32_t target, int32_t field) {
  const TLcfgCharacter* c = FindTargetCharacter(world_, target, frameEventId_);
  if (!c) return 0;
  // Facing as the numeric keypad shows it: up 8, right 6, down 2, left 4.
  constexpr int32_t kPadDirections[] = {8, 6, 2, 4};
  switch (field) {
    case 0: return c->mapId;
    case 1: return c->x;
    case 2: return c->y;
    // The bound keeps the index inside the four-entry table: facing 1 gives 6, facing 4 or more
    // gives 0.
    case 3: return c->facing < 4 ? kPadDirections[c->facing] : 0;
    case 4: return c->ScreenX();
    case 5: return c->ScreenY();
    default: return 0;
  }
}

int32_t TGameOperandSource::GameData(int32_t which) {
  const TLcfgPartyInfo* party = Party(world_);
  const TLcfgSystem* system = world_ ? &world_->system : nullptr;
  switch (which) {
    case 0: return party ? party->gold : 0;
    case 1: return party ? party->TimerSeconds(0) : 0;
    case 2: return party ? party->MemberCount() : 0;
    case 3: return system ? system->saveCount : 0;
    case 4: return party ? party->battles : 0;
    case 5: return party ? party->victories : 0;
    case 6: return party ? party->defeats : 0;
    case 7: return party ? party->escapes : 0;
    // Comes from the sound layer, so it is answered even without a world.
    case 8: return SonvaleGetMusicPosition();
    case 9: return party ? party->TimerSeconds(1) : 0;
    default: return 0;
  }
}

int32_t TGameOperandSource::Enemy(int32_t index, int32_t field) {
  // Without a battle host there is no enemy to read and every field gives 0.
  const TLcfgUnitItem* e = battle_ ? battle_->Enemy(index) : nullptr;
  if (!e) return 0;
  switch (field) {
    case 0: return e->hp;
    case 1: return e->sp;
    case 2: return e->MaxHp();
    case 3: return e->MaxSp();
    case 4: return e->Attack();
    case 5: return e->Defense();
    case 6: return e->Spirit();
    case 7: return e->Agility();
    default: return 0;
  }
}

int32_t TGameConditionSource::TimerSeconds(int32_t timer) {
  const TLcfgPartyInfo* party = Party(world_);
  return party ? party->TimerSeconds(timer) : 0;
}

int32_t TGameConditionSource::Gold() {
  const TLcfgPartyInfo* party = Party(world_);
  return party ? party->gold : 0;
}

bool TGameConditionSource::ItemHeld(int32_t id) {
  const TLcfgPartyInfo* party = Party(world_);
  return party && party->ItemCount(id) > 0;
}

// `which` decides how `value` is read: a minimum for level and HP, an id for skill, equipment and
// state. Only the name test uses `text`, and it needs an exact match. An actor that cannot be
// found fails every test.
bool TGameConditionSource::ActorTest(int32_t actor, int32_t which, int32_t value, std::string_view text) {
  const TLcfgPlayerItem* a = FindActor(world_, actor);
  if (!a) return false;
  switch (which) {
    case 0: return Party(world_) && Party(world_)->HasMember(actor);
    case 1: return a->GetName() == text;
    case 2: return a->level >= value;
    case 3: return a->hp >= value;
    case 4: return a->KnowsSkill(value);
    case 5: return a->IsEquipped(value);
    case 6: return a->HasState(value);
    default: return false;
  }
}

int32_t TGameConditionSource::CharacterFacing(int32_t target) {
  const TLcfgCharacter* c = FindTargetCharacter(world_, target, frameEventId_);
  // The raw facing, not the keypad digit that Character returns. -1 stands apart from 0, which is
  // a real direction (up).
  return c ? c->facing : -1;
}

bool TGameConditionSource::RidesVehicle(int32_t vehicle) {
  if (!world_) return false;
  const TLcfgParty& party = world_->party;
  // `vehicle` counts from 0, so 0 is compared with kVehicleBoat itself. The type alone is not
  // enough: the party must also be aboard.
  return party.aboard && party.vehicleType == vehicle + kVehicleBoat;
}

bool TGameConditionSource::MusicLooped() { return SonvaleHasMusicLooped(); }

}  // namespace qav
