// The places of the screen effects and the pictures in the game state until their state
// objects exist: saved in their cleared form; a file's sections are read and dropped.
#pragma once
#include <cstdint>
#include <string>

#include "player/data/FieldTable.h"

namespace qav {

// The screen effects' place (section 102): a record without fields.
class TClearedScreen : public TTableRecord<TClearedScreen> {
public:
  TClearedScreen() { Clear(); }
  static const TFieldTable& Fields() {
    static const TFieldTable table{};
    return table;
  }
};

// A picture slot as cleared: no file (the only field a cleared picture writes).
class TClearedPictureItem : public TTableRecord<TClearedPictureItem, TCatalogItem> {
public:
  explicit TClearedPictureItem(int32_t id) : TTableRecord(id) { Clear(); }
  static const TFieldTable& Fields() {
    static const TFieldTable table{StrField<&TClearedPictureItem::file>(1, "file", kWriteEmpty)};
    return table;
  }
  std::string file;
};

inline constexpr int32_t kPictureCount = 50;

// The pictures' place (section 103): fifty cleared slots.
class TClearedPictures : public TCatalogOf<TClearedPictureItem> {
public:
  TClearedPictures() { Reset(); }
  void Reset() { Resize(kPictureCount); }
};

}  // namespace qav
