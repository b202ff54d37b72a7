// Records described as tables: one row per chunk code (code, kind, field, size,
// default), checked at compile time against the member's type, and each table's codes
// checked at compile time to be unique and ascending. The generic reader and writer of
// Catalog.h do the rest.
//
// How to describe a record (TLcfMusic in LD_Music.h/.cpp is the model to copy):
//
//   // LD_Thing.h
//   class TLcfThingItem : public TTableRecord<TLcfThingItem, TCatalogItem> {
//   public:
//     explicit TLcfThingItem(int32_t id) : TTableRecord(id) { Clear(); }
//     static const TFieldTable& Fields();
//     std::string name;
//     int32_t power = 0;
//     uint8_t kind = 0;                        // Bytes size 1
//     std::array<uint16_t, 4> table{};         // Bytes size 8 (little-endian entries)
//     std::vector<uint8_t> list;               // Blob
//     TLcfMusic music;                         // Item (owned, refilled by loads)
//     std::array<TLcfSound, 3> sounds;         // Item per element, a run of codes
//     std::vector<int32_t> ids;                // held as a list, stored as 16-bit words
//   };
//   class TLcfThing : public TCatalogOf<TLcfThingItem> {
//   public:
//     TLcfThing() : TCatalogOf("指定的...為無效。") {}
//   };
//
//   // LD_Thing.cpp
//   const TFieldTable& TLcfThingItem::Fields() {
//     using T = TLcfThingItem;
//     static const TFieldTable table{TFieldRows{{TFieldRows{{
//         StrField<&T::name>(1, "name", kOmitEmpty),
//         IntField<&T::power>(2, "power", 10),
//         BytesField<&T::kind>(3, "kind", 0),
//         BytesField<&T::table>(4, "table"),
//         BlobField<&T::list>(5, "list"),
//         ItemField<&T::music>(6, "music"),
//         ArrayField<&T::sounds>(7, "sound"),          // codes 7, 8, 9: sounds[0..2]
//         ConvertField<&LoadIds, &SaveIds>(10, "ids", kWriteEmpty),
//     }}}}};
//     return table;
//   }
//
// Rows must be listed by ascending code, each code once (a run of codes counts as all
// of its codes); TFieldRows checks this while compiling, so a table like
//   TFieldRows{{IntField<&T::a>(2, "a", 0), IntField<&T::b>(2, "b", 0)}}
// does not build ("call to non-constexpr function ...CodesMustBeUniqueAndAscending").
//
// Runs of codes: ArrayField<&T::array>(firstCode, name[, default][, {first, count}])
// binds code firstCode + i to element first + i of a std::array member, for `count`
// elements (all of them by default). Elements that are records are Item chunks;
// int32_t elements are Int, bool elements Bool (`default` as for those rows), and
// uint8_t elements one-byte Bytes chunks (`default` is the fill byte).
//
// Converted rows: ConvertField<Load, Save>(code, name, default) for a value the record
// holds in another form than the chunk stores (a list kept decoded, a count of a
// list, a value that lives elsewhere). `Save` is a function `Stored(const T&)` that
// computes the stored value for the writer without changing the record; `Load` is a
// function `void(T&, Stored)` that takes a value read from a chunk, or a member
// `Stored T::*` to read the value into. Stored is int32_t (Int), bool (Bool), double
// (Real), std::string (Str) or std::vector<uint8_t> (Blob); `default` is the Int, Bool
// or Real default, or for Str and Blob whether to leave the chunk out when empty.
// Load runs only for a chunk that was read whole; chunks come in ascending order, so a
// Load may use what the record's lower codes have loaded (a count that bounds a list).
//
// Clear() (from TTableRecord) sets every row's field to its default: Int, Bool,
// Real and Str to the row's default, Bytes to the row's fill byte, Blob empty,
// Item and Catalog to their own Clear, each element of a run likewise, and a
// converted row through its Load given the default (an empty text or block).
// A record whose initial values differ from that overrides Clear, calls
// TTableRecord::Clear() and then sets the rest.
// A record that reads or writes some code differently (written only when changed,
// sized by other fields) overrides DescribeField, handles those codes and passes
// the others to TTableRecord::DescribeField.
#pragma once
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "player/data/Catalog.h"

