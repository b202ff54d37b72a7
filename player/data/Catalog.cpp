// The generic chunk reader and writer, and catalog operations.
#include "player/data/Catalog.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

namespace qav {

// Sets the width to I32 because the argument is a real int32_t. A describer that points data at a
// narrower member must also set intWidth, or StoreIntField would write four bytes over its
// neighbours.
void TCatalogVarData::SetInt(int32_t& field, int32_t def) {
  kind = TFieldKind::Int;
  data = &field;
  size = 0;
  defaultInt = def;
  intWidth = TIntWidth::I32;
}

void TCatalogVarData::SetBool(bool& field, bool def) {
  kind = TFieldKind::Bool;
  data = &field;
  size = 1;
  defaultFlag = def;
}

void TCatalogVarData::SetReal(double& field, double def) {
  kind = TFieldKind::Real;
  data = &field;
  size = 8;
  defaultReal = def;
}

void TCatalogVarData::SetStr(std::string& field, bool omitIfEmpty) {
  kind = TFieldKind::Str;
  data = &field;
  size = 0;
  omitWhenEmpty = omitIfEmpty;
}

// Leaves omitWhenEmpty alone, so an empty Blob is still written as a chunk of length 0 unless the
// describer sets that flag as well.
void TCatalogVarData::SetGeneral(TFieldKind k, void* field, uint32_t byteSize) {
  kind = k;
  data = field;
  size = byteSize;
  defaultInt = INT32_MAX;
}

// Bytes, Item, Catalog and None have no stored form and give null.
void* TStoredValue::For(TFieldKind k) {
  switch (k) {
    case TFieldKind::Int: return &integer;
    case TFieldKind::Bool: return &flag;
    case TFieldKind::Real: return &real;
    case TFieldKind::Str: return &text;
    case TFieldKind::Blob: return &block;
    default: return nullptr;
  }
}

void TCatalogVarData::SetItem(TCatalogBaseItem& item) { SetGeneral(TFieldKind::Item, &item, 0); }
void TCatalogVarData::SetCatalog(TCatalog& catalog) { SetGeneral(TFieldKind::Catalog, &catalog, 0); }

// Signed members are sign-extended and unsigned ones zero-extended: the byte 0xFF reads as -1 for
// I8 and as 255 for U8.
int32_t LoadIntField(const void* p, TIntWidth w) {
  switch (w) {
    case TIntWidth::I32: return *static_cast<const int32_t*>(p);
    case TIntWidth::I16: return *static_cast<const int16_t*>(p);
    case TIntWidth::U16: return *static_cast<const uint16_t*>(p);
    case TIntWidth::I8: return *static_cast<const int8_t*>(p);
    case TIntWidth::U8: return *static_cast<const uint8_t*>(p);
  }
  return 0;
}

// There is no range check: 70000 stored as U16 becomes 4464, and 300 stored as U8 becomes 44.
void StoreIntField(void* p, TIntWidth w, int32_t v) {
  switch (w) {
    case TIntWidth::I32: *static_cast<int32_t*>(p) = v; break;
    case TIntWidth::I16: *static_cast<int16_t*>(p) = static_cast<int16_t>(v); break;
    case TIntWidth::U16: *static_cast<uint16_t*>(p) = static_cast<uint16_t>(v); break;
    case TIntWidth::I8: *static_cast<int8_t*>(p) = static_cast<int8_t>(v); break;
    case TIntWidth::U8: *static_cast<uint8_t*>(p) = static_cast<uint8_t>(v); break;
  }
}

// ---- records ----

void TCatalogBaseItem::Assign(const TCatalogBaseItem& source) {
  if (&source == this) return;
  TWriteStream w;
  // Fields at their default are left out of these bytes, so the copy gets them from Clear. A
  // record's Clear must therefore set the same values that DescribeField names as defaults.
  source.SaveToStream(w);
  Clear();
  TReadStream r(w.Bytes());
  LoadFromStream(r);
}

void TCatalogBaseItem::LoadFromStream(TReadStream& s) {
  if (!justMade_) Clear();
  // Dropped at once, so that a second load of the same object clears it again.
  justMade_ = false;
  TCatalogVarData d;  // one for the whole list, reset for each chunk
  for (;;) {
    // A record that ends with its enclosing chunk (no closing code 0) ends there.
    if (s.AtLimit()) return;
    int32_t code = ReadCompressedInt(s);
    if (code == 0) return;
    // The cast turns a negative length into a huge one (-1 becomes 4294967295), which the check
    // against Left() then rejects.
    uint64_t length = static_cast<uint32_t>(ReadCompressedInt(s));
    uint64_t start = s.Position();
    if (length > s.Left()) throw EReadError(kStreamReadError, s.Position());
    uint64_t end = start + length;

    d.Reset();
    DescribeField(code, d, true);
    {
      // A nested record or catalog sees the end of this chunk as its limit, so one without a
      // closing code 0 stops here instead of reading the chunks of its parent.
      TStreamLimit limit(s, end);
      bool taken = false;  // the field got a value from the chunk
      switch (d.kind) {
        case TFieldKind::Int: {
          // Only the chunk's own bytes; an integer that does not end within them
          // leaves the field as it was.
          int32_t v = 0;
          size_t used = 0;
          if (ParseCompressedInt(s.Read(length), v, used)) StoreIntField(d.data, d.intWidth, v), taken = true;
          break;
        }
        case TFieldKind::Bytes:
        case TFieldKind::Real:
          // On a length that differs from the field's size nothing is read: the field keeps its
          // cleared value and the Seek below steps over the chunk.
          if (length == d.size) s.ReadInto(d.data, length), taken = true;
          break;
        case TFieldKind::Bool:
          if (length == 1) *static_cast<bool*>(d.data) = s.ReadByte() != 0, taken = true;
          break;
        case TFieldKind::Blob: {
          auto b = s.Read(length);
          // This path does not touch d.data, and taken stays false, so read is not called in
          // addition.
          if (d.readBytes) {
            d.readBytes(d.owner ? *d.owner : *this, b);
            break;
          }
          static_cast<std::vector<uint8_t>*>(d.data)->assign(b.begin(), b.end());
          taken = true;
          break;
        }
        case TFieldKind::Str: {
          auto b = s.Read(length);
          static_cast<std::string*>(d.data)->assign(reinterpret_cast<const char*>(b.data()), b.size());
          taken = true;
          break;
        }
        case TFieldKind::Item: static_cast<TCatalogBaseItem*>(d.data)->LoadFromStream(s); break;
        case TFieldKind::Catalog: static_cast<TCatalog*>(d.data)->LoadFromStream(s); break;
        case TFieldKind::None: break;
      }
      // The stored value survives Reset, so calling read for a chunk that was not taken could hand
      // the owner a value left by an earlier one.
      if (taken && d.read) d.read(d.owner ? *d.owner : *this, d.data);
    }
    // Goes to the end of the chunk whatever the field consumed, so unknown codes, wrong sizes and
    // leftover bytes cannot shift the chunks that follow.
    s.Seek(end);
  }
}

namespace {

void WriteChunkHeader(TWriteStream& s, int32_t code, uint64_t length) {
  WriteCompressedInt(s, code);
  WriteCompressedInt(s, static_cast<int32_t>(static_cast<uint32_t>(length)));
}

}  // namespace

void TCatalogBaseItem::SaveToStream(TWriteStream& s) const {
  // DescribeField is not const because the reader writes through the pointers it hands out; here
  // they serve for reading alone.
  auto& self = const_cast<TCatalogBaseItem&>(*this);
  int32_t last = std::min(LastCode(), 999);
  for (int32_t code = 1; code <= last; ++code) {
    TCatalogVarData d;
    self.DescribeField(code, d, false);
    switch (d.kind) {
      case TFieldKind::None: break;
      case TFieldKind::Int: {
        int32_t v = LoadIntField(d.data, d.intWidth);
        if (v == d.defaultInt) break;
        WriteCompressedInt(s, code);
        WriteCompressedInt(s, v, true);
        break;
      }
      case TFieldKind::Bool: {
        bool v = *static_cast<const bool*>(d.data);
        if (v == d.defaultFlag) break;
        WriteChunkHeader(s, code, 1);
        s.WriteByte(v ? 1 : 0);
        break;
      }
      case TFieldKind::Real: {
        double v = *static_cast<const double*>(d.data);
        // Compared exactly: NaN differs from every default and is written, while -0.0 equals a
        // default of 0.0 and is left out.
        if (v == d.defaultReal) break;
        WriteChunkHeader(s, code, 8);
        s.Write(d.data, 8);
        break;
      }
      case TFieldKind::Str: {
        const auto& str = *static_cast<const std::string*>(d.data);
        // Without the flag an empty string is written with length 0, which matters where Clear
        // gives the field a text that the load has to replace.
        if (d.omitWhenEmpty && str.empty()) break;
        WriteChunkHeader(s, code, str.size());
        s.Write(str.data(), str.size());
        break;
      }
      case TFieldKind::Bytes:
        WriteChunkHeader(s, code, d.size);
        s.Write(d.data, d.size);
        break;
      case TFieldKind::Blob: {
        // The bytes actually held, whatever a paired count field says.
        const auto& blob = *static_cast<const std::vector<uint8_t>*>(d.data);
        if (d.omitWhenEmpty && blob.empty()) break;
        WriteChunkHeader(s, code, blob.size());
        s.Write(blob);
        break;
      }
      case TFieldKind::Item:
      case TFieldKind::Catalog: {
        // The length stands before the content and is known only after the nested save, so the
        // content is built apart first.
        TWriteStream scratch;  // local to this save: nested saves never share it
        if (d.kind == TFieldKind::Item)
          static_cast<const TCatalogBaseItem*>(d.data)->SaveToStream(scratch);
        else
          static_cast<const TCatalog*>(d.data)->SaveToStream(scratch);
        WriteChunkHeader(s, code, scratch.Size());
        s.Write(scratch.Bytes());
        break;
      }
    }
  }
  // Catalog items follow one another without a length, so without this 0 the reader would take the
  // next item's ID for a chunk code.
  s.WriteByte(0);
}

// ---- catalogs ----

void TCatalog::LoadItemAt(size_t index, TReadStream& s) {
  if (auto* item = ItemAt(index)) item->LoadFromStream(s);
}

void TCatalog::SaveItemAt(size_t index, TWriteStream& s) const {
  if (auto* item = ItemAt(index)) item->SaveToStream(s);
}

void TCatalog::Assign(const TCatalog& source) {
  if (&source == this) return;
  Clear();
  // The source is in ascending ID order, so each GetOrCreate appends at the end, and gaps between
  // IDs are kept.
  for (const auto& src : source.items_) GetOrCreate(src->ID).Assign(*src);
}

void TCatalog::LoadFromStream(TReadStream& s) {
  Clear();
  try {
    uint32_t count = static_cast<uint32_t>(ReadCompressedInt(s));
    // Each item takes at least one byte (its ID): a larger count cannot be real.
    if (count > s.Left()) throw EReadError(kStreamReadError, s.Position());
    items_.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
      int32_t id = ReadCompressedInt(s);
      // A grown list shows that GetOrCreate built a new item. For an ID that occurs twice it
      // returns the existing item, which must clear itself first, so the later record replaces the
      // earlier one entirely.
      size_t before = items_.size();
      TCatalogItem& item = GetOrCreate(id);
      item.justMade_ = items_.size() != before;
      item.LoadFromStream(s);
      item.justMade_ = false;
    }
  } catch (...) {
    Clear();
    throw;
  }
}

