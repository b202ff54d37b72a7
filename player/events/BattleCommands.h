// Handlers of the battle commands: enemies, the backdrop, battle animations, battle branches,
// aborting and fleeing, repeated commands.
#pragma once
#include "player/events/FlowCommands.h"
#include "player/events/ScriptCommands.h"

namespace qav {

void CmdMakeBattlersFlee(TCommandContext& c);
void CmdRepeatBattleCommand(TCommandContext& c);
void CmdChangeEnemyHp(TCommandContext& c);
void CmdChangeEnemySp(TCommandContext& c);
void CmdChangeEnemyState(TCommandContext& c);
void CmdShowEnemy(TCommandContext& c);
void CmdChangeBackdrop(TCommandContext& c);
void CmdShowBattleAnimation(TCommandContext& c);
void CmdBattleBranch(TCommandContext& c);
void CmdAbortBattle(TCommandContext& c);

// The rows of the battle commands in the command table (ascending by code).
inline constexpr TScriptCommand kBattleCommands[] = {
    {1006, "make battlers flee", TMessageGate::None, CmdMakeBattlersFlee, kBattleOnly},
    {1007, "repeat an actor's battle command", TMessageGate::None, CmdRepeatBattleCommand, kBattleOnly},
    {13110, "change enemy HP", TMessageGate::None, CmdChangeEnemyHp, kBattleOnly},
    {13120, "change enemy SP", TMessageGate::None, CmdChangeEnemySp, kBattleOnly},
    {13130, "change enemy state", TMessageGate::None, CmdChangeEnemyState, kBattleOnly},
    {13150, "make enemy appear", TMessageGate::None, CmdShowEnemy, kBattleOnly},
    {13210, "change battle background", TMessageGate::None, CmdChangeBackdrop, kBattleOnly},
    {13260, "show battle animation", TMessageGate::None, CmdShowBattleAnimation, kBattleOnly},
    {13310, "battle conditional branch", TMessageGate::None, CmdBattleBranch, kBattleOnly},
    {13410, "abort battle", TMessageGate::None, CmdAbortBattle, kBattleOnly},
    {23310, "battle else branch", TMessageGate::None, CmdElseBranch, kBattleOnly},
};

}  // namespace qav
