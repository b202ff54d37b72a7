// The interpreters' host: what event commands ask of the world around them, in three parts
// a scene can replace (the message window, the field's map, the battle) and the answers
// about scenes, keys and variables that every scene shares.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "player/world/WorldLinks.h"

namespace qav {

class TLcfgBaseScripter;
class TLcfgScripter;
class TLcfgScriptData;
class TLcfgSystem;
class TLcfMessageWindow;
class TLcfMessagePool;
class TOperandSource;
class TConditionSource;
class TLcfgCharacter;
class TLcfgUnitItem;
class TLcfEventScriptList;
class TBattleRules;
struct TEventWorld;

// The message part: the window that shows messages, choices and number inputs, and the pool
// of lines waiting for it. The default answers over the game's window and pool (Ui()'s).
class TMessageHost {
public:
  explicit TMessageHost(TEventWorld* world = nullptr) : world_(world) {}
  virtual ~TMessageHost() = default;
  // The window is open (also while it opens or closes).
  virtual bool Showing();
  // The window is closing and may reopen at once for a following message.
  virtual bool MayReopen();
  // True while the window shows and is not closing (the main interpreter pauses).
  virtual bool Blocking();
  // Moves queued message lines into the window; true when the interpreter stops this frame.
  virtual bool RunPool(TLcfgBaseScripter& scripter);
  virtual void Close();
  // Empties the message face (no face file) and reloads it.
  virtual void ClearFace();
  // The window and its line pool; null before they exist.
  virtual TLcfMessageWindow* Window();
  virtual TLcfMessagePool* Pool();

protected:
  TEventWorld* world_;
};

// The field part: the map's characters and events, the party's place, teleports, the inn.
// The default answers over the world's objects; the field scene carries out what needs it.
class TFieldHost {
public:
  explicit TFieldHost(TEventWorld* world = nullptr) : world_(world) {}
  virtual ~TFieldHost() = default;
  virtual bool ForcedRoutesRunning();
  virtual void EndPartyForcedRoute() {}
  virtual void RefreshEvents();
  // The bottom frame of map event `eventId` ended: facing back to its move direction, halt cleared.
  virtual void MapEventListEnded(int32_t eventId);
  // Pushes the lists due to start (autorun common event, started map event) onto the main
  // interpreter; true when it pushed any.
  virtual bool StartDueEvents(TLcfgScripter& scripter);
  virtual bool PartyBusy() { return false; }  // boarding, leaving, the airship rising or landing
  virtual bool MapEventActive(int32_t eventId);
  // The list of page `page` of map event `eventId`; null when either is missing.
  virtual const TLcfEventScriptList* MapEventPage(int32_t eventId, int32_t page);
  // Map event `eventId` becomes inactive until a map change creates it again.
  virtual void EraseEvent(int32_t eventId);
  // The character a command names: 10001 the party, 10002..10004 the vehicles, 10005 the
  // frame's own event, any other value the map event with that id; raises
  // "指定的事件為無效。" when there is no such character.
  virtual TLcfgCharacter& TargetCharacter(int32_t code, const TLcfgScriptData& frame);
  // Where the party stands (map id 0: nowhere).
  virtual TPartyPlace PartyPlace();
  // The map the party is on (for the play log); 0 off the field.
  virtual int32_t MapId() { return 0; }
  // Stores a teleport request: map, cell and direction (0 keep, 1 up, 2 right, 3 down,
  // 4 left); `requester` is the interpreter that asked.
  virtual void RequestTeleport(int32_t /*mapId*/, int32_t /*x*/, int32_t /*y*/, int32_t /*direction*/,
                               const void* /*requester*/) {}
  // Carries out a pending request at once (the main interpreter's teleport commands).
  virtual void DoTeleport() {}
  // The inn's rest: music, fade, every member healed (after the inn's answer).
  virtual void InnSequence() {}
  // Game over when the party has members and none of them is alive (after commands
  // that change the members' condition).
  virtual void CheckGameOver() {}
  // The screen is shown (not erased by a transition); true where no scene shows one.
  virtual bool ScreenShown() { return true; }
  // Erases or shows the screen with a transition type (the scene's transitions).
  virtual void EraseScreen(int /*type*/) {}
  virtual void ShowScreen(int /*type*/) {}

protected:
  TEventWorld* world_;
};

// The command a party member entered last in the battle: the actor and its target.
struct TEnteredCommand {
  int32_t actorId = 0;
  int32_t targetKind = 0;
  int32_t targetIndex = 0;
};

// The battle part: what commands and conditions read from and ask of the running battle.
// The battle scene installs its own; the default answers as outside a battle (enemies from
// the installed battle state, none outside a battle) and does nothing.
class TBattleHost {
public:
  virtual ~TBattleHost() = default;
  // Enemy `index` (0-based) of the troop; null when there is none.
  virtual TLcfgUnitItem* Enemy(int32_t index);
  // The running battle's rules (party, troop, condition, escape); null outside a battle.
  virtual TBattleRules* Rules() { return nullptr; }
  // The battle ends at once with `result` (3: aborted).
  virtual void EndBattle(int /*result*/) {}
  // The backdrop becomes picture `name` of folder Backdrop (the terrain's is dropped).
  virtual void ChangeBackdrop(const std::string& /*name*/) {}
  // Battle animation `animation` over party position `target` or troop index `target`
  // (-1 every member, -2 the whole screen).
  virtual void StartPartyAnimation(int32_t /*animation*/, int32_t /*target*/) {}
  virtual void StartTroopAnimation(int32_t /*animation*/, int32_t /*target*/) {}
  virtual TEnteredCommand LastEnteredCommand() { return {}; }
  // A battle page's command waits: the battle runs no page until it enables them again.
  virtual void DisableEvents() {}
};

// The host: its parts, and the answers about scenes, keys, variables and common events.
// Its parts start as defaults over `world` (null: as if no game existed); a scene installs
// its own for as long as it runs.
class TScripterHost {
public:
  explicit TScripterHost(TEventWorld* world = nullptr);
  virtual ~TScripterHost() = default;
  TScripterHost(const TScripterHost&) = delete;
  TScripterHost& operator=(const TScripterHost&) = delete;
  TEventWorld* World() const { return world_; }

