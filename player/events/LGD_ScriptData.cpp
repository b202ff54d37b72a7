// Interpreter frames as records: table, list encoding on save and load, branch bytes.
#include "player/events/LGD_ScriptData.h"

#include <algorithm>

namespace qav {

TLcfgScriptData::TLcfgScriptData(int32_t id) : TTableRecord(id) { Clear(); }

const TFieldTable& TLcfgScriptData::Fields() {
  using F = TLcfgScriptData;
  static const TFieldTable table{
      IntField<&F::listSize>(1, "listSize", 0),
      BlobField<&F::listBlock>(2, "list").With(TFieldHint::EventScript),
      IntField<&F::index>(11, "index", 0),
      IntField<&F::eventId>(12, "eventId", 0),
      BoolField<&F::byDecision>(13, "byDecision", false),
      IntField<&F::branchSize>(21, "branchSize", 0),
      BlobField<&F::branch>(22, "branch"),
  };
  return table;
}

void TLcfgScriptData::Clear() {
  TTableRecord::Clear();
  list.lines.clear();
  started = false;
}

void TLcfgScriptData::LoadFromStream(TReadStream& s) {
  TTableRecord::LoadFromStream(s);
  // The sizes name the stored bytes; never more than the blocks hold.
  const size_t n = std::min<size_t>(static_cast<size_t>(std::max(listSize, 0)), listBlock.size());
  DecodeEventScript(std::span(listBlock).first(n), list);
  branch.resize(std::min<size_t>(static_cast<size_t>(std::max(branchSize, 0)), branch.size()));
}

void TLcfgScriptData::SaveToStream(TWriteStream& s) const {
  listBlock = EncodeEventScript(list);
  listSize = static_cast<int32_t>(listBlock.size());
  branchSize = static_cast<int32_t>(branch.size());
  TTableRecord::SaveToStream(s);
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
