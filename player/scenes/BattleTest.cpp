// The battle test's set-up.
#include "player/scenes/BattleTest.h"

#include "player/data/DataBaseObj.h"
#include "player/engine/RuntimeData.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/party/LGD_Player.h"
#include "player/state/SaveData.h"

namespace qav {

// Prepares the game state for a test battle: the start fields and backdrop first, then the party,
// its items and the opening music and sound. The troop is looked up before anything is changed, so
// an invalid ID is reported up front. Each listed actor the game knows is set to its level,
// equipped and then fully recovered.
void SetUpBattleTest(const TBattleTestSetup& setup) {
  TLcfgSaveData& game = GameState();
  const TLcfDataBase& db = DataBase();
  db.troops.ById(setup.troopId);  // raises the invalid-troop message
  game.system.SceneIndex = static_cast<uint8_t>(TSceneIndex::Battle);
  TBattleStart& start = game.battleStart;
  start = TBattleStart{};
  start.escapeAllowed = true;
  start.troopId = setup.troopId;
  start.formation = setup.formation;
  start.terrainId = setup.terrainId;
  // The terrain's own backdrop is used only when the flag is 0, automatic placement is 1 and the
  // terrain exists.
  const TLcfGroundItem* terrain = db.terrains.Find(setup.terrainId);
  if (setup.backdropFlag != 0 || db.battle.autoPlacement != 1 || setup.terrainId < 1 || !terrain)
    start.backdrop = db.system.battleTestBackground;
  else
    start.backdrop = terrain->backdrop;

  // Members already present are taken out so that they do not mix with the test party.
  TLcfgPartyInfo& party = game.partyInfo;
  while (party.MemberCount() > 0) party.RemoveMember(party.MemberId(0));
  const TLcfTestPlayer& members = db.system.battleTestParty;
  for (size_t i = 0; i < members.Count(); ++i) {
    const TLcfTestPlayerItem& entry = *members.ItemAt(i);
    if (!game.actors.Find(entry.actorId)) continue;
    // A fifth or repeated actor is not added, but its level and equipment are still set below, so
    // the later of two entries for one actor wins.
    if (party.MemberCount() < 4 && !party.HasMember(entry.actorId)) party.AddMember(entry.actorId);
    TLcfgPlayerItem& actor = game.actors.Actor(entry.actorId);
    // The raise counts from level 1, hence the drop first: an entry of level 5 raises by 4.
    actor.LowerLevel(100);
    actor.RaiseLevel(entry.level - 1, false);
    for (int slot = 0; slot < kEquipmentSlots; ++slot) actor.SetEquipmentRaw(slot, 0);
    for (int slot = 0; slot < kEquipmentSlots; ++slot)
      if (int item = entry.Equipment(slot); item > 0 && actor.CanEquip(slot, item)) actor.SetEquipmentRaw(slot, item);
    actor.FullRecovery();
  }
  for (int item = 1; item <= static_cast<int>(db.items.Count()); ++item)
    if (party.ItemUsableNow(item)) party.GainItem(item, 99);
  game.system.StartMusic(game.system.GetMusic(TSystemMusic::Battle), false);
  game.system.StartSound(game.system.GetSound(TSystemSound::BattleStart));
}

}  // namespace qav
