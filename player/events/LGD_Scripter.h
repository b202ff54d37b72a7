// Event interpreters: frames of command lists, the shared one-command step with its waits
// and branch state, the main interpreter of the field and the regular (parallel) ones.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "player/data/FieldTable.h"
#include "player/data/LD_EventScript.h"
#include "player/events/LGD_ScriptData.h"
#include "player/events/ScripterHost.h"

namespace qav {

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
  void Clear() override;
  // After the chunks: the frames are numbered by depth again.
  void LoadFromStream(TReadStream& s) override;

  // Empties the stack and clears every field.
  virtual void Reset();
  bool IsRunning() const { return frames.Count() != 0; }
  bool IsWaiting() const { return waitCount > 0; }
  // Reset, then a frame with a copy of `list`.
  TLcfgScriptData& StartList(int32_t eventId, const TLcfEventScriptList& list);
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
  // Moves the top frame's line index past a line the player does not carry out: past its
  // indented block and the continuation and branch lines (codes from 20000) of its own
  // indent with their blocks, so that no branch of it runs.
  void SkipUnhandled(int32_t indent);

  int32_t KeyCode(bool pressed) const;

  // The host this interpreter asks: its owner's choice, otherwise the installed one
  // (ScripterHost()).
  TScripterHost& Host() const { return hostSource ? hostSource->Host() : ScripterHost(); }
  THostSource* hostSource = nullptr;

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
  // Commands carried out since the program started (not saved): lets a harness bound a
  // list that loops for ever.
  uint64_t executedCount = 0;
  // Where the pending battle's outcome byte lives (endOnEscape ends the list on 1, escape).
  TBranchHandle battleOutcome;
  // The inn's answer is pending (not saved): once the message window has closed, a stay
  // (byte 0 at innChoice) takes the price and runs the inn's rest.
  bool innPending = false;
  TBranchHandle innChoice;
  int32_t innPrice = 0;

protected:
  void ClearState();
  // Takes the top frame off the stack; it stays alive until the running command is done.
  void PopFrame();

private:
  // Frames taken off the stack while a command runs; freed when it has returned.
  std::vector<std::unique_ptr<TCatalogItem>> retired_;
  int executing_ = 0;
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