namespace qav {

static_assert(std::endian::native == std::endian::little,
              "Bytes fields hold little-endian entries as they are in memory");

inline constexpr bool kOmitEmpty = true;   // Str: leave the chunk out when empty
inline constexpr bool kWriteEmpty = false; // Str: always write the chunk

// One row of a record table: one chunk code, or a run of `count` codes.
struct TFieldRow {
  int32_t code = 0;
  TFieldKind kind = TFieldKind::None;
  const char* name = "";
  // The member's address in a record (plain rows).
  void* (*field)(TCatalogBaseItem&) = nullptr;
  uint32_t size = 0;
  int32_t defaultInt = 0;     // Int default; Bytes fill byte; Bool default (0/1)
  double defaultReal = 0;
  bool omitWhenEmpty = false;
  TIntWidth width = TIntWidth::I32;
  const char* clearText = ""; // Str initial value
  TFieldHint hint = TFieldHint::None;
  // A run (ArrayField): code + i holds element first + i.
  int32_t count = 1;
  int32_t first = 0;
  void* (*element)(TCatalogBaseItem&, size_t) = nullptr;
  // A converted row (ConvertField): the stored value's way into and out of the record.
  void (*read)(TCatalogBaseItem&, void* stored) = nullptr;
  void (*write)(const TCatalogBaseItem&, void* stored) = nullptr;
  // A converted Blob row whose Load takes the bytes as a span: the reader hands it the
  // chunk's bytes where they lie, without a copy.
  void (*readBytes)(TCatalogBaseItem&, std::span<const uint8_t>) = nullptr;

