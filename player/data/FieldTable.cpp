// Record tables: lookup by code and clearing to the rows' initial values.
#include "player/data/FieldTable.h"

#include <algorithm>
#include <cstring>

namespace qav {

// Turns a record's rows into a lookup by chunk code and a fast way to reset the record. The
// constructor sorts and checks the rows, then builds the index that Find uses. Describe answers
// for one code at a time, pointing the caller at the member itself or, for a converted row, at
// temporary storage. ClearFields follows a plan that PlanFor builds from the first record it sees
// and reuses afterwards, so one table must serve records of one class only.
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
  // A run's codes all lead to the same row: a run at 7 with count 3 is found by 7, 8 and 9.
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
    // A converted value has no member of the stored type to point at, so it passes through storage
    // inside `d` and must be used while `d` lives.
    d.data = d.stored.For(r->kind);
    d.read = r->read;
    d.readBytes = r->readBytes;
    d.owner = &record;
    // Only writing needs the value computed; when reading, the storage is filled from the chunk
    // and then handed to `read`.
    if (!reading) r->write(record, d.data);
  } else if (r->element) {
    // With code 7 and first 0, asking for code 9 gives element 0 + (9 - 7) = 2.
    d.data = r->element(record, static_cast<size_t>(r->first + (code - r->code)));
  } else {
    d.data = r->field(record);
  }
  return true;
}

namespace {

// The value a plain row's member holds when cleared, as its bytes.
void InitialBytes(const TFieldRow& r, uint8_t* out, uint32_t size) {
  switch (r.kind) {
    case TFieldKind::Int: StoreIntField(out, r.width, r.defaultInt); break;
    case TFieldKind::Bool: *out = r.defaultInt != 0 ? 1 : 0; break;
    case TFieldKind::Real: std::memcpy(out, &r.defaultReal, sizeof(double)); break;
    // Bytes rows keep their fill byte in defaultInt, and it is repeated over the whole member.
    default: std::memset(out, static_cast<uint8_t>(r.defaultInt), size); break;
  }
}

// Int rows leave `size` at 0, so their byte count comes from the width. It must cover what
// StoreIntField writes for that width.
uint32_t IntBytes(TIntWidth w) {
  switch (w) {
    case TIntWidth::I32: return 4;
    case TIntWidth::I16:
    case TIntWidth::U16: return 2;
    default: return 1;
  }
}

}  // namespace

// Where a record's fields lie (byte offsets from the record) and what clearing writes.
struct TFieldTable::ClearPlan {
  struct Run {
    uint32_t offset, size, image;  // `size` bytes of `image` from `image`
  };
  struct Text {
    uint32_t offset;
    const char* initial;
  };
  std::vector<Run> runs;
  std::vector<uint8_t> image;
  std::vector<Text> texts;
  std::vector<uint32_t> blobs, items, catalogs;
  // These point into rows_, which must therefore stay unchanged once the plan exists.
  std::vector<const TFieldRow*> converted;
};

TFieldTable::TFieldTable() = default;
TFieldTable::~TFieldTable() = default;