void TCatalog::SaveToStream(TWriteStream& s) const {
  WriteCompressedInt(s, static_cast<int32_t>(items_.size()));
  for (const auto& item : items_) {
    WriteCompressedInt(s, item->ID);
    item->SaveToStream(s);
  }
}

namespace {

// The first item whose ID is not below id, or end. It relies on items_ being sorted by ID, as
// every insertion here keeps it.
auto LowerById(const std::vector<std::unique_ptr<TCatalogItem>>& items, int32_t id) {
  return std::lower_bound(items.begin(), items.end(), id,
                          [](const std::unique_ptr<TCatalogItem>& it, int32_t v) { return it->ID < v; });
}

}  // namespace

TCatalogItem* TCatalog::Find(int32_t id) const {
  if (items_.empty() || items_.back()->ID < id) return nullptr;
  // Shortcut for dense catalogs, where ID n sits at index n - 1. With IDs 1, 3, 7 a search for 3
  // finds 7 at index 2 and falls through to the binary search.
  if (id > 0 && items_.size() >= static_cast<size_t>(id) && items_[id - 1]->ID == id) return items_[id - 1].get();
  auto it = LowerById(items_, id);
  return it != items_.end() && (*it)->ID == id ? it->get() : nullptr;
}

TCatalogItem& TCatalog::GetOrCreate(int32_t id) {
  if (items_.empty() || items_.back()->ID < id) {
    items_.push_back(NewItem(id));
    return *items_.back();
  }
  // Cannot be end, because the last ID is at least id here. With IDs 1 and 4, asking for 3 gives
  // the position of 4, and the new item goes in before it.
  auto it = LowerById(items_, id);
  if ((*it)->ID == id) return **it;
  return **items_.insert(it, NewItem(id));
}

