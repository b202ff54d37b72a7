// Battle animations of the database (section 19): frames of cells, sound and flash timings,
// each record keeping the bytes it was read from so that an unchanged record is parsed once.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "player/data/FieldTable.h"
#include "player/data/LD_Music.h"

namespace qav {

inline constexpr const char* kAnimationNotFound = "指定的戰鬥動畫為無效。";

// A sound, a flash and a shake at one frame of an animation.
class TLcfAnimationTimingItem : public TTableRecord<TLcfAnimationTimingItem, TCatalogItem> {
public:
  explicit TLcfAnimationTimingItem(int32_t id) : TTableRecord(id) { Clear(); }
  static const TFieldTable& Fields();

  int32_t frame = 0;
  TLcfSound sound;
  uint8_t flashScope = 0;  // 0 none, 1 the target, 2 the screen
  int32_t flashRed = 31;
  int32_t flashGreen = 31;
  int32_t flashBlue = 31;
  int32_t flashStrength = 31;
  int32_t shake = 0;       // 0 none, 1 the target, 2 the screen
};

class TLcfAnimationTiming : public TCatalogOf<TLcfAnimationTimingItem> {};

// One cell of a frame.
class TLcfAnimationCellItem : public TTableRecord<TLcfAnimationCellItem, TCatalogItem> {
public:
  explicit TLcfAnimationCellItem(int32_t id) : TTableRecord(id) { Clear(); }
  static const TFieldTable& Fields();

  bool visible = true;
  int32_t cell = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t zoom = 100;
  int32_t red = 100;
  int32_t green = 100;
  int32_t blue = 100;
  int32_t saturation = 100;
  int32_t transparency = 0;
};

class TLcfAnimationCell : public TCatalogOf<TLcfAnimationCellItem> {};

// One frame: the cells drawn in it.
class TLcfAnimationPatternItem : public TTableRecord<TLcfAnimationPatternItem, TCatalogItem> {
public:
  explicit TLcfAnimationPatternItem(int32_t id) : TTableRecord(id) { Clear(); }
  static const TFieldTable& Fields();

  TLcfAnimationCell cells;
};

class TLcfAnimationPattern : public TCatalogOf<TLcfAnimationPatternItem> {};

inline constexpr int kAnimationFrames = 20;  // frames of a new animation

class TLcfAnimationItem : public TTableRecord<TLcfAnimationItem, TCatalogItem> {
public:
  explicit TLcfAnimationItem(int32_t id) : TTableRecord(id) { Clear(); }
  static const TFieldTable& Fields();

  // Twenty empty frames; forgets the kept bytes and marks the record fresh.
  void Clear() override;
  // A fresh record parses and keeps the bytes it consumed. A record that is not fresh
  // only steps over its kept bytes when the stream holds exactly those bytes next;
  // different bytes are parsed as a fresh record would.
  void LoadFromStream(TReadStream& s) override;
  // Writes the kept bytes when not fresh; otherwise serialises the fields.
  void SaveToStream(TWriteStream& s) const override;
  // After changing fields of a loaded record: its next save serialises them.
  void MarkFresh() { fresh_ = true; }
  bool IsFresh() const { return fresh_; }

  std::string name;
  std::string fileName;
  bool largeCells = false;  // folder Battle2 instead of Battle
  TLcfAnimationTiming timings;
  uint8_t scope = 0;        // 0 each target, 1 the whole screen
  uint8_t position = 2;     // 0 top, 1 middle, 2 bottom
  TLcfAnimationPattern frames;

private:
  std::vector<uint8_t> raw_;  // the bytes the last load consumed
  bool fresh_ = true;
};

// The catalog's load does not clear it: it trims records from the end to the file's
// count and loads each record over the one with its ID, so records read before and
// unchanged are not parsed again. When the file's IDs are not exactly the records left,
// it loads again from a cleared catalog, so no stale record remains.
class TLcfAnimation : public TCatalogOf<TLcfAnimationItem> {
public:
  TLcfAnimation() : TCatalogOf(kAnimationNotFound) {}

  void LoadItemAt(size_t index, TReadStream& s) override;
  void SaveItemAt(size_t index, TWriteStream& s) const override;
  void LoadFromStream(TReadStream& s) override;
};

}  // namespace qav
