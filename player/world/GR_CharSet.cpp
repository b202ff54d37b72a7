// Character sheet cache and cell drawing.
#include "player/world/GR_CharSet.h"

#include "player/core/Assets.h"

namespace qav {

namespace {

// Keeps character sheets in three parallel vectors (name, sheet, used mark) and draws single cells
// from them. Acquire gives the index that DrawCharacter takes and loads a picture on first use.
// ClearUsedMarks, then Acquire for the names still wanted, then PurgeUnused drops the rest;
// erasing shifts later entries, so indexes taken before a purge must be looked up again.
constexpr int kSheetWidth = 288;
constexpr int kSheetHeight = 256;
constexpr size_t kPurgeThreshold = 20;

}  // namespace

int TLcfCharSetGraphic::IndexOf(const std::string& name) const {
  for (size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return static_cast<int>(i);
  return -1;
}

int TLcfCharSetGraphic::Acquire(const std::string& name) {
  int index = IndexOf(name);
  if (index >= 0) {
    used_[static_cast<size_t>(index)] = true;
    return index;
  }
  // All three vectors grow before the load, so they still match if it throws, and a later Acquire
  // finds the name without another load.
  names_.push_back(name);
  sheets_.push_back(std::make_unique<TNimbraSheet>(kSheetWidth, kSheetHeight));
  used_.push_back(true);
  index = static_cast<int>(names_.size()) - 1;
  if (auto path = FindAssetToLoad(name, "CharSet", kImageExtensions)) sheets_.back()->LoadFromFile(*path, true);
  return index;
}

void TLcfCharSetGraphic::ClearUsedMarks() { std::fill(used_.begin(), used_.end(), false); }

void TLcfCharSetGraphic::PurgeUnused() {
  size_t i = 0;
  // Marked entries are stepped over and the walk goes on behind them. After an erase i stays,
  // because the next entry has moved into its place. With 22 entries at most three go, since the
  // walk stops at 19.
  while (i + 1 < names_.size()) {
    if (used_[i]) {
      ++i;
      continue;
    }
    if (names_.size() < kPurgeThreshold) break;
    names_.erase(names_.begin() + static_cast<std::ptrdiff_t>(i));
    sheets_.erase(sheets_.begin() + static_cast<std::ptrdiff_t>(i));
    used_.erase(used_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void TLcfCharSetGraphic::Clear() {
  names_.clear();
  sheets_.clear();
  used_.clear();
  Transparent = false;
  OpacityLevel = 0;
  Grey = false;
}

void TLcfCharSetGraphic::DrawCharacter(TNimbraBoard& board, int x, int y, int cacheIndex, int character,
                                       int direction, int pattern, int bushDepth) {
  if (cacheIndex < 0 || cacheIndex >= Count()) return;
  // Three columns serve four walking phases: 0, 1, 2, 1.
  if (pattern == 3) pattern = 1;
  // Character 5 with direction 2 and pattern 1 starts at sx = 72 + 24 = 96 and sy = 128 + 64 =
  // 192.
  int sx = (character % 4) * 72 + pattern * 24;
  int sy = (character / 4) * 128 + (direction >= 0 && direction <= 3 ? direction * 32 : 0);
  TNimbraSheet& sheet = Sheet(cacheIndex);
  sheet.Transparent = Transparent;
  // Characters with the same sprite share the sheet, so its state is set before each draw.
  sheet.ColorControl.SetTone(100, 100, 100, Grey ? 0 : 100, true);
  int full = 255 - 30 * OpacityLevel;
  int half = full / 2;
  int left = x - 12, top = y - 32;
  auto part = [&](int opacity, int rowFrom, int rows) {
    sheet.Opacity = opacity;
    board.Draw(left, top + rowFrom, sheet, RectXYWH(sx, sy + rowFrom, 24, rows));
  };
  switch (bushDepth) {
    case 0: part(full, 0, 32); break;
    case 1: part(full, 0, 21); part(half, 21, 11); break;
    case 2: part(full, 0, 16); part(half, 16, 16); break;
    case 3: part(half, 0, 32); break;
    default: break;
  }
}

}  // namespace qav
