// TCommandContext: what one event command works with while it runs.
#pragma once
#include <cstddef>
#include <cstdint>

#include "player/data/LD_EventScript.h"

namespace qav {

class TLcfgBaseScripter;
class TLcfgScriptData;
class TScripterHost;
struct TEventWorld;

struct TCommandContext {
  TLcfgBaseScripter& scripter;     // the interpreter running the command
  TLcfgScriptData& frame;          // its top frame; the line index already points past the line
  const TLcfEventScriptLine& line;  // the command line (a copy: the frame may change meanwhile)
  TScripterHost& host;             // messages, field, battle, scenes and keys
  TEventWorld* world;              // the game's run-time state objects; null without a game

  int32_t Param(size_t i) const { return line.Param(i); }
};

}  // namespace qav
