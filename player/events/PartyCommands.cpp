// The party commands: gold, items and members.
#include "player/events/PartyCommands.h"

#include <deque>
#include <vector>

#include "player/battle/BattleRules.h"
#include "player/data/DataBaseObj.h"
#include "player/engine/LGD_System.h"
#include "player/engine/RuntimeData.h"
#include "player/events/CommandContext.h"
#include "player/events/EventWorld.h"
#include "player/events/LGD_Scripter.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/party/LGD_Player.h"
#include "player/world/LGD_Party.h"

namespace qav {

namespace {
constexpr int kFieldScene = static_cast<int>(TSceneIndex::Field);
constexpr int kBattleScene = static_cast<int>(TSceneIndex::Battle);

// The running battle's rules, whose ready queue follows the members; null off the battle.
TBattleRules* RunningBattle(const TEventWorld& world) {
  if (world.system.SceneIndex != kBattleScene) return nullptr;
  return dynamic_cast<TBattleRules*>(&BattleState());
}

// The ready queue as actor ids, so that it survives the members moving up.
std::vector<int32_t> ReadyActors(const TBattleRules& battle, const TLcfgPartyInfo& party) {
  std::vector<int32_t> ids;
  for (int index : battle.ready) ids.push_back(party.MemberId(index));
  return ids;
}

// Each remembered actor still in the party keeps its turn at its new position; the
// others lose theirs.
void RebuildReadyQueue(TBattleRules& battle, const TLcfgPartyInfo& party, const std::vector<int32_t>& ids) {
  std::deque<int> ready;
  for (int32_t id : ids)
    for (int i = 0; i < party.MemberCount(); ++i)
      if (id != 0 && party.MemberId(i) == id) ready.push_back(i);
  battle.ready = std::move(ready);
}
}  // namespace

int32_t SelectedValue(int32_t selector, int32_t parameter, const TLcfgSystem& system) {
  switch (selector) {
    case 0: return parameter;
    case 1: return system.GetVariable(parameter);
    default: return 0;
  }
}

void ChangeGold(const TLcfEventScriptLine& line, TEventWorld& world) {
  const int32_t amount = SelectedValue(line.Param(1), line.Param(2), world.system);
  if (line.Param(0) == 0)
    world.partyInfo.GainGold(amount);
  else if (line.Param(0) == 1)
    world.partyInfo.LoseGold(amount);
}

void ChangeItems(const TLcfEventScriptLine& line, TEventWorld& world) {
  const int32_t item = SelectedValue(line.Param(1), line.Param(2), world.system);
  const int32_t count = SelectedValue(line.Param(3), line.Param(4), world.system);
  // An item the database does not hold would be an inventory entry without data.
  if (!DataBase().items.Find(item)) return;
  if (line.Param(0) == 0)
    world.partyInfo.GainItem(item, count);
  else if (line.Param(0) == 1)
    world.partyInfo.LoseItem(item, count);
}

void ChangeMembers(const TLcfEventScriptLine& line, TEventWorld& world) {
  const int32_t actor = SelectedValue(line.Param(1), line.Param(2), world.system);
  TLcfgPartyInfo& party = world.partyInfo;
  TBattleRules* battle = RunningBattle(world);
  const std::vector<int32_t> ready = battle ? ReadyActors(*battle, party) : std::vector<int32_t>{};
  const int before = party.MemberCount();
  if (line.Param(0) == 0)
    party.AddMember(actor);
  else if (line.Param(0) == 1)
    party.RemoveMember(actor);
  if (!battle) return;
  if (party.MemberCount() < before) RebuildReadyQueue(*battle, party, ready);
  battle->Context().MembersChanged(before);
}

int ForSelectedActors(const TLcfEventScriptLine& line, TEventWorld& world,
                      const std::function<void(TLcfgPlayerItem&)>& run) {
  TLcfgPartyInfo& party = world.partyInfo;
  int runs = 0;
  if (line.Param(0) == 0) {
    // The command may change the party (a member leaving is not among these commands,
    // but the count is asked each time all the same).
    for (int i = 0; i < party.MemberCount(); ++i)
      if (TLcfgPlayerItem* member = party.Member(i)) {
        run(*member);
        ++runs;
      }
    return runs;
  }
  int32_t id = 0;
  if (line.Param(0) == 1)
    id = line.Param(1);
  else if (line.Param(0) == 2)
    id = world.system.GetVariable(line.Param(1));
  if (TLcfgPlayerItem* actor = world.actors.Find(id)) {
    run(*actor);
    ++runs;
  }
  return runs;
}

void CmdChangeGold(TCommandContext& c) {
  if (c.world) ChangeGold(c.line, *c.world);
}

void CmdChangeItems(TCommandContext& c) {
  if (c.world) ChangeItems(c.line, *c.world);
  c.host.Field().RefreshEvents();
}

void CmdChangeMembers(TCommandContext& c) {
  if (!c.world) return;
  ChangeMembers(c.line, *c.world);
  c.world->party.RefreshSprite();
  c.host.Field().RefreshEvents();
  if (c.world->system.SceneIndex == kFieldScene) c.host.Field().CheckGameOver();
}

}  // namespace qav
