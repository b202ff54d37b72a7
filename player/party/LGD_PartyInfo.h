// The party as game state: members in order, the inventory with counts and uses,
// gold, the two count-down timers and the battle and step counters.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "player/data/FieldTable.h"

namespace qav {

class TLcfgPlayerItem;
class TLcfgPlayer;

inline constexpr int kMaxMembers = 4;
inline constexpr int kMaxItemCount = 99;
inline constexpr int32_t kMaxGold = 999999;
inline constexpr int32_t kMaxTimerFrames = 359999;

struct TPartyTimer {
  int32_t frames = 0;
  bool running = false;
  bool visible = false;
  bool inBattle = false;
};

struct TInventoryEntry {
  int32_t item = 0;
  int32_t count = 0;  // 1..99
  int32_t uses = 0;   // charges spent of the top item of a multi-use item
};

class TLcfgPartyInfo : public TTableRecord<TLcfgPartyInfo> {
public:
  TLcfgPartyInfo() { TTableRecord::Clear(); }
  // The actors the members are (not owned; set by the owner of both). Null: no actors.
  TLcfgPlayer* actors = nullptr;
  static const TFieldTable& Fields();

  // New game: the database's initial party, everything else empty.
  void Clear() override;
  // Reads the chunk list, repairs the lists, then reloads the faces and the map character.
  void LoadFromStream(TReadStream& s) override;
  void SaveToStream(TWriteStream& s) const override;

  // ---- members ----
  int MemberCount() const { return static_cast<int>(members.size()); }
  TLcfgPlayerItem* Member(int index) const;
  int MemberId(int index) const { return index >= 0 && index < MemberCount() ? members[index] : 0; }
  bool HasMember(int actorId) const;
  void AddMember(int actorId);
  void RemoveMember(int actorId);
  void ReloadFace(int index) const;
  void DrawFace(int index, int x, int y) const;

  // ---- inventory ----
  int ItemEntryCount() const { return static_cast<int>(items.size()); }
  int ItemAt(int index) const { return index >= 0 && index < ItemEntryCount() ? items[index].item : 0; }
  int ItemCountAt(int index) const { return index >= 0 && index < ItemEntryCount() ? items[index].count : 0; }
  int ItemUsesAt(int index) const { return index >= 0 && index < ItemEntryCount() ? items[index].uses : 0; }
  int ItemCount(int item) const;
  int EquippedCount(int item) const;
  bool Owns(int item) const { return ItemCount(item) > 0 || EquippedCount(item) > 0; }
  void GainItem(int item, int n);
  void LoseItem(int item, int n);
  void UseItemCharge(int item);
  bool ItemUsableNow(int item) const;

  // ---- gold and timers ----
  void GainGold(int n);
  void LoseGold(int n);
  void SetTimer(int which, int seconds);
  void StartTimer(int which, bool visible, bool inBattle);
  void StopTimer(int which);
  int TimerSeconds(int which) const;
  const TPartyTimer& Timer(int which) const { return timers[which == 0 ? 0 : 1]; }
  void UpdateTimers();

  // ---- counters and averages ----
  void CountBattle() { ++battles; }
  void CountVictory() { ++victories; }
  void CountDefeat() { ++defeats; }
  void CountEscape() { ++escapes; }
  void ResetTurns() { turns = 0; }
  void CountTurn() { ++turns; }
  bool TurnsMatch(int every, int first) const;
  void CountStep() { ++steps; }
  int AverageAgility() const;
  int AverageLevel() const;
  int Exhaustion() const;

  // ---- fields ----
  std::vector<int32_t> members;
  std::vector<TInventoryEntry> items;  // ascending by item ID
  int32_t gold = 0;
  std::array<TPartyTimer, 2> timers{};
  int32_t battles = 0, victories = 0, defeats = 0, escapes = 0;
  int32_t turns = 0;
  int32_t steps = 0;

  // The file's form of the lists (filled just before saving).
  mutable int32_t fileMemberCount = 0;
  mutable std::vector<uint8_t> fileMembers;
  mutable int32_t fileItemCount = 0;
  mutable std::vector<uint8_t> fileItemIds, fileItemCounts, fileItemUses;
  mutable int32_t fileTimer1Frames = 0, fileTimer2Frames = 0;
  mutable bool fileTimer1Running = false, fileTimer1Visible = false, fileTimer1InBattle = false;
  mutable bool fileTimer2Running = false, fileTimer2Visible = false, fileTimer2InBattle = false;

private:
  bool loading_ = false;
  TInventoryEntry* Entry(int item);
  const TInventoryEntry* Entry(int item) const;
};

}  // namespace qav