const TFieldTable::ClearPlan& TFieldTable::PlanFor(TCatalogBaseItem& record) const {
  // Threads clearing their first records at the same time wait for one plan. If building throws,
  // plan_ stays unset and a later call tries again.
  std::call_once(planOnce_, [&] {
    auto plan = std::make_unique<ClearPlan>();
    auto* base = reinterpret_cast<uint8_t*>(&record);
    auto offset = [&](void* p) { return static_cast<uint32_t>(static_cast<uint8_t*>(p) - base); };
    struct Plain {
      uint32_t offset, size;
      std::vector<uint8_t> bytes;
    };
    std::vector<Plain> plain;
    auto add = [&](const TFieldRow& r, void* p) {
      switch (r.kind) {
        case TFieldKind::Int:
        case TFieldKind::Bool:
        case TFieldKind::Real:
        case TFieldKind::Bytes: {
          const uint32_t size = r.kind == TFieldKind::Int ? IntBytes(r.width) : r.size;
          Plain v{offset(p), size, std::vector<uint8_t>(size)};
          InitialBytes(r, v.bytes.data(), size);
          plain.push_back(std::move(v));
          break;
        }
        case TFieldKind::Str: plan->texts.push_back({offset(p), r.clearText}); break;
        case TFieldKind::Blob: plan->blobs.push_back(offset(p)); break;
        // The row's function converts to TCatalogBaseItem* before the address becomes void*, so
        // this offset leads to the base part that ClearFields casts back to. Catalogs work
        // likewise.
        case TFieldKind::Item: plan->items.push_back(offset(p)); break;
        case TFieldKind::Catalog: plan->catalogs.push_back(offset(p)); break;
        case TFieldKind::None: break;
      }
    };
    for (const auto& r : rows_) {
      // Converted rows are kept out of the byte copy, since their value can only be set through
      // `read`.
      if (r.read) plan->converted.push_back(&r);
      else if (r.element)
        for (int32_t i = 0; i < r.count; ++i) add(r, r.element(record, static_cast<size_t>(r.first + i)));
      else add(r, r.field(record));
    }
    // Plain members that lie next to each other are cleared by one copy.
    std::sort(plain.begin(), plain.end(), [](const Plain& a, const Plain& b) { return a.offset < b.offset; });
    // Members at offsets 8 (4 bytes), 12 (1 byte) and 16 (4 bytes) give two runs: 5 bytes at 8
    // from image 0, and 4 bytes at 16 from image 5. The gap at 13 starts a new run, so bytes no
    // row describes are left alone.
    for (const auto& v : plain) {
      auto& runs = plan->runs;
      if (runs.empty() || runs.back().offset + runs.back().size != v.offset)
        runs.push_back({v.offset, 0, static_cast<uint32_t>(plan->image.size())});
      runs.back().size += v.size;
      plan->image.insert(plan->image.end(), v.bytes.begin(), v.bytes.end());
    }
    plan_ = std::move(plan);
  });
  return *plan_;
}

void TFieldTable::ClearFields(TCatalogBaseItem& record) const {
  const ClearPlan& plan = PlanFor(record);
  auto* base = reinterpret_cast<uint8_t*>(&record);
  for (const auto& run : plan.runs) std::memcpy(base + run.offset, plan.image.data() + run.image, run.size);
  for (const auto& t : plan.texts) {
    // Texts, blocks and nested objects own memory, so they are reset through their own types and
    // never overwritten bytewise.
    auto& text = *reinterpret_cast<std::string*>(base + t.offset);
    if (*t.initial) text = t.initial;
    else text.clear();
  }
  for (uint32_t at : plan.blobs) reinterpret_cast<std::vector<uint8_t>*>(base + at)->clear();
  for (uint32_t at : plan.items) reinterpret_cast<TCatalogBaseItem*>(base + at)->Clear();
  for (uint32_t at : plan.catalogs) reinterpret_cast<TCatalog*>(base + at)->Clear();
  // The default in its stored form, handed to the record like a value read; after the
  // plain fields, so a Load that looks at them sees them cleared.
  for (const TFieldRow* r : plan.converted) {
    // `read` casts the void pointer back to the row's stored type, so each case must pass a
    // variable of exactly that type.
    switch (r->kind) {
      case TFieldKind::Int: {
        int32_t v = r->defaultInt;
        r->read(record, &v);
        break;
      }
      case TFieldKind::Bool: {
        bool v = r->defaultInt != 0;
        r->read(record, &v);
        break;
      }
      case TFieldKind::Real: {
        double v = r->defaultReal;
        r->read(record, &v);
        break;
      }
      case TFieldKind::Str: {
        std::string v;
        r->read(record, &v);
        break;
      }
      // Blob is the one kind left that a converted row can have. Even a Load that takes a span is
      // reached through `read` here, with an empty block.
      default: {
        std::vector<uint8_t> v;
        r->read(record, &v);
        break;
      }
    }
  }
}

}  // namespace qav
