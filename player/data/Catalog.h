// Records and catalogs of the chunk encoding: the field descriptor, the record
// base with its generic reader and writer, numbered records and catalogs of them.
//
// Note: the editor's clipboard operations on records and catalogs are left out on
// purpose; the player never uses them.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "player/data/StreamUtils.h"

namespace qav {

// The eight field kinds of a chunk; None marks a code the record does not describe.
enum class TFieldKind : uint8_t { Int = 0, Bytes = 1, Blob = 2, Str = 3, Catalog = 4, Item = 5, Bool = 6, Real = 7, None = 8 };

// How an Int field is held in memory; narrower members keep the low bits.
enum class TIntWidth : uint8_t { I32, I16, U16, I8, U8 };

// How a block's bytes read best (for the file tool; the reader and writer ignore it).
enum class TFieldHint : uint8_t { None, EventScript, MoveRoute, Words16, Ints32 };

class TCatalog;
class TCatalogBaseItem;

// The value of a converted field's chunk, held by its descriptor between the record
// and the stream (the record keeps the value in another form).
struct TStoredValue {
  int32_t integer = 0;        // Int
  bool flag = false;          // Bool
  double real = 0;            // Real
  std::string text;           // Str
  std::vector<uint8_t> block; // Blob

  // The member that holds a value of kind `k`.
  void* For(TFieldKind k);
};

// Field descriptor: what one chunk code of a record holds. Filled by a record's
// DescribeField, used by the generic reader and writer (and by the file tool,
// which also uses `name`).
//   data points at: Int  the integer member (width in intWidth)
//                   Bytes `size` bytes of the member
//                   Blob  a std::vector<uint8_t>
//                   Str   a std::string (bytes in the game's code page)
//                   Catalog a TCatalog, Item a TCatalogBaseItem
//                   Bool  a bool, Real a double
// A converted field (`read` set) is described by its stored value: `data` points into
// `stored`, which the writer's describe has filled from the record; after a chunk has
// been read into it, the reader calls `read` to hand it to `owner`. A descriptor that
// points into itself is not copied.
struct TCatalogVarData {
  TCatalogVarData() = default;
  TCatalogVarData(const TCatalogVarData&) = delete;
  TCatalogVarData& operator=(const TCatalogVarData&) = delete;

  TFieldKind kind = TFieldKind::None;
  void* data = nullptr;
  uint32_t size = 0;
  int32_t defaultInt = 0;
  bool defaultFlag = false;
  double defaultReal = 0;
  bool omitWhenEmpty = false;
  TIntWidth intWidth = TIntWidth::I32;
  const char* name = "";
  TFieldHint hint = TFieldHint::None;
  TStoredValue stored;
  void (*read)(TCatalogBaseItem& owner, void* stored) = nullptr;
  // Instead of `read`, for a Blob: takes the chunk's bytes where they lie.
  void (*readBytes)(TCatalogBaseItem& owner, std::span<const uint8_t> bytes) = nullptr;
  TCatalogBaseItem* owner = nullptr;

  // Back to "no field" for the next code (the stored value is left as it is: a
  // describe that points into it fills it, a read overwrites it).
  void Reset() {
    kind = TFieldKind::None;
    data = nullptr;
    size = 0;
    defaultInt = 0;
    defaultFlag = false;
    defaultReal = 0;
    omitWhenEmpty = false;
    intWidth = TIntWidth::I32;
    name = "";
    hint = TFieldHint::None;
    read = nullptr;
    readBytes = nullptr;
    owner = nullptr;
  }

  void SetInt(int32_t& field, int32_t def);
  void SetBool(bool& field, bool def);
  void SetReal(double& field, double def);
  void SetStr(std::string& field, bool omitIfEmpty);
  // Bytes, Blob, Item and Catalog; the integer default becomes the largest int32.
  void SetGeneral(TFieldKind k, void* field, uint32_t byteSize);
  void SetItem(TCatalogBaseItem& item);
  void SetCatalog(TCatalog& catalog);
};

int32_t LoadIntField(const void* p, TIntWidth w);
void StoreIntField(void* p, TIntWidth w, int32_t v);

// Base of every record: a list of chunks, each described by DescribeField.
class TCatalogBaseItem {
public:
  virtual ~TCatalogBaseItem() = default;