  int32_t LastCode() const { return code + count - 1; }
  // The same row with a reading hint for the file tool.
  constexpr TFieldRow With(TFieldHint h) const {
    TFieldRow r = *this;
    r.hint = h;
    return r;
  }
};

namespace field_detail {

template <class>
struct Member;
template <class C, class M>
struct Member<M C::*> {
  using Class = C;
  using Type = M;
};

template <auto M>
using ClassOf = typename Member<decltype(M)>::Class;
template <auto M>
using TypeOf = typename Member<decltype(M)>::Type;

template <auto M>
void* Address(TCatalogBaseItem& r) {
  static_assert(std::is_base_of_v<TCatalogBaseItem, ClassOf<M>>, "fields belong to records");
  return &(static_cast<ClassOf<M>&>(r).*M);
}

template <auto M>
void* ItemAddress(TCatalogBaseItem& r) {
  return static_cast<TCatalogBaseItem*>(&(static_cast<ClassOf<M>&>(r).*M));
}

template <auto M>
void* CatalogAddress(TCatalogBaseItem& r) {
  return static_cast<TCatalog*>(&(static_cast<ClassOf<M>&>(r).*M));
}

template <class T>
constexpr TIntWidth WidthOf() {
  if constexpr (std::is_same_v<T, int32_t>) return TIntWidth::I32;
  else if constexpr (std::is_same_v<T, int16_t>) return TIntWidth::I16;
  else if constexpr (std::is_same_v<T, uint16_t>) return TIntWidth::U16;
  else if constexpr (std::is_same_v<T, int8_t>) return TIntWidth::I8;
  else {
    static_assert(std::is_same_v<T, uint8_t>, "Int fields are int32_t, int16_t, uint16_t, int8_t or uint8_t");
    return TIntWidth::U8;
  }
}

// std::array members of ArrayField rows.
template <class>
struct ArrayOf : std::false_type {};
template <class E, size_t N>
struct ArrayOf<std::array<E, N>> : std::true_type {
  using Element = E;
  static constexpr size_t kSize = N;
};

template <auto M>
void* ElementAddress(TCatalogBaseItem& r, size_t i) {
  auto& element = (static_cast<ClassOf<M>&>(r).*M)[i];
  if constexpr (std::is_base_of_v<TCatalogBaseItem, std::remove_reference_t<decltype(element)>>)
    return static_cast<TCatalogBaseItem*>(&element);
  else
    return &element;
}

// The stored value and record of a ConvertField's Save function.
template <class>
struct SaveFn;
template <class R, class S>
struct SaveFn<S (*)(const R&)> {
  using Record = R;
  using Stored = S;
};

template <class S>
constexpr TFieldKind StoredKind() {
  if constexpr (std::is_same_v<S, int32_t>) return TFieldKind::Int;
  else if constexpr (std::is_same_v<S, bool>) return TFieldKind::Bool;
  else if constexpr (std::is_same_v<S, double>) return TFieldKind::Real;
  else if constexpr (std::is_same_v<S, std::string>) return TFieldKind::Str;
  else {
    static_assert(std::is_same_v<S, std::vector<uint8_t>>,
                  "converted fields store int32_t, bool, double, std::string or std::vector<uint8_t>");
    return TFieldKind::Blob;
  }
}

// The third argument of ConvertField: the default of a scalar, omit-when-empty otherwise.
template <class S>
using ConvertDefault = std::conditional_t<std::is_arithmetic_v<S>, S, bool>;

template <auto Load, auto Save>
void ConvertRead(TCatalogBaseItem& r, void* stored) {
  using F = SaveFn<decltype(Save)>;
  auto& record = static_cast<typename F::Record&>(r);
  auto& value = *static_cast<typename F::Stored*>(stored);
  if constexpr (std::is_member_object_pointer_v<decltype(Load)>) {
    static_assert(std::is_same_v<TypeOf<Load>, typename F::Stored>, "Load members hold the stored type");
    record.*Load = std::move(value);
  } else {
    static_assert(std::is_invocable_v<decltype(Load), typename F::Record&, typename F::Stored&&>,
                  "Load takes the record and the stored value");
    Load(record, std::move(value));
  }
}

// ConvertRead for a Load that takes std::span<const uint8_t>.
template <auto Load, auto Save>
void ConvertReadBytes(TCatalogBaseItem& r, std::span<const uint8_t> bytes) {
  using F = SaveFn<decltype(Save)>;
  Load(static_cast<typename F::Record&>(r), bytes);
}

template <auto Load, auto Save>
constexpr bool kLoadTakesBytes = [] {
  using F = SaveFn<decltype(Save)>;
  if constexpr (std::is_member_object_pointer_v<decltype(Load)>) return false;
  else return std::is_invocable_v<decltype(Load), typename F::Record&, std::span<const uint8_t>>;
}();

template <auto Save>
void ConvertWrite(const TCatalogBaseItem& r, void* stored) {
  using F = SaveFn<decltype(Save)>;
  static_assert(std::is_base_of_v<TCatalogBaseItem, typename F::Record>, "fields belong to records");
  *static_cast<typename F::Stored*>(stored) = Save(static_cast<const typename F::Record&>(r));
}

// Called only by a table whose codes are out of order: a compile error that names the fault.
inline void CodesMustBeUniqueAndAscending() {}
// Called only by a row that reaches past its array.
inline void ArrayRunMustFitTheArray() {}

}  // namespace field_detail

// Int: a compressed integer, written unless equal to `def`.
template <auto M>
constexpr TFieldRow IntField(int32_t code, const char* name, int32_t def) {
  TFieldRow r;
  r.code = code, r.kind = TFieldKind::Int, r.name = name, r.field = &field_detail::Address<M>;
  r.defaultInt = def, r.width = field_detail::WidthOf<field_detail::TypeOf<M>>();
  return r;
}

// Bool: one byte, written unless equal to `def`.
template <auto M>
constexpr TFieldRow BoolField(int32_t code, const char* name, bool def) {
  static_assert(std::is_same_v<field_detail::TypeOf<M>, bool>, "Bool fields are bool");
  TFieldRow r;
  r.code = code, r.kind = TFieldKind::Bool, r.name = name, r.field = &field_detail::Address<M>;
  r.size = 1, r.defaultInt = def ? 1 : 0;
  return r;
}

// Real: an 8-byte double, written unless equal to `def`.
template <auto M>
constexpr TFieldRow RealField(int32_t code, const char* name, double def) {
  static_assert(std::is_same_v<field_detail::TypeOf<M>, double>, "Real fields are double");
  TFieldRow r;
  r.code = code, r.kind = TFieldKind::Real, r.name = name, r.field = &field_detail::Address<M>;
  r.size = 8, r.defaultReal = def;
  return r;
}

// Str: a byte string; `initial` is the value Clear gives it.
template <auto M>
constexpr TFieldRow StrField(int32_t code, const char* name, bool omitWhenEmpty, const char* initial = "") {
  static_assert(std::is_same_v<field_detail::TypeOf<M>, std::string>, "Str fields are std::string");
  TFieldRow r;
  r.code = code, r.kind = TFieldKind::Str, r.name = name, r.field = &field_detail::Address<M>;
  r.omitWhenEmpty = omitWhenEmpty, r.clearText = initial;
  return r;
}

// Bytes: the member's bytes as they are (a byte, a std::array of integers, ...);
// Clear fills every byte with `fill`.
template <auto M>
constexpr TFieldRow BytesField(int32_t code, const char* name, uint8_t fill = 0) {
  using T = field_detail::TypeOf<M>;
  static_assert(std::is_trivially_copyable_v<T> && !std::is_same_v<T, bool> && !std::is_pointer_v<T>,
                "Bytes fields are plain values or arrays");
  TFieldRow r;
  r.code = code, r.kind = TFieldKind::Bytes, r.name = name, r.field = &field_detail::Address<M>;
  r.size = sizeof(T), r.defaultInt = fill;
  return r;
}

// Blob: a variable-size block.
template <auto M>
constexpr TFieldRow BlobField(int32_t code, const char* name) {
  static_assert(std::is_same_v<field_detail::TypeOf<M>, std::vector<uint8_t>>, "Blob fields are std::vector<uint8_t>");
  TFieldRow r;
  r.code = code, r.kind = TFieldKind::Blob, r.name = name, r.field = &field_detail::Address<M>;
  r.defaultInt = INT32_MAX;
  return r;
}

// Item: an owned nested record.
template <auto M>
constexpr TFieldRow ItemField(int32_t code, const char* name) {
  static_assert(std::is_base_of_v<TCatalogBaseItem, field_detail::TypeOf<M>>, "Item fields are records");
  TFieldRow r;
  r.code = code, r.kind = TFieldKind::Item, r.name = name, r.field = &field_detail::ItemAddress<M>;
  r.defaultInt = INT32_MAX;
  return r;
}

// Catalog: an owned nested catalog.
template <auto M>
constexpr TFieldRow CatalogField(int32_t code, const char* name) {
  static_assert(std::is_base_of_v<TCatalog, field_detail::TypeOf<M>>, "Catalog fields are catalogs");
  TFieldRow r;
  r.code = code, r.kind = TFieldKind::Catalog, r.name = name, r.field = &field_detail::CatalogAddress<M>;
  r.defaultInt = INT32_MAX;
  return r;
}

// The elements of a std::array that a run of codes holds: `count` from `first`
// (all of them by default).
struct TElementRun {
  int32_t first = 0;
  int32_t count = -1;  // to the end
};

// A run of codes over a std::array member: code firstCode + i holds element
// run.first + i. Elements that are records are Item chunks.
template <auto M>
constexpr TFieldRow ArrayField(int32_t firstCode, const char* name, int32_t def, TElementRun run = {}) {
  using A = field_detail::ArrayOf<field_detail::TypeOf<M>>;
  static_assert(A::value, "ArrayField members are std::array");
  using E = typename A::Element;
  const int32_t size = static_cast<int32_t>(A::kSize);
  if (run.count < 0) run.count = size - run.first;
  if (run.first < 0 || run.count <= 0 || run.first + run.count > size) field_detail::ArrayRunMustFitTheArray();
  TFieldRow r;
  r.code = firstCode, r.name = name, r.count = run.count, r.first = run.first;
  r.element = &field_detail::ElementAddress<M>;
  if constexpr (std::is_base_of_v<TCatalogBaseItem, E>) {
    r.kind = TFieldKind::Item, r.defaultInt = INT32_MAX;
  } else if constexpr (std::is_same_v<E, int32_t>) {
    r.kind = TFieldKind::Int, r.defaultInt = def;
  } else if constexpr (std::is_same_v<E, bool>) {
    r.kind = TFieldKind::Bool, r.size = 1, r.defaultInt = def != 0 ? 1 : 0;
  } else {
    static_assert(std::is_same_v<E, uint8_t>, "ArrayField elements are records, int32_t, bool or uint8_t");
    r.kind = TFieldKind::Bytes, r.size = 1, r.defaultInt = def;
  }
  return r;
}

template <auto M>
constexpr TFieldRow ArrayField(int32_t firstCode, const char* name, TElementRun run = {}) {
  static_assert(std::is_base_of_v<TCatalogBaseItem, typename field_detail::ArrayOf<field_detail::TypeOf<M>>::Element>,
                "only arrays of records go without a default");
  return ArrayField<M>(firstCode, name, 0, run);
}

// A converted field: the writer stores Save(record), the reader hands what it read to
// Load (a function of the record and the value, or a member to read it into).
template <auto Load, auto Save>
constexpr TFieldRow ConvertField(int32_t code, const char* name,
                                 field_detail::ConvertDefault<typename field_detail::SaveFn<decltype(Save)>::Stored> def) {
  using S = typename field_detail::SaveFn<decltype(Save)>::Stored;
  TFieldRow r;
  r.code = code, r.name = name, r.kind = field_detail::StoredKind<S>();
  r.read = &field_detail::ConvertRead<Load, Save>;
  r.write = &field_detail::ConvertWrite<Save>;
  if constexpr (std::is_same_v<S, std::vector<uint8_t>> && field_detail::kLoadTakesBytes<Load, Save>)
    r.readBytes = &field_detail::ConvertReadBytes<Load, Save>;
  if constexpr (std::is_same_v<S, int32_t>) r.defaultInt = def;
  else if constexpr (std::is_same_v<S, bool>) r.size = 1, r.defaultInt = def ? 1 : 0;
  else if constexpr (std::is_same_v<S, double>) r.size = 8, r.defaultReal = def;
  else r.omitWhenEmpty = def, r.defaultInt = std::is_same_v<S, std::string> ? 0 : INT32_MAX;
  return r;
}

// A table's rows, checked while compiling: codes 1..999, unique and ascending.
template <size_t N>
struct TFieldRows {
  std::array<TFieldRow, N> rows{};
  consteval TFieldRows(const TFieldRow (&list)[N]) {
    for (size_t i = 0; i < N; ++i) {
      rows[i] = list[i];
      const bool inRange = list[i].code >= 1 && list[i].count >= 1 && list[i].code + list[i].count - 1 <= 999;
      const bool afterPrevious = i == 0 || list[i - 1].code + list[i - 1].count - 1 < list[i].code;
      if (!inRange || !afterPrevious) field_detail::CodesMustBeUniqueAndAscending();
    }
  }
};
template <size_t N>
TFieldRows(const TFieldRow (&)[N]) -> TFieldRows<N>;

// A record's rows, sorted by code, with a direct index by code.
class TFieldTable {
public:
  TFieldTable();
  TFieldTable(const TFieldTable&) = delete;
  TFieldTable& operator=(const TFieldTable&) = delete;
  ~TFieldTable();
  template <size_t N>
  TFieldTable(const TFieldRows<N>& rows) : TFieldTable(std::vector<TFieldRow>(rows.rows.begin(), rows.rows.end())) {}
  // Rows made by code (a record with many fields of one pattern); checked when built.
  explicit TFieldTable(std::vector<TFieldRow> rows);

