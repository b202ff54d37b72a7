// Start battle, open shop, inn and name input, with their outcome branches.
#include "player/events/PartyCommands.h"

#include <algorithm>
#include <string>

#include "player/data/DataBaseObj.h"
#include "player/engine/LGD_System.h"
#include "player/engine/RuntimeData.h"
#include "player/events/CommandContext.h"
#include "player/events/EventWorld.h"
#include "player/events/LGD_Scripter.h"
#include "player/party/BattleState.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/party/SceneStarts.h"
#include "player/ui/MessageWindow.h"
#include "player/world/LGD_Map.h"
#include "player/world/LGD_Party.h"

namespace qav {

namespace {

constexpr uint8_t kEntered = 255;
constexpr int kBackdropFile = 1, kBackdropOfTerrain = 2;

// Where the battle's outcome goes: the byte of the line's indent, written only while the
// frame is still on its stack.
std::function<void(int)> OutcomeWriter(const TBranchHandle& handle) {
  return [handle](int result) { handle.Set(static_cast<uint8_t>(std::clamp(result, 0, 255))); };
}

std::string TerrainBackdrop(int32_t terrainId) {
  const TLcfGroundItem* terrain = DataBase().terrains.Find(terrainId);
  return terrain ? terrain->backdrop : std::string();
}

// The backdrop, terrain and formation of an event battle. An unknown background kind is
// kind 0; the formation is set for every kind (kinds 0 and 2 take the encounter's 0), so
// that nothing is left from an earlier battle.
void ChooseBackground(const TLcfEventScriptLine& line, const TEventWorld& world, TBattleStart& battle) {
  const size_t n = line.ParamCount();
  const int32_t formation = n > 7 ? line.Param(7) : 1;
  const int32_t terrain = n > 8 ? line.Param(8) : 1;
  switch (line.Param(2)) {
    case kBackdropFile:
      battle.backdrop = line.text;
      battle.formation = formation;
      battle.terrainId = 0;
      return;
    case kBackdropOfTerrain:
      battle.backdrop = TerrainBackdrop(terrain);
      battle.terrainId = terrain;
      battle.formation = 0;
      return;
    default:
      battle.formation = 0;
      if (!world.system.mapBattleBackdrop.empty()) {
        battle.backdrop = world.system.mapBattleBackdrop;
        battle.terrainId = world.system.mapBattleTerrain;
      } else {
        battle.terrainId = world.party.TerrainId();
        battle.backdrop = TerrainBackdrop(battle.terrainId);
      }
      return;
  }
}

// The inn's question: the gold window, the greeting with the price, the question line,
// then the two choices (the stay in the "cannot afford" colour when gold is short).
void AskInnQuestion(TLcfMessageWindow& w, TLcfgSystem& system, const TLcfVocabularyInn& texts, int32_t price,
                    int32_t gold) {
  system.faceShown = true;
  w.OpenMessage();
  std::string first = "\\$";
  first += texts.Text(TLcfVocabularyInn::kGreeting);
  first += '\x01';
  first += std::to_string(price);
  first += DataBase().vocabulary.Text(vocab::kCurrency);
  first += texts.Text(TLcfVocabularyInn::kAfterPrice);
  w.AddLine(first);
  if (const std::string& question = texts.Text(TLcfVocabularyInn::kQuestion); !question.empty()) w.AddLine(question);
  std::string stay = gold < price ? "\\C[3]" : "\\C[0]";
  stay += texts.Text(TLcfVocabularyInn::kStay);
  w.AddChoice(stay);
  std::string cancel = "\\C[0]";
  cancel += texts.Text(TLcfVocabularyInn::kCancel);
  w.AddChoice(cancel);
  w.CancelChoice = 2;
}

}  // namespace

void EnterBranchOn(TCommandContext& c, uint8_t outcome) {
  uint8_t& byte = c.frame.BranchByte(c.line.indent);
  if (byte != outcome)
    c.scripter.SkipBranch(c.line.indent);
  else
    byte = kEntered;
}

// p0/p1 the troop (constant or variable), p2 the background kind, p3 the escape mode, p4
// the defeat mode, p5 first strike, p6 the battle condition (from 7 parameters), p7 the
// formation (from 8), p8 the terrain (from 9); s the backdrop of kind 1.
void CmdStartBattle(TCommandContext& c) {
  const TLcfEventScriptLine& line = c.line;
  // Until the battle reports, the outcome is an abort: no branch runs.
  c.frame.BranchByte(line.indent) = kBattleAbort;
  TEventWorld* world = c.world;
  if (!world || !world->party.battleStart) return;
  TBattleStart& battle = *world->party.battleStart;
  battle = TBattleStart{};
  const int32_t condition = line.ParamCount() > 6 ? line.Param(6) : 0;
  battle.condition = condition;
  battle.troopId = SelectedValue(line.Param(0), line.Param(1), world->system);
  ChooseBackground(line, *world, battle);
  battle.escapeAllowed = line.Param(3) > 0;
  battle.defeatContinues = line.Param(4) > 0;
  battle.firstStrike = (line.Param(5) & 0xFF) != 0;
  battle.eventBattle = true;
  const TBranchHandle handle = c.scripter.BranchHandle(line.indent);
  battle.outcome = OutcomeWriter(handle);
  c.scripter.battleOutcome = handle;
  if (world->map.fieldLink)
    world->map.fieldLink->StartBattle();
  else
    world->system.SceneIndex = static_cast<uint8_t>(TSceneIndex::Battle);
  // A terrain's special-battle chances never change an event battle.
  battle.condition = condition;
  c.scripter.endOnEscape = line.Param(3) == 1;
}

// p0 the kind, p1 the message set, p4.. the goods (p2 and p3 are not read).
void CmdOpenShop(TCommandContext& c) {
  TLcfgSystem* system = c.host.System();
  c.frame.BranchByte(c.line.indent) = kShopNothingTraded;
  if (!system) return;
  system->faceShown = true;
  TShopStart& shop = ShopStart();
  shop = TShopStart{};
  shop.kind = c.Param(0);
  shop.messageSet = c.Param(1);
  for (size_t i = 4; i < c.line.ParamCount(); ++i) shop.goods.push_back(c.Param(i));
  shop.result = OutcomeWriter(c.scripter.BranchHandle(c.line.indent));
  if (TLcfMessageWindow* w = c.host.Messages().Window()) w->Discard();
  system->SceneIndex = static_cast<uint8_t>(TSceneIndex::Shop);
}

// p0 the inn message set, p1 the price. The answer is taken in ExecuteOne once the window
// has closed.
void CmdInn(TCommandContext& c) {
  TLcfMessageWindow* w = c.host.Messages().Window();
  TLcfgSystem* system = c.host.System();
  uint8_t& byte = c.frame.BranchByte(c.line.indent);
  if (!w || !system || !c.world) {
    byte = kInnLeft;
    return;
  }
  TLcfgBaseScripter& s = c.scripter;
  const int32_t price = std::max(0, c.Param(1));
  s.innChoice = s.BranchHandle(c.line.indent);
  s.innPending = true;
  s.innPrice = price;
  if (price == 0) {
    // A free stay: no question, the stay runs at once.
    byte = kInnStayed;
    return;
  }
  static const TLcfVocabularyInn kNoTexts{};
  const TLcfVocabularyInn* texts = DataBase().vocabulary.Inn(c.Param(0));
  AskInnQuestion(*w, *system, texts ? *texts : kNoTexts, price, c.world->partyInfo.gold);
  // The window refuses the stay while the gold is short of the price.
  w->PriceCheck = true;
  w->Price = price;
  w->ChoiceResult = OutcomeWriter(s.innChoice);
  s.messageWait = true;
}

// p0 the actor, p1 the starting page, p2 start from the current name.
void CmdNameInput(TCommandContext& c) {
  TLcfgSystem* system = c.host.System();
  if (!system) return;
  NameStart() = TNameStart{c.Param(0), c.Param(1) == 1 ? 1 : 0, c.Param(2) != 0};
  if (TLcfMessageWindow* w = c.host.Messages().Window()) w->Discard();
  system->SceneIndex = static_cast<uint8_t>(TSceneIndex::Name);
}

}  // namespace qav