  // Fills `d` for `code`, or leaves kind None. `reading` is true when the reader
  // asks and false when the writer asks: a record may describe a field only for
  // one of them (tables written only when changed, layers sized by the map).
  // When writing, it must not change the record.
  virtual void DescribeField(int32_t code, TCatalogVarData& d, bool reading) = 0;
  // Sets every field to its initial value.
  virtual void Clear() {}
  // Clear, then copy through the encoding. Records may override with a field copy.
  virtual void Assign(const TCatalogBaseItem& source);
  // Clear, then read chunks until code 0 (or the end of the enclosing chunk).
  virtual void LoadFromStream(TReadStream& s);
  // Writes every described code from 1 to LastCode() in ascending order, leaving
  // out defaults as the kinds say (and empty blocks marked omit when empty), then code 0.
  virtual void SaveToStream(TWriteStream& s) const;
  // The highest code the record describes (the writer stops there); at most 999.
  virtual int32_t LastCode() const { return 999; }

private:
  friend class TCatalog;
  // Set by a catalog while it loads an item it has just constructed (and so
  // cleared): the load skips its own Clear.
  bool justMade_ = false;
};

// A record numbered by ID (1-based) within its catalog.
class TCatalogItem : public TCatalogBaseItem {
public:
  explicit TCatalogItem(int32_t id) : ID(id) {}
  virtual void SetID(int32_t value) { ID = value; }

  int32_t ID;
};

// An ordered list of owned items, sorted by ascending ID (IDs need not be dense).
class TCatalog {
public:
  explicit TCatalog(const char* notFoundMessage = "") : notFoundMessage_(notFoundMessage) {}
  virtual ~TCatalog() = default;
  TCatalog(const TCatalog&) = delete;
  TCatalog& operator=(const TCatalog&) = delete;

  // The item class's constructor.
  virtual std::unique_ptr<TCatalogItem> NewItem(int32_t id) const = 0;

  virtual void LoadItemAt(size_t index, TReadStream& s);
  virtual void SaveItemAt(size_t index, TWriteStream& s) const;
  // Clear, then GetOrCreate each source ID and Assign from the source item.
  virtual void Assign(const TCatalog& source);
  // Count, then per item its ID and chunk list. A load that fails leaves the
  // catalog empty and passes the error on.
  virtual void LoadFromStream(TReadStream& s);
  virtual void SaveToStream(TWriteStream& s) const;

  void Clear() { items_.clear(); }
  size_t Count() const { return items_.size(); }
  // Nil when index is not below Count.
  TCatalogItem* ItemAt(size_t index) const { return index < items_.size() ? items_[index].get() : nullptr; }
  TCatalogItem* Find(int32_t id) const;
  TCatalogItem& GetOrCreate(int32_t id);
  // A new item with ID = last ID + 1 (1 when empty).
  TCatalogItem& Append();
  // Frees the item with that ID and lowers the IDs of the items after it by one.
  void DeleteAndRenumber(int32_t id);
  // Takes the item at `index` out of the catalog and hands it to the caller (the other
  // items keep their IDs); null past the end. Lets an owner keep an item alive while
  // code that still uses it finishes.
  std::unique_ptr<TCatalogItem> Release(size_t index);
  // Clear, then items 1..n.
  void Resize(int32_t n);

  // The fixed message of this catalog's lookups.
  const char* NotFoundMessage() const { return notFoundMessage_; }
  // Lookups that raise the fixed message when nothing is found.
  TCatalogItem& ByIndex(size_t index) const;
  TCatalogItem& ById(int32_t id) const;

private:
  std::vector<std::unique_ptr<TCatalogItem>> items_;
  const char* notFoundMessage_;
};

// A catalog of one item class, with typed accessors.
template <class T>
class TCatalogOf : public TCatalog {
public:
  using TCatalog::TCatalog;
  using Item = T;

  std::unique_ptr<TCatalogItem> NewItem(int32_t id) const override { return std::make_unique<T>(id); }

  T* ItemAt(size_t index) const { return static_cast<T*>(TCatalog::ItemAt(index)); }
  T* Find(int32_t id) const { return static_cast<T*>(TCatalog::Find(id)); }
  T& GetOrCreate(int32_t id) { return static_cast<T&>(TCatalog::GetOrCreate(id)); }
  T& Append() { return static_cast<T&>(TCatalog::Append()); }
  T& ByIndex(size_t index) const { return static_cast<T&>(TCatalog::ByIndex(index)); }
  T& ById(int32_t id) const { return static_cast<T&>(TCatalog::ById(id)); }
};

}  // namespace qav
