// Record tables: lookup by code and clearing to the rows' initial values.
#include "player/data/FieldTable.h"

#include <algorithm>
#include <cstring>

namespace qav {

TFieldTable::TFieldTable(std::vector<TFieldRow> rows) : rows_(std::move(rows)) {
  std::stable_sort(rows_.begin(), rows_.end(), [](const TFieldRow& a, const TFieldRow& b) { return a.code < b.code; });
  for (size_t i = 0; i < rows_.size(); ++i) {
    const auto& r = rows_[i];
    if (r.code <= 0 || r.count <= 0 || r.LastCode() > 999) Fail("FieldTable", "chunk codes are 1..999");
    if (i > 0 && rows_[i - 1].LastCode() >= r.code) Fail("FieldTable", "a chunk code appears twice");
  }
  index_.assign(LastCode() + 1, -1);
  for (size_t i = 0; i < rows_.size(); ++i)
    for (int32_t code = rows_[i].code; code <= rows_[i].LastCode(); ++code) index_[code] = static_cast<int16_t>(i);
}

bool TFieldTable::Describe(TCatalogBaseItem& record, int32_t code, TCatalogVarData& d, bool reading) const {
  const TFieldRow* r = Find(code);
  if (!r) return false;
  d.kind = r->kind;
  d.size = r->size;
  d.defaultInt = r->defaultInt;
  d.defaultFlag = r->defaultInt != 0;
  d.defaultReal = r->defaultReal;
  d.omitWhenEmpty = r->omitWhenEmpty;
  d.intWidth = r->width;
  d.name = r->name;
  d.hint = r->hint;
  if (r->read) {
    d.data = d.stored.For(r->kind);
    d.read = r->read;
    d.owner = &record;
    if (!reading) r->write(record, d.data);
  } else if (r->element) {
    d.data = r->element(record, static_cast<size_t>(r->first + (code - r->code)));
  } else {
    d.data = r->field(record);
  }
  return true;
}

namespace {

void ClearField(const TFieldRow& r, void* p) {
  switch (r.kind) {
    case TFieldKind::Int: StoreIntField(p, r.width, r.defaultInt); break;
    case TFieldKind::Bool: *static_cast<bool*>(p) = r.defaultInt != 0; break;
    case TFieldKind::Real: *static_cast<double*>(p) = r.defaultReal; break;
    case TFieldKind::Str: *static_cast<std::string*>(p) = r.clearText; break;
    case TFieldKind::Bytes: std::memset(p, static_cast<uint8_t>(r.defaultInt), r.size); break;
    case TFieldKind::Blob: static_cast<std::vector<uint8_t>*>(p)->clear(); break;
    case TFieldKind::Item: static_cast<TCatalogBaseItem*>(p)->Clear(); break;
    case TFieldKind::Catalog: static_cast<TCatalog*>(p)->Clear(); break;
    case TFieldKind::None: break;
  }
}

}  // namespace

void TFieldTable::ClearFields(TCatalogBaseItem& record) const {
  for (const auto& r : rows_) {
    if (r.read) {
      // The default in its stored form, handed to the record like a value read.
      TStoredValue v;
      v.integer = r.defaultInt;
      v.flag = r.defaultInt != 0;
      v.real = r.defaultReal;
      r.read(record, v.For(r.kind));
    } else if (r.element) {
      for (int32_t i = 0; i < r.count; ++i) ClearField(r, r.element(record, static_cast<size_t>(r.first + i)));
    } else {
      ClearField(r, r.field(record));
    }
  }
}

}  // namespace qav
