// TLcfCharSetGraphic: a cache of character sprite sheets by name, and drawing of one
// 24x32 cell with the bush depth, opacity level and grey of the caller.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "player/graphics/NimbraBoard.h"
#include "player/graphics/NimbraSheet.h"

namespace qav {

class TLcfCharSetGraphic {
public:
  bool Transparent = false;
  int OpacityLevel = 0;  // 0..7: drawing opacity 255 - 30 * level
  bool Grey = false;

  // Cache index of a name, or -1.
  int IndexOf(const std::string& name) const;
  // Marks a cached name used, or appends and loads CharSet/<name> (raising the loader's
  // errors; the entry stays in the cache when its picture fails to load).
  int Acquire(const std::string& name);
  TNimbraSheet& Sheet(int index) { return *sheets_[static_cast<size_t>(index)]; }
  int Count() const { return static_cast<int>(names_.size()); }
  const std::string& Name(int index) const { return names_[static_cast<size_t>(index)]; }

  void ClearUsedMarks();
  // Frees unmarked entries once 20 or more are cached, walking from the first entry up
  // to the first marked one; the last entry is never examined.
  void PurgeUnused();
  void Clear();

  // (x, y) is the cell's horizontal centre and bottom edge on the board. Cache indexes
  // outside the cache draw nothing.
  void DrawCharacter(TNimbraBoard& board, int x, int y, int cacheIndex, int character, int direction, int pattern,
                     int bushDepth);

private:
  std::vector<std::string> names_;
  std::vector<std::unique_ptr<TNimbraSheet>> sheets_;
  std::vector<bool> used_;
};

}  // namespace qav
