// Lists held as a byte per ID (rank and flag lists of actors, classes, skills, items,
// enemies and troops) and the parameter curves of actors and classes.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace qav {

// Entry for `id` of a list whose entry i belongs to ID i + 1. The list reaches as far as
// both its size field and the bytes actually held; `outside` answers beyond that (and
// for IDs below 1), so a size field larger than the block never reads past it.
int IdListEntry(const std::vector<uint8_t>& list, int32_t sizeField, int32_t id, int outside);

// The editor's shortening before a record is written: drops trailing entries equal to
// `idle` (the value an ID beyond the list answers) and cuts the list to at most
// `maxCount` entries (the number of states or attributes in the database); the size
// field follows the list.
void ShortenIdList(std::vector<uint8_t>& list, int32_t& sizeField, uint8_t idle, int32_t maxCount);

// Six curves (max HP, max SP, attack, defense, spirit, agility) of 99 levels each,
// 16-bit unsigned values one after another; a Bytes block of 1188 bytes.
inline constexpr int kCurveCount = 6;
inline constexpr int kCurveLevels = 99;
using TParamCurves = std::array<uint16_t, kCurveCount * kCurveLevels>;
static_assert(sizeof(TParamCurves) == 1188);

// The cleared curves: 1 at every level, max SP 0.
void ClearCurves(TParamCurves& curves);
// Value of curve c (0..5) at level L (1..99); 0 outside those ranges.
int CurveValue(const TParamCurves& curves, int curve, int level);

// Seven battle command IDs (-1 empty); a Bytes block of 28 bytes. Only slots 0..5 are used.
using TBattleCommandSlots = std::array<int32_t, 7>;
static_assert(sizeof(TBattleCommandSlots) == 28);
// Command of slot 0..5; -1 for any other slot.
int32_t BattleCommandSlot(const TBattleCommandSlots& slots, int slot);

}  // namespace qav