TCatalogItem& TCatalog::Append() {
  // Gaps are not filled: after 1, 2, 7 the new ID is 8.
  int32_t id = items_.empty() ? 1 : items_.back()->ID + 1;
  items_.push_back(NewItem(id));
  return *items_.back();
}

void TCatalog::DeleteAndRenumber(int32_t id) {
  auto it = LowerById(items_, id);
  if (it == items_.end() || (*it)->ID != id) return;
  it = items_.erase(it);
  // Lowering by one keeps the order and any gaps: deleting 2 from 1, 2, 5 leaves 1, 4. It goes
  // through SetID so that an item class can override what renumbering does.
  for (; it != items_.end(); ++it) (*it)->SetID((*it)->ID - 1);
}

std::unique_ptr<TCatalogItem> TCatalog::Release(size_t index) {
  if (index >= items_.size()) return nullptr;
  // The emptied slot is erased right after the move, since the lookups dereference every pointer
  // they meet in items_.
  std::unique_ptr<TCatalogItem> item = std::move(items_[index]);
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
  return item;
}

void TCatalog::Resize(int32_t n) {
  Clear();
  // A count of zero or less leaves the catalog empty.
  for (int32_t id = 1; id <= n; ++id) items_.push_back(NewItem(id));
}

// Takes a position from 0, whereas ById takes an ID: in a dense catalog index 0 is ID 1.
TCatalogItem& TCatalog::ByIndex(size_t index) const {
  auto* item = ItemAt(index);
  if (!item) throw Error(notFoundMessage_);
  return *item;
}

TCatalogItem& TCatalog::ById(int32_t id) const {
  auto* item = Find(id);
  if (!item) throw Error(notFoundMessage_);
  return *item;
}

}  // namespace qav
