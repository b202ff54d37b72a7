// The party as game state: the saved fields, members, inventory, gold, timers,
// counters, averages and exhaustion.
#include "player/party/LGD_PartyInfo.h"

#include <algorithm>
#include <cmath>

#include "player/data/DataBaseObj.h"
#include "player/party/BattleState.h"
#include "player/party/LGD_Player.h"

namespace qav {

namespace {

constexpr int32_t kAlways = INT32_MAX;


}  // namespace

const TFieldTable& TLcfgPartyInfo::Fields() {
  using P = TLcfgPartyInfo;
  static const TFieldTable table{
      IntField<&P::fileMemberCount>(1, "memberCount", kAlways),
      BlobField<&P::fileMembers>(2, "members").With(TFieldHint::Words16),
      IntField<&P::fileItemCount>(11, "itemCount", kAlways),
      BlobField<&P::fileItemIds>(12, "itemIds").With(TFieldHint::Words16),
      BlobField<&P::fileItemCounts>(13, "itemCounts"),
      BlobField<&P::fileItemUses>(14, "itemUses"),
      IntField<&P::gold>(21, "gold", 0),
      IntField<&P::fileTimer1Frames>(23, "timer1Frames", 0),
      BoolField<&P::fileTimer1Running>(24, "timer1Running", false),
      BoolField<&P::fileTimer1Visible>(25, "timer1Visible", false),
      BoolField<&P::fileTimer1InBattle>(26, "timer1InBattle", false),
      IntField<&P::fileTimer2Frames>(27, "timer2Frames", 0),
      BoolField<&P::fileTimer2Running>(28, "timer2Running", false),
      BoolField<&P::fileTimer2Visible>(29, "timer2Visible", false),
      BoolField<&P::fileTimer2InBattle>(30, "timer2InBattle", false),
      IntField<&P::battles>(32, "battles", 0),
      IntField<&P::defeats>(33, "defeats", 0),
      IntField<&P::escapes>(34, "escapes", 0),
      IntField<&P::victories>(35, "victories", 0),
      IntField<&P::turns>(41, "turns", 0),
      IntField<&P::steps>(42, "steps", 0),
  };
  return table;
}

void TLcfgPartyInfo::Clear() {
  TTableRecord::Clear();
  members.clear();
  items.clear();
  timers = {};
  if (loading_) return;
  const TLcfSystem& system = DataBase().system;
  for (int i = 0; i < system.PartyCount(); ++i) {
    int id = system.PartyMember(i);
    if (DataBase().actors.Find(id)) AddMember(id);
  }
}

void TLcfgPartyInfo::LoadFromStream(TReadStream& s) {
  loading_ = true;
  try {
    TTableRecord::LoadFromStream(s);
  } catch (...) {
    loading_ = false;
    throw;
  }
  loading_ = false;
  // Members: actors the database holds, each once, at most four; the bytes held bound the count.
  members.clear();
  size_t n = std::min<size_t>(std::max(fileMemberCount, 0), fileMembers.size() / 2);
  for (size_t i = 0; i < n && MemberCount() < kMaxMembers; ++i) {
    int id = fileMembers[2 * i] | fileMembers[2 * i + 1] << 8;
    if (DataBase().actors.Find(id) && !HasMember(id)) members.push_back(id);
  }
  // Items: known IDs with counts 1..99, merged and ascending.
  items.clear();
  n = std::min({static_cast<size_t>(std::max(fileItemCount, 0)), fileItemIds.size() / 2, fileItemCounts.size()});
  for (size_t i = 0; i < n; ++i) {
    int id = fileItemIds[2 * i] | fileItemIds[2 * i + 1] << 8;
    int count = fileItemCounts[i];
    int uses = i < fileItemUses.size() ? fileItemUses[i] : 0;
    if (count < 1 || !DataBase().items.Find(id)) continue;
    if (TInventoryEntry* e = Entry(id)) {
      e->count = std::min(kMaxItemCount, e->count + count);
      continue;
    }
    auto at = std::find_if(items.begin(), items.end(), [&](const TInventoryEntry& x) { return x.item > id; });
    items.insert(at, TInventoryEntry{id, std::min(kMaxItemCount, count), uses});
  }
  timers[0] = {fileTimer1Frames, fileTimer1Running, fileTimer1Visible, fileTimer1InBattle};
  timers[1] = {fileTimer2Frames, fileTimer2Running, fileTimer2Visible, fileTimer2InBattle};
  for (auto& t : timers) t.frames = static_cast<int32_t>(ClampRange(t.frames, 0, kMaxTimerFrames));
  gold = static_cast<int32_t>(ClampRange(gold, 0, kMaxGold));
  fileMembers.clear();
  fileItemIds.clear();
  fileItemCounts.clear();
  fileItemUses.clear();
  for (int i = 0; i < kMaxMembers; ++i) ReloadFace(i);
  if (PartyHooks().partyChanged) PartyHooks().partyChanged();
}

void TLcfgPartyInfo::SaveToStream(TWriteStream& s) const {
  fileMemberCount = MemberCount();
  fileMembers.clear();
  for (int32_t id : members) fileMembers.insert(fileMembers.end(), {uint8_t(id & 0xFF), uint8_t((id >> 8) & 0xFF)});
  fileItemCount = ItemEntryCount();
  fileItemIds.clear();
  fileItemCounts.clear();
  fileItemUses.clear();
  for (const auto& e : items) {
    fileItemIds.insert(fileItemIds.end(), {uint8_t(e.item & 0xFF), uint8_t((e.item >> 8) & 0xFF)});
    fileItemCounts.push_back(static_cast<uint8_t>(e.count));
    fileItemUses.push_back(static_cast<uint8_t>(e.uses));
  }
  fileTimer1Frames = timers[0].frames, fileTimer1Running = timers[0].running;
  fileTimer1Visible = timers[0].visible, fileTimer1InBattle = timers[0].inBattle;
  fileTimer2Frames = timers[1].frames, fileTimer2Running = timers[1].running;
  fileTimer2Visible = timers[1].visible, fileTimer2InBattle = timers[1].inBattle;
  TTableRecord::SaveToStream(s);
}

// ---- members ----

TLcfgPlayerItem* TLcfgPartyInfo::Member(int index) const {
  if (index < 0 || index >= MemberCount() || !actors) return nullptr;
  return actors->Find(members[index]);
}

bool TLcfgPartyInfo::HasMember(int actorId) const {
  return std::find(members.begin(), members.end(), actorId) != members.end();
}

void TLcfgPartyInfo::AddMember(int actorId) {
  // An actor the database does not hold would be a member without data.
  if (MemberCount() >= kMaxMembers || HasMember(actorId) || !DataBase().actors.Find(actorId)) return;
  members.push_back(actorId);
  ReloadFace(MemberCount() - 1);
}

void TLcfgPartyInfo::RemoveMember(int actorId) {
  auto at = std::find(members.begin(), members.end(), actorId);
  if (at == members.end()) return;
  int from = static_cast<int>(at - members.begin());
  members.erase(at);
  for (int i = from; i < kMaxMembers; ++i) ReloadFace(i);
}

void TLcfgPartyInfo::ReloadFace(int index) const {
  if (!PartyHooks().loadFace || index < 0 || index >= kMaxMembers) return;
  const TLcfgPlayerItem* a = Member(index);
  PartyHooks().loadFace(index, a ? a->FaceGraphic() : std::string(), a ? a->FaceIndex() : 0);
}

void TLcfgPartyInfo::DrawFace(int index, int x, int y) const {
  if (PartyHooks().drawFace && index >= 0 && index < kMaxMembers) PartyHooks().drawFace(index, x, y);
}

// ---- inventory ----

TInventoryEntry* TLcfgPartyInfo::Entry(int item) {
  for (auto& e : items)
    if (e.item == item) return &e;
  return nullptr;
}

const TInventoryEntry* TLcfgPartyInfo::Entry(int item) const {
  for (const auto& e : items)
    if (e.item == item) return &e;
  return nullptr;
}

int TLcfgPartyInfo::ItemCount(int item) const {
  const TInventoryEntry* e = Entry(item);
  return e ? e->count : 0;
}

int TLcfgPartyInfo::EquippedCount(int item) const {
  if (item == 0) return 0;
  int n = 0;
  for (int i = 0; i < MemberCount(); ++i)
    if (const TLcfgPlayerItem* a = Member(i))
      for (int slot = 0; slot < kEquipmentSlots; ++slot) n += a->Equipment(slot) == item ? 1 : 0;
  return n;
}

void TLcfgPartyInfo::GainItem(int item, int n) {
  if (item == 0 || n <= 0) return;
  if (TInventoryEntry* e = Entry(item)) {
    e->count = static_cast<int32_t>(std::min<int64_t>(kMaxItemCount, int64_t{e->count} + n));
    return;
  }
  auto at = std::find_if(items.begin(), items.end(), [&](const TInventoryEntry& x) { return x.item > item; });
  items.insert(at, TInventoryEntry{item, std::min(kMaxItemCount, n), 0});
}

void TLcfgPartyInfo::LoseItem(int item, int n) {
  if (n <= 0) return;
  for (auto it = items.begin(); it != items.end(); ++it) {
    if (it->item != item) continue;
    it->count = std::max(0, it->count - std::min(n, kMaxItemCount));
    it->uses = 0;
    if (it->count == 0) items.erase(it);
    return;
  }
}

void TLcfgPartyInfo::UseItemCharge(int item) {
  const TLcfItemItem* rec = DataBase().items.Find(item);
  if (!rec || rec->uses == 0 || (rec->EquipmentSlot() >= 0 && rec->usableAsSkill)) return;
  TInventoryEntry* e = Entry(item);
  if (!e) return;
  if (++e->uses >= rec->uses) LoseItem(item, 1);
}

// ---- gold and timers ----

void TLcfgPartyInfo::GainGold(int n) {
  gold = static_cast<int32_t>(ClampRange(std::min<int64_t>(kMaxGold, int64_t{gold} + n), 0, kMaxGold));
}

void TLcfgPartyInfo::LoseGold(int n) {
  gold = static_cast<int32_t>(ClampRange(std::max<int64_t>(0, int64_t{gold} - n), 0, kMaxGold));
}

void TLcfgPartyInfo::SetTimer(int which, int seconds) {
  timers[which == 0 ? 0 : 1].frames =
      static_cast<int32_t>(std::min<int64_t>(kMaxTimerFrames, std::max<int64_t>(0, int64_t{seconds} * 60 + 59)));
}

void TLcfgPartyInfo::StartTimer(int which, bool visible, bool inBattle) {
  TPartyTimer& t = timers[which == 0 ? 0 : 1];
  t.running = true, t.visible = visible, t.inBattle = inBattle;
}

void TLcfgPartyInfo::StopTimer(int which) {
  TPartyTimer& t = timers[which == 0 ? 0 : 1];
  t.running = t.visible = t.inBattle = false;
}

int TLcfgPartyInfo::TimerSeconds(int which) const { return Timer(which).frames / 60; }

void TLcfgPartyInfo::UpdateTimers() {
  for (auto& t : timers) {
    if (!t.running || t.frames <= 0) continue;
    --t.frames;
    if (t.frames % 60 == 59 && PartyHooks().recheckPages) PartyHooks().recheckPages();
    if (t.frames / 60 == 0) t.running = t.visible = t.inBattle = false;
  }
}

// ---- counters and averages ----

bool TLcfgPartyInfo::TurnsMatch(int every, int first) const {
  if (every == 0) return turns == first;
  return turns >= first && turns % every == first % every;
}

int TLcfgPartyInfo::AverageAgility() const {
  int64_t sum = 0;
  int n = 0;
  for (int i = 0; i < MemberCount(); ++i)
    if (const TLcfgPlayerItem* a = Member(i)) sum += a->Agility(), ++n;
  int64_t avg = n ? sum / n : 0;
  return avg == 0 ? 1 : static_cast<int>(avg);
}

int TLcfgPartyInfo::AverageLevel() const {
  int64_t sum = 0;
  int n = 0;
  for (int i = 0; i < MemberCount(); ++i)
    if (const TLcfgPlayerItem* a = Member(i)) sum += a->level, ++n;
  int64_t avg = n ? sum / n : 0;
  return avg == 0 ? 1 : static_cast<int>(avg);
}

int TLcfgPartyInfo::Exhaustion() const {
  int64_t h = 0, mh = 0, s = 0, ms = 0;
  for (int i = 0; i < MemberCount(); ++i) {
    const TLcfgPlayerItem* a = Member(i);
    if (!a) continue;
    int maxHp = a->MaxHp(), maxSp = a->MaxSp();
    h += ClampRange(a->hp, 0, maxHp), mh += maxHp;
    s += ClampRange(a->sp, 0, maxSp), ms += maxSp;
  }
  if (mh == 0) return 0;  // no members: not exhausted
  if (ms == 0) ms = 1;
  double a = std::trunc((static_cast<double>(h) / mh * 2 + static_cast<double>(s) / ms) * 100 / 3);
  return static_cast<int>(ClampRange(100 - static_cast<int64_t>(a), 0, 100));
}

}  // namespace qav
