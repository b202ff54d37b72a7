// Interpreter frames as records: table, list encoding on save and load, branch bytes.
#include "player/events/LGD_ScriptData.h"

#include <algorithm>

namespace qav {

TLcfgScriptData::TLcfgScriptData(int32_t id) : TTableRecord(id) { Clear(); }

namespace {

// The sizes read before the blocks name the stored bytes; never more than the blocks hold.
size_t Bounded(int32_t size, size_t held) { return std::min<size_t>(static_cast<size_t>(std::max(size, 0)), held); }

int32_t ListSize(const TLcfgScriptData& f) { return static_cast<int32_t>(EncodeEventScript(f.list).size()); }
std::vector<uint8_t> ListBlock(const TLcfgScriptData& f) { return EncodeEventScript(f.list); }
void LoadList(TLcfgScriptData& f, std::vector<uint8_t> block) {
  DecodeEventScript(std::span(block).first(Bounded(f.listSize, block.size())), f.list);
}

int32_t BranchSize(const TLcfgScriptData& f) { return static_cast<int32_t>(f.branch.size()); }
std::vector<uint8_t> Branch(const TLcfgScriptData& f) { return f.branch; }
void LoadBranch(TLcfgScriptData& f, std::vector<uint8_t> block) {
  block.resize(Bounded(f.branchSize, block.size()));
  f.branch = std::move(block);
}

}  // namespace

const TFieldTable& TLcfgScriptData::Fields() {
  using F = TLcfgScriptData;
  static const TFieldTable table{TFieldRows{{
      ConvertField<&F::listSize, &ListSize>(1, "listSize", 0),
      ConvertField<&LoadList, &ListBlock>(2, "list", kWriteEmpty).With(TFieldHint::EventScript),
      IntField<&F::index>(11, "index", 0),
      IntField<&F::eventId>(12, "eventId", 0),
      BoolField<&F::byDecision>(13, "byDecision", false),
      ConvertField<&F::branchSize, &BranchSize>(21, "branchSize", 0),
      ConvertField<&LoadBranch, &Branch>(22, "branch", kWriteEmpty),
  }}};
  return table;
}

void TLcfgScriptData::Clear() {
  TTableRecord::Clear();
  list.lines.clear();
  started = false;
}

uint8_t& TLcfgScriptData::BranchByte(int32_t indent) {
  // Indents come from files: absurd ones share the last byte instead of growing without end.
  constexpr int32_t kMaxIndent = 65535;
  const size_t need = static_cast<size_t>(std::clamp(indent, 0, kMaxIndent)) + 1;
  if (branch.size() < need) branch.resize(need, 0);
  return branch[need - 1];
}

const TLcfEventScriptLine* TLcfgScriptData::CurrentLine() const {
  return index < 0 ? nullptr : list.Line(static_cast<size_t>(index));
}

bool TBranchHandle::Set(uint8_t value) const {
  if (!Alive()) return false;
  frame_->BranchByte(indent_) = value;
  return true;
}

int TBranchHandle::Get() const { return Alive() ? frame_->BranchByte(indent_) : -1; }

}  // namespace qav
