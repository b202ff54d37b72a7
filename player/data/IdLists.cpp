// Lists held as a byte per ID, parameter curves and battle command slots.
#include "player/data/IdLists.h"

#include <algorithm>

namespace qav {

// Reads and trims byte lists indexed by ID minus one, and answers curve and command lookups with a
// fixed value when the index is out of range.
int IdListEntry(const std::vector<uint8_t>& list, int32_t sizeField, int32_t id, int outside) {
  if (id < 1 || sizeField < id || list.size() < static_cast<uint64_t>(id)) return outside;
  return list[static_cast<size_t>(id) - 1];
}

void ShortenIdList(std::vector<uint8_t>& list, int32_t& sizeField, uint8_t idle, int32_t maxCount) {
  // With idle 1 and maxCount 3, {2, 0, 1, 1} is cut to three entries, then loses its trailing 1
  // and ends as {2, 0}. A negative maxCount becomes 0 before the cast, which would otherwise make
  // it huge.
  size_t n = std::min(list.size(), static_cast<size_t>(std::max(maxCount, 0)));
  while (n > 0 && list[n - 1] == idle) --n;
  list.resize(n);
  sizeField = static_cast<int32_t>(n);
}

void ClearCurves(TParamCurves& curves) {
  curves.fill(1);
  std::fill_n(curves.begin() + kCurveLevels, kCurveLevels, uint16_t{0});
}

int CurveValue(const TParamCurves& curves, int curve, int level) {
  if (curve < 0 || curve >= kCurveCount || level < 1 || level > kCurveLevels) return 0;
  // Curve 2 at level 5 reads index 2 * 99 + 5 - 1 = 202.
  return curves[static_cast<size_t>(curve * kCurveLevels + level - 1)];
}

int32_t BattleCommandSlot(const TBattleCommandSlots& slots, int slot) {
  return slot >= 0 && slot < 6 ? slots[static_cast<size_t>(slot)] : -1;
}

}  // namespace qav
