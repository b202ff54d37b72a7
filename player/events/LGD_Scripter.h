// Event interpreters: frames of command lists, the shared one-command step with its waits
// and branch state, the main interpreter of the field and the regular (parallel) ones.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "player/data/FieldTable.h"
#include "player/data/LD_EventScript.h"
#include "player/events/LGD_ScriptData.h"

namespace qav {

class TLcfgBaseScripter;
class TLcfgScripter;
class TLcfgSystem;
class TLcfMessageWindow;
class TLcfMessagePool;
class TOperandSource;
class TConditionSource;
class TLcfgCharacter;
struct TEventWorld;

// What the interpreters ask of the world around them: the message window, the map's
// characters and events, the party, the scene and the keys. The field installs its own;
// the defaults answer over the game's message window and pool (Ui()), the run-time state
// objects handed over at construction (none: as if no game existed), and otherwise as if
// nothing else existed (field scene).
class TScripterHost {
public:
  explicit TScripterHost(TEventWorld* world = nullptr) : world_(world) {}
  virtual ~TScripterHost() = default;
  TEventWorld* World() const { return world_; }
  // The message window is open (also while it opens or closes).
  virtual bool MessageShowing();
  // The window is closing and may reopen at once for a following message.
  virtual bool MessageMayReopen();
  // True while the window shows and is not closing (the main interpreter pauses).
  virtual bool MessageBlocking();
  // Moves queued message lines into the window; true when the interpreter stops this frame.
  virtual bool RunMessagePool(TLcfgBaseScripter&);
  virtual void CloseMessage();
  virtual bool ForcedRoutesRunning();
  virtual void EndPartyForcedRoute() {}
  virtual void RefreshEvents();
  // The bottom frame of map event `eventId` ended: facing back to its move direction, halt cleared.
  virtual void MapEventListEnded(int32_t eventId);
  // Empties the message face (no face file) and reloads it.
  virtual void ClearMessageFace();
  // Pushes the lists due to start (autorun common event, started map event) onto the main interpreter.
  virtual void StartDueEvents(TLcfgScripter& scripter);
  virtual bool PartyBusy() { return false; }  // boarding, leaving, the airship rising or landing
  virtual bool OnField();
  virtual bool MapEventActive(int32_t eventId);
  // The list of page `page` of map event `eventId`; null when either is missing.
  virtual const TLcfEventScriptList* MapEventPage(int32_t eventId, int32_t page);
  virtual const TLcfEventScriptList* CommonEventList(int32_t id);
  virtual int32_t Variable(int32_t id);
  virtual void SetVariable(int32_t id, int32_t value);
  virtual bool TestPlayEndKeyHeld() { return false; }  // F10 in test plays
  // The key-input code (pressed: this frame's presses; otherwise the held keys).
  virtual int32_t KeyCode(const TLcfgBaseScripter& scripter, bool pressed);
  virtual bool DecisionPressed();
  virtual void FlushInput() {}
  virtual void UpdateInput() {}

  // ---- messages, switches and variables, branches and scene requests (flow commands) ----
  // The game's message window and line pool (Ui()'s); null before they exist.
  virtual TLcfMessageWindow* MessageWindow();
  virtual TLcfMessagePool* MessagePool();
  // The system state (switches, variables, message options); null before it exists.
  virtual TLcfgSystem* System();
  // What the variable and branch commands read from the party, actors, characters, timers
  // and the battle, for a command of `frame`.
  virtual std::unique_ptr<TOperandSource> Operands(const TLcfgScriptData& frame);
  virtual std::unique_ptr<TConditionSource> Conditions(const TLcfgScriptData& frame);
  // Map event `eventId` becomes inactive until a map change creates it again.
  virtual void EraseEvent(int32_t eventId);
  // Game-over music, the current scene fades out, scene 7.
  virtual void GameOver();
  // Music and sounds stop and the game returns to the title (raises the display's reset).
  virtual void ReturnToTitle();
  // Opens the save scene in save mode (scene 5) or the main menu (scene 1).
  virtual void OpenSaveScene();
  virtual void OpenMainMenu();

  // ---- map events and common events (by default those of the world) ----
  // The character a command names: 10001 the party, 10002..10004 the vehicles, 10005 the
  // frame's own event, any other value the map event with that id; raises
  // "指定的事件為無效。" when there is no such character.
  virtual TLcfgCharacter& TargetCharacter(int32_t code, const TLcfgScriptData& frame);

