// Records described as tables: one row per chunk code (code, kind, field, size,
// default), checked at compile time against the member's type. The generic reader
// and writer of Catalog.h do the rest.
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
//   };
//   class TLcfThing : public TCatalogOf<TLcfThingItem> {
//   public:
//     TLcfThing() : TCatalogOf("指定的...為無效。") {}
//   };
//
//   // LD_Thing.cpp
//   const TFieldTable& TLcfThingItem::Fields() {
//     static const TFieldTable table{
//         StrField<&TLcfThingItem::name>(1, "name", kOmitEmpty),
//         IntField<&TLcfThingItem::power>(2, "power", 10),
//         BytesField<&TLcfThingItem::kind>(3, "kind", 0),
//         BytesField<&TLcfThingItem::table>(4, "table"),
//         BlobField<&TLcfThingItem::list>(5, "list"),
//         ItemField<&TLcfThingItem::music>(6, "music"),
//     };
//     return table;
//   }
//
// Clear() (from TTableRecord) sets every row's field to its default: Int, Bool,
// Real and Str to the row's default, Bytes to the row's fill byte, Blob empty,
// Item and Catalog to their own Clear. A record whose initial values differ from
// that overrides Clear, calls TTableRecord::Clear() and then sets the rest.
// A record that reads or writes some code differently (written only when changed,
// sized by other fields) overrides DescribeField, handles those codes and passes
// the others to TTableRecord::DescribeField.
#pragma once
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include "player/data/Catalog.h"

namespace qav {

static_assert(std::endian::native == std::endian::little,
              "Bytes fields hold little-endian entries as they are in memory");

inline constexpr bool kOmitEmpty = true;   // Str: leave the chunk out when empty
inline constexpr bool kWriteEmpty = false; // Str: always write the chunk

// One row of a record table. `field` gives the member's address in a record.
struct TFieldRow {
  int32_t code = 0;
  TFieldKind kind = TFieldKind::None;
  const char* name = "";
  void* (*field)(TCatalogBaseItem&) = nullptr;
  uint32_t size = 0;
  int32_t defaultInt = 0;     // Int default; Bytes fill byte; Bool default (0/1)
  double defaultReal = 0;
  bool omitWhenEmpty = false;
  TIntWidth width = TIntWidth::I32;
  const char* clearText = ""; // Str initial value
  TFieldHint hint = TFieldHint::None;

  // The same row with a reading hint for the file tool.
  TFieldRow With(TFieldHint h) const {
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

}  // namespace field_detail

// Int: a compressed integer, written unless equal to `def`.
template <auto M>
TFieldRow IntField(int32_t code, const char* name, int32_t def) {
  TFieldRow r;
  r.code = code, r.kind = TFieldKind::Int, r.name = name, r.field = &field_detail::Address<M>;
  r.defaultInt = def, r.width = field_detail::WidthOf<field_detail::TypeOf<M>>();
  return r;
}

// Bool: one byte, written unless equal to `def`.
template <auto M>
TFieldRow BoolField(int32_t code, const char* name, bool def) {
  static_assert(std::is_same_v<field_detail::TypeOf<M>, bool>, "Bool fields are bool");
  TFieldRow r;
  r.code = code, r.kind = TFieldKind::Bool, r.name = name, r.field = &field_detail::Address<M>;
  r.size = 1, r.defaultInt = def ? 1 : 0;
  return r;
}

// Real: an 8-byte double, written unless equal to `def`.
template <auto M>
TFieldRow RealField(int32_t code, const char* name, double def) {
  static_assert(std::is_same_v<field_detail::TypeOf<M>, double>, "Real fields are double");
  TFieldRow r;
  r.code = code, r.kind = TFieldKind::Real, r.name = name, r.field = &field_detail::Address<M>;
  r.size = 8, r.defaultReal = def;
  return r;
}

// Str: a byte string; `initial` is the value Clear gives it.
template <auto M>
TFieldRow StrField(int32_t code, const char* name, bool omitWhenEmpty, const char* initial = "") {
  static_assert(std::is_same_v<field_detail::TypeOf<M>, std::string>, "Str fields are std::string");
  TFieldRow r;
  r.code = code, r.kind = TFieldKind::Str, r.name = name, r.field = &field_detail::Address<M>;
  r.omitWhenEmpty = omitWhenEmpty, r.clearText = initial;
  return r;
}

// Bytes: the member's bytes as they are (a byte, a std::array of integers, ...);
// Clear fills every byte with `fill`.
template <auto M>
TFieldRow BytesField(int32_t code, const char* name, uint8_t fill = 0) {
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
TFieldRow BlobField(int32_t code, const char* name) {
  static_assert(std::is_same_v<field_detail::TypeOf<M>, std::vector<uint8_t>>, "Blob fields are std::vector<uint8_t>");
  TFieldRow r;
  r.code = code, r.kind = TFieldKind::Blob, r.name = name, r.field = &field_detail::Address<M>;
  r.defaultInt = INT32_MAX;
  return r;
}

// Item: an owned nested record.
template <auto M>
TFieldRow ItemField(int32_t code, const char* name) {
  static_assert(std::is_base_of_v<TCatalogBaseItem, field_detail::TypeOf<M>>, "Item fields are records");
  TFieldRow r;
  r.code = code, r.kind = TFieldKind::Item, r.name = name, r.field = &field_detail::ItemAddress<M>;
  r.defaultInt = INT32_MAX;
  return r;
}

// Catalog: an owned nested catalog.
template <auto M>
TFieldRow CatalogField(int32_t code, const char* name) {
  static_assert(std::is_base_of_v<TCatalog, field_detail::TypeOf<M>>, "Catalog fields are catalogs");
  TFieldRow r;
  r.code = code, r.kind = TFieldKind::Catalog, r.name = name, r.field = &field_detail::CatalogAddress<M>;
  r.defaultInt = INT32_MAX;
  return r;
}

// A record's rows, sorted by code, with a direct index by code.
class TFieldTable {
public:
  TFieldTable(std::initializer_list<TFieldRow> rows) : TFieldTable(std::vector<TFieldRow>(rows)) {}
  // Rows made by code (a record with many fields of one pattern).
  explicit TFieldTable(std::vector<TFieldRow> rows);

  const TFieldRow* Find(int32_t code) const {
    if (code <= 0 || code >= static_cast<int32_t>(index_.size())) return nullptr;
    int16_t i = index_[code];
    return i < 0 ? nullptr : &rows_[i];
  }
  // Fills `d` from the row of `code`; false (kind None) when there is none.
  bool Describe(TCatalogBaseItem& record, int32_t code, TCatalogVarData& d) const;
  // Sets every row's field of `record` to its initial value.
  void ClearFields(TCatalogBaseItem& record) const;
  int32_t LastCode() const { return rows_.empty() ? 0 : rows_.back().code; }
  const std::vector<TFieldRow>& Rows() const { return rows_; }

private:
  std::vector<TFieldRow> rows_;
  std::vector<int16_t> index_;
};

// Base of a record described by a table: R provides `static const TFieldTable& Fields()`.
template <class R, class Base = TCatalogBaseItem>
class TTableRecord : public Base {
public:
  using Base::Base;
  void DescribeField(int32_t code, TCatalogVarData& d, bool) override { R::Fields().Describe(*this, code, d); }
  // The table's initial values first, then the base's own (a base that keeps an
  // encoded block sets it after the table has cleared the block's fields).
  void Clear() override {
    R::Fields().ClearFields(*this);
    Base::Clear();
  }
  int32_t LastCode() const override { return R::Fields().LastCode(); }
};

}  // namespace qav
