// Record tables of the battle animations, and their kept-bytes load and save.
#include "player/data/LD_Animation.h"

#include <algorithm>
#include <cstring>

namespace qav {

// Describes the fields of animation records and reloads a catalog of them without parsing
// unchanged records again. An animation holds the bytes of its last parse together with a fresh
// flag: load compares the stream with those bytes, and save writes them back while the flag is
// off. The catalog load reuses existing records by ID to profit from this, then checks that the
// IDs it holds match those in the stream. Code that edits a loaded record must mark it fresh
// before saving.
const TFieldTable& TLcfAnimationTimingItem::Fields() {
  using T = TLcfAnimationTimingItem;
  static const TFieldTable table{TFieldRows{{
      IntField<&T::frame>(1, "frame", 0),
      ItemField<&T::sound>(2, "sound"),
      BytesField<&T::flashScope>(3, "flashScope"),
      IntField<&T::flashRed>(4, "flashRed", 31),
      IntField<&T::flashGreen>(5, "flashGreen", 31),
      IntField<&T::flashBlue>(6, "flashBlue", 31),
      IntField<&T::flashStrength>(7, "flashStrength", 31),
      IntField<&T::shake>(8, "shake", 0),
  }}};
  return table;
}

const TFieldTable& TLcfAnimationCellItem::Fields() {
  using T = TLcfAnimationCellItem;
  static const TFieldTable table{TFieldRows{{
      BoolField<&T::visible>(1, "visible", true),
      IntField<&T::cell>(2, "cell", 0),
      IntField<&T::x>(3, "x", 0),
      IntField<&T::y>(4, "y", 0),
      IntField<&T::zoom>(5, "zoom", 100),
      IntField<&T::red>(6, "red", 100),
      IntField<&T::green>(7, "green", 100),
      IntField<&T::blue>(8, "blue", 100),
      IntField<&T::saturation>(9, "saturation", 100),
      IntField<&T::transparency>(10, "transparency", 0),
  }}};
  return table;
}

const TFieldTable& TLcfAnimationPatternItem::Fields() {
  static const TFieldTable table{TFieldRows{{
      CatalogField<&TLcfAnimationPatternItem::cells>(1, "cells"),
  }}};
  return table;
}

const TFieldTable& TLcfAnimationItem::Fields() {
  using T = TLcfAnimationItem;
  static const TFieldTable table{TFieldRows{{
      StrField<&T::name>(1, "name", kOmitEmpty),
      StrField<&T::fileName>(2, "fileName", kOmitEmpty),
      BoolField<&T::largeCells>(3, "largeCells", false),
      CatalogField<&T::timings>(6, "timings"),
      BytesField<&T::scope>(9, "scope"),
      BytesField<&T::position>(10, "position", 2),
      CatalogField<&T::frames>(12, "frames"),
  }}};
  return table;
}

void TLcfAnimationItem::Clear() {
  TTableRecord::Clear();
  // Done after the base clear, so that a cleared record ends with its twenty frames.
  frames.Resize(kAnimationFrames);
  raw_.clear();
  fresh_ = true;
}

void TLcfAnimationItem::LoadFromStream(TReadStream& s) {
  const uint64_t start = s.Position();
  // The length test keeps the comparison from reading past the end of the stream. On a match the
  // read has already moved the stream behind the record, and the fields stay as they are.
  if (!fresh_ && s.Left() >= raw_.size()) {
    auto next = s.Read(raw_.size());
    if (std::equal(next.begin(), next.end(), raw_.begin())) return;
    s.Seek(start);
  }
  TTableRecord::LoadFromStream(s);  // clears (fresh again), then parses
  const uint64_t end = s.Position();
  // Goes back over the bytes just parsed to copy them; this second read leaves the stream at the
  // end of the record again.
  s.Seek(start);
  auto consumed = s.Read(end - start);
  raw_.assign(consumed.begin(), consumed.end());
  // Turned off last, once the kept bytes match the parsed fields; if parsing throws, the record
  // stays fresh and holds no stale bytes.
  fresh_ = false;
}

void TLcfAnimationItem::SaveToStream(TWriteStream& s) const {
  if (!fresh_) {
    s.Write(raw_);
    return;
  }
  TTableRecord::SaveToStream(s);
}

void TLcfAnimation::LoadItemAt(size_t index, TReadStream& s) {
  // Forces a real parse, since a record edited after its load could still match its kept bytes and
  // would then keep the edits.
  if (auto* item = ItemAt(index)) item->MarkFresh();
  TCatalogOf::LoadItemAt(index, s);
}

void TLcfAnimation::SaveItemAt(size_t index, TWriteStream& s) const {
  // Makes a single-record save serialise the current fields. The flag stays on afterwards, so
  // later saves serialise them too until a load parses the record.
  if (auto* item = ItemAt(index)) item->MarkFresh();
  TCatalogOf::SaveItemAt(index, s);
}

void TLcfAnimation::LoadFromStream(TReadStream& s) {
  const uint64_t start = s.Position();
  try {
    const uint32_t count = static_cast<uint32_t>(ReadCompressedInt(s));
    // Each record takes at least one byte (its ID): a larger count cannot be real.
    if (count > s.Left()) throw EReadError(kStreamReadError, s.Position());
    while (Count() > count) DeleteAndRenumber(ItemAt(Count() - 1)->ID);
    std::vector<int32_t> ids;
    // The count was checked against the bytes left, so a damaged count cannot ask for a huge
    // reservation here.
    ids.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
      const int32_t id = ReadCompressedInt(s);
      GetOrCreate(id).LoadFromStream(s);
      ids.push_back(id);
    }
    // The stream may list IDs in another order or repeat one; a repeated ID loads over the same
    // record, so it must count once in the comparison.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    // If the catalog holds 1, 2, 3 and the stream 1, 2, 4, nothing is trimmed and 4 is added:
    // three IDs against four records, so the catalog is loaded again.
    bool same = ids.size() == Count();
    for (size_t i = 0; same && i < ids.size(); ++i) same = ItemAt(i)->ID == ids[i];
    if (same) return;
  } catch (...) {
    // A failure midway would leave a mix of old and new records, so the catalog is emptied before
    // the error goes on.
    Clear();
    throw;
  }
  // Records were left over that the file does not hold: start from a cleared catalog.
  s.Seek(start);
  TCatalogOf::LoadFromStream(s);
}

}  // namespace qav
