// The field scene's reach into the party character, events, battle start and screen.
#include "player/scenes/FieldParts.h"

#include "player/data/DataBaseObj.h"
#include "player/state/SaveData.h"
#include "player/core/Random.h"
#include "player/party/BattleState.h"
#include "player/ui/UiRuntime.h"

namespace qav {

// Gives the field scene short calls into the shared game state and the user interface. Nothing is
// cached here: each call looks its objects up again. Where the party character is missing, the
// functions that move or reset it do nothing.
TLcfMessageWindow* FieldMessageWindow() { return Ui().Message.get(); }

TLcfgCharacter* FieldParty() {
  return GameState().map.PartyCharacter();
}

TPartyPlace PartyPlaceNow() {
  const TLcfgCharacter* party = FieldParty();
  return party ? TPartyPlace{party->mapId, party->x, party->y} : TPartyPlace{};
}

void MovePartyTo(int32_t mapId, int32_t x, int32_t y) {
  if (TLcfgCharacter* party = FieldParty()) party->SetPosition(mapId, x, y);
}

void ResetPartyPattern() {
  if (TLcfgCharacter* party = FieldParty()) {
    party->pattern = 1;
    party->animationCounter = 0;
  }
}

bool PartyLeavingVehicle() { return GameState().party.leaving; }

bool PartyBoardingOrLanding() {
  // Wider than PartyLeavingVehicle: boarding and the airship's own movement count too.
  const TLcfgSaveData& g = GameState();
  return g.party.boarding || g.party.leaving || g.airship.RisingOrLanding();
}

void LeaveMapEffects() {
  TLcfgSaveData& g = GameState();
  g.screen.SetFlash(0, 0, 0, 0, 0, 0);
  g.pictures.EraseAll();
  g.screen.StopAnimation();
}

TScreenShake ScreenShake() { return {GameState().screen.ShakeX(), GameState().screen.ShakeY()}; }

void RunParallelCommonEvents() { GameState().commonEvents.RunParallel(); }

void UpdateMapEvents() {
  const TMapEventList* events = GameState().map.EventList();
  if (!events) return;
  // The count is read again on each pass, and empty slots are skipped.
  for (size_t i = 0; i < events->Count(); ++i)
    if (TLcfgCharacter* e = events->At(i)) e->Update();
}

void RunMainInterpreter() { GameState().scripter.RunFrame(); }

void EndOfEventPass() { GameState().events.Purge(); }

void MarkBattleScreenHidden(bool hidden) { GameState().battleStart.screenWasHidden = hidden; }

void ChooseSpecialBattleCondition() {
  TBattleStart& start = GameState().battleStart;
  // A condition that is already set is kept, and a terrain id below 1 means there is no terrain to
  // consult.
  if (start.condition != 0 || start.terrainId < 1) return;
  const TLcfGroundItem* terrain = DataBase().terrains.Find(start.terrainId);
  if (!terrain) return;
  // Each test draws its own number 0..99.
  const int chances[] = {terrain->firstStrikeChance, terrain->backAttackChance, terrain->surroundChance,
                         terrain->pincerChance};
  // Bit order, chance order and condition numbers must stay aligned: bit 0 gives condition 1, bit
  // 3 gives condition 4. The first success wins, so earlier entries take precedence. With only the
  // first two flags set and chances of 30 and 50, condition 1 comes up 30% of the time and
  // condition 2 in half of the remaining 70%, or 35%.
  for (int bit = 0; bit < 4; ++bit)
    if ((terrain->specialBattles & (1 << bit)) != 0 && Random(100) < chances[bit]) {
      start.condition = bit + 1;
      return;
    }
}

}  // namespace qav
