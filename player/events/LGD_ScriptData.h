// One frame of an interpreter's stack as a saved record (its command list, next line,
// event, branch bytes), the numbered list of frames, and handles to a frame's branch byte.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "player/data/FieldTable.h"
#include "player/data/LD_EventScript.h"

namespace qav {

// One list being executed; frames stack up as lists call other lists. Its record number
// is its depth (1 at the bottom).
class TLcfgScriptData : public TTableRecord<TLcfgScriptData, TCatalogItem> {
public:
  explicit TLcfgScriptData(int32_t id = 0);
  TLcfgScriptData(const TLcfgScriptData&) = delete;
  TLcfgScriptData& operator=(const TLcfgScriptData&) = delete;
  static const TFieldTable& Fields();
  void Clear() override;

  // Grows (never shrinks) to at least indent + 1 bytes; new bytes are 0.
  uint8_t& BranchByte(int32_t indent);
  const TLcfEventScriptLine* CurrentLine() const;
  // Ends the life seen by branch handles (the frame left its stack).
  void Retire() { alive_.reset(); }
  std::weak_ptr<const bool> Token() const { return alive_; }

  TLcfEventScriptList list;
  int32_t index = 0;        // the next line to execute
  int32_t eventId = 0;      // the map event the list belongs to (0 for common events)
  bool byDecision = false;  // the event was started by the decision key
  // Where the list comes from, for the play log (not saved): the map event's page, or
  // the common event.
  int32_t pageId = 0;
  int32_t commonEventId = 0;
  // Pushed by the start of a map event (not by a call): its end lets the event go again.
  // Not saved.
  bool started = false;
  // The outcome of the last branching command per indent (255: a branch was entered).
  std::vector<uint8_t> branch;

  // The byte counts of the list and of the branch bytes as the file gave them: they
  // bound what is read of the blocks (the list is stored encoded).
  int32_t listSize = 0;
  int32_t branchSize = 0;

private:
  std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

class TLcfgScriptDataList : public TCatalogOf<TLcfgScriptData> {
public:
  TLcfgScriptDataList() : TCatalogOf("指定的事件為無效。") {}
};

// Writes a branching command's outcome later (a choice, battle, shop or inn result) into
// the byte of one indent of one frame, only while that frame is still on its stack.
class TBranchHandle {
public:
  TBranchHandle() = default;
  TBranchHandle(TLcfgScriptData& frame, int32_t indent) : frame_(&frame), alive_(frame.Token()), indent_(indent) {}
  bool Alive() const { return frame_ && !alive_.expired(); }
  // False when the frame has gone (nothing written).
  bool Set(uint8_t value) const;
  // The byte; -1 when the frame has gone.
  int Get() const;

private:
  TLcfgScriptData* frame_ = nullptr;
  std::weak_ptr<const bool> alive_;
  int32_t indent_ = 0;
};

}  // namespace qav