  TMessageHost& Messages() const { return *messages_; }
  TFieldHost& Field() const { return *field_; }
  TBattleHost& Battle() const { return *battle_; }
  // Installs a part (null: the default part again). The caller keeps it alive while installed.
  void SetMessages(TMessageHost* part) { messages_ = part ? part : &defaultMessages_; }
  void SetField(TFieldHost* part) { field_ = part ? part : &defaultField_; }
  void SetBattle(TBattleHost* part) { battle_ = part ? part : &defaultBattle_; }

  virtual bool OnField();
  virtual const TLcfEventScriptList* CommonEventList(int32_t id);
  virtual int32_t Variable(int32_t id);
  virtual void SetVariable(int32_t id, int32_t value);
  // The system state (switches, variables, message options); null before it exists.
  virtual TLcfgSystem* System();
  // What the variable and branch commands read from the party, actors, characters, timers
  // and the battle, for a command of `frame`.
  virtual std::unique_ptr<TOperandSource> Operands(const TLcfgScriptData& frame);
  virtual std::unique_ptr<TConditionSource> Conditions(const TLcfgScriptData& frame);

  // ---- keys ----
  // The key-input code (pressed: this frame's presses; otherwise the held keys).
  virtual int32_t KeyCode(const TLcfgBaseScripter& scripter, bool pressed);
  virtual bool DecisionPressed();
  virtual void FlushInput();
  virtual void UpdateInput();
  virtual bool TestPlayEndKeyHeld();  // F10 in test plays

  // ---- scene requests ----
  // Game-over music, the current scene fades out, scene 7.
  virtual void GameOver();
  // Music and sounds stop and the game returns to the title (raises the display's reset).
  virtual void ReturnToTitle();
  // Opens the save scene in save mode (scene 5) or the main menu (scene 1).
  virtual void OpenSaveScene();
  virtual void OpenMainMenu();
  // Plays a movie file in that rectangle of the screen and returns when it has ended
  // (the display's PlayMovie; nothing without a display). Raises what playing raises.
  virtual void PlayMovie(const std::string& path, int left, int top, int width, int height);

protected:
  TEventWorld* world_;

private:
  TMessageHost defaultMessages_;
  TFieldHost defaultField_;
  TBattleHost defaultBattle_;
  TMessageHost* messages_ = &defaultMessages_;
  TFieldHost* field_ = &defaultField_;
  TBattleHost* battle_ = &defaultBattle_;
};

// True while an autorun common event of `world` is due or one of its started map events
// waits to run.
bool EventStartPending(const TEventWorld& world);

// The host of interpreters that have no owner to ask (test rigs, tools); a default host
// until one is installed.
TScripterHost& ScripterHost();
// Installs `host` (null: the default). The caller keeps it alive while installed.
void SetScripterHost(TScripterHost* host);

// Where a group of interpreters finds its host (their owner answers).
class THostSource {
public:
  virtual ~THostSource() = default;
  virtual TScripterHost& Host() = 0;
};

}  // namespace qav