  // ---- teleports, the inn and the game-over check (the field scene carries them out) ----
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

protected:
  TEventWorld* world_;
};

// True while an autorun common event of `world` is due or one of its started map events
// waits to run.
bool EventStartPending(const TEventWorld& world);

// The host every interpreter asks; a default host until one is installed.
TScripterHost& ScripterHost();
// Installs `host` (null: the default). The caller keeps it alive while installed.
void SetScripterHost(TScripterHost* host);

inline constexpr size_t kMaxFrames = 1000;
inline constexpr int kMaxCommandsPerFrame = 10000;

// The shared part of every interpreter; a record whose chunks are the frame stack and the
// wait state (the main interpreter is saved whole, the regular ones inside their events).
class TLcfgBaseScripter : public TTableRecord<TLcfgBaseScripter, TCatalogBaseItem> {
public:
  TLcfgBaseScripter() { Clear(); }
  TLcfgBaseScripter(const TLcfgBaseScripter&) = delete;
  TLcfgBaseScripter& operator=(const TLcfgBaseScripter&) = delete;
  static const TFieldTable& Fields();
  void DescribeField(int32_t code, TCatalogVarData& d, bool reading) override;
  void Clear() override;
  // After the chunks: the frames are numbered by depth again and the key-input variable
  // is taken from its stored form.
  void LoadFromStream(TReadStream& s) override;

  // Empties the stack and clears every field.
  virtual void Reset();
  bool IsRunning() const { return frames.Count() != 0; }
  bool IsWaiting() const { return waitCount > 0; }
  // Reset, then a frame with a copy of `list`.
  void StartList(int32_t eventId, const TLcfEventScriptList& list);
  // A frame on top; more than kMaxFrames frames raises "呼叫的事件已經超出上限。".
  TLcfgScriptData& PushCall(const TLcfEventScriptList& list, int32_t eventId, bool byDecision = false);
  // The frame on top; null when the stack is empty.
  TLcfgScriptData* TopFrame() const { return frames.Count() == 0 ? nullptr : frames.ItemAt(frames.Count() - 1); }
  size_t FrameCount() const { return frames.Count(); }
  TLcfgScriptData& Frame(size_t depth) const;  // 1 is the bottom
  // A handle to the outcome byte of `indent` in the top frame (empty handle without a frame).
  TBranchHandle BranchHandle(int32_t indent) const;
  // Detaches every frame from its map event (after a teleport to another map).
  void DetachFrames();

  // Executes at most one command of the top frame; false when it has to wait.
  bool ExecuteOne();
  // Ends the top frame.
  virtual void EndList();
  // Moves the top frame's line index past the branch that starts at `indent`: to the next
  // line of that indent (a sibling branch, the else line or the branch end). A list that
  // ends first leaves the index at its end, and the list then ends.
  void SkipBranch(int32_t indent);

  int32_t KeyCode(bool pressed) const;

  // The frame stack (saved).
  TLcfgScriptDataList frames;
  // Wait state (the interpreter's saved fields).
  bool messageWait = false;
  bool endOnEscape = false;
  bool routeWait = false;
  bool keyInput = false;
  int32_t keyVariable = 0;
  bool keyDirections = false, keyDecision = false, keyCancel = false, keyDigits = false;
  bool keyArithmetic = false, keyShift = false;
  int32_t waitCount = 0;
  int32_t timeVariable = 0;
  bool keyDown = false, keyLeft = false, keyRight = false, keyUp = false;
  bool keyMeasure = false;
  bool decisionWait = false;
  int32_t timeCounter = 0;  // frames, not saved
  // Where the pending battle's outcome byte lives (endOnEscape ends the list on 1, escape).
  TBranchHandle battleOutcome;

protected:
  void ClearState();
  // Takes the top frame off the stack; it stays alive until the running command is done.
  void PopFrame();

private:
  // Frames taken off the stack while a command runs; freed when it has returned.
  std::vector<std::unique_ptr<TCatalogItem>> retired_;
  int executing_ = 0;
  // The key-input variable's stored form (one byte, or four for a larger id).
  mutable std::vector<uint8_t> keyVariableBlock_;
};

// The one interpreter of started map events and autorun common events.
class TLcfgScripter : public TLcfgBaseScripter {
public:
  // Runs up to kMaxCommandsPerFrame commands for this frame.
  void RunFrame();
  // After the chunks: a map event's frame right above an autorun common event's frame
  // that has not run a line yet was started in the same pass (a call would have moved
  // the caller on), so its end lets the event go again.
  void LoadFromStream(TReadStream& s) override;
};

// Runs a parallel list, starting it over when it ends.
class TLcfgRegularScripter : public TLcfgBaseScripter {
public:
  void EndList() override;
  // One pass at most per frame, up to kMaxCommandsPerFrame commands.
  void RunParallel();
  // Set when the event that owns this interpreter leaves the map: it runs no more.
  bool stopped = false;
};

}  // namespace qav