  const TFieldRow* Find(int32_t code) const {
    if (code <= 0 || code >= static_cast<int32_t>(index_.size())) return nullptr;
    int16_t i = index_[code];
    return i < 0 ? nullptr : &rows_[i];
  }
  // Fills `d` from the row of `code`; false (kind None) when there is none. When
  // writing, a converted row's stored value is computed from the record.
  bool Describe(TCatalogBaseItem& record, int32_t code, TCatalogVarData& d, bool reading) const;
  // Sets every row's field of `record` to its initial value. The first call learns
  // where each field lies in a record (a member's place is the same in every record of
  // the table's class) and the plain values' initial bytes; every later call copies those
  // bytes in a few runs and resets only texts, blocks, nested records and converted rows.
  void ClearFields(TCatalogBaseItem& record) const;
  int32_t LastCode() const { return rows_.empty() ? 0 : rows_.back().LastCode(); }
  const std::vector<TFieldRow>& Rows() const { return rows_; }

private:
  struct ClearPlan;
  const ClearPlan& PlanFor(TCatalogBaseItem& record) const;

  std::vector<TFieldRow> rows_;
  std::vector<int16_t> index_;
  mutable std::once_flag planOnce_;
  mutable std::unique_ptr<ClearPlan> plan_;
};

// Base of a record described by a table: R provides `static const TFieldTable& Fields()`.
template <class R, class Base = TCatalogBaseItem>
class TTableRecord : public Base {
public:
  using Base::Base;
  void DescribeField(int32_t code, TCatalogVarData& d, bool reading) override {
    R::Fields().Describe(*this, code, d, reading);
  }
  // The table's initial values first, then the base's own (a base that keeps an
  // encoded block sets it after the table has cleared the block's fields).
  void Clear() override {
    R::Fields().ClearFields(*this);
    Base::Clear();
  }
  int32_t LastCode() const override { return R::Fields().LastCode(); }
};

}  // namespace qav
