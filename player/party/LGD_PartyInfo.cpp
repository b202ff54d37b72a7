// The party as game state: the saved fields, members, inventory, gold, timers,
// counters, averages and exhaustion.
#include "player/party/LGD_PartyInfo.h"

#include <algorithm>
#include <cmath>

#include "player/core/PlayLog.h"
#include "player/data/DataBaseObj.h"
#include "player/party/BattleState.h"
#include "player/party/LGD_Player.h"

namespace qav {

namespace {

// Holds the party's members, inventory, gold, timers and counters, and carries them to and from
// saved chunks through the table in Fields. Lists pass through pairs of convert functions there;
// LoadFromStream then repairs the raw result against the database and the limits. Changes of
// members are passed on to PartyScreen for the faces and to the play log, and running timers
// report to PartyLink. The flag loading_ stops Clear from adding the start party during a load,
// and clearing_ holds back the log until that party is complete. Items stay ascending by ID, each
// ID once.
constexpr int32_t kAlways = INT32_MAX;


}  // namespace

namespace {

using P = TLcfgPartyInfo;

// Low byte first, and only 16 bits are kept: 300 becomes 44, 1, which Word reads back as 44 + 256.
void PutWord(std::vector<uint8_t>& out, int32_t v) {
  out.insert(out.end(), {static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>((v >> 8) & 0xFF)});
}
// Does no bounds check; the loaders get their limit from Bounded with half the block's size.
int Word(const std::vector<uint8_t>& block, size_t i) { return block[2 * i] | block[2 * i + 1] << 8; }
// Entries a list may read: as far as both its count and its block reach.
size_t Bounded(int32_t count, size_t held) { return std::min<size_t>(static_cast<size_t>(std::max(count, 0)), held); }

// Members: 16-bit actor IDs. Read: actors the database holds, each once, at most four.
int32_t StoredMemberCount(const P& p) { return p.MemberCount(); }
std::vector<uint8_t> StoredMembers(const P& p) {
  std::vector<uint8_t> out;
  for (int32_t id : p.members) PutWord(out, id);
  return out;
}
// Needs fileMemberCount to be loaded already. A count of 3 with a block of 4 bytes reads two
// members.
void LoadMembers(P& p, std::vector<uint8_t> block) {
  p.members.clear();
  const size_t n = Bounded(p.fileMemberCount, block.size() / 2);
  for (size_t i = 0; i < n && p.MemberCount() < kMaxMembers; ++i) {
    const int id = Word(block, i);
    if (DataBase().actors.Find(id) && !p.HasMember(id)) p.members.push_back(id);
  }
}

// Items: three parallel lists (16-bit IDs, count bytes, use bytes). Read into `items`
// entry by entry; LoadFromStream then drops, merges and sorts the entries.
int32_t StoredItemCount(const P& p) { return p.ItemEntryCount(); }
// This list and the two byte lists walk `items` in the same order, so position i means the same
// entry in all three.
std::vector<uint8_t> StoredItemIds(const P& p) {
  std::vector<uint8_t> out;
  for (const auto& e : p.items) PutWord(out, e.item);
  return out;
}
template <int32_t TInventoryEntry::*M>
std::vector<uint8_t> StoredItemBytes(const P& p) {
  std::vector<uint8_t> out;
  for (const auto& e : p.items) out.push_back(static_cast<uint8_t>(e.*M));
  return out;
}
void LoadItemIds(P& p, std::vector<uint8_t> block) {
  // This sets the number of entries; LoadItemBytes only fills entries that exist, so the IDs have
  // to be loaded before counts and uses.
  p.items.assign(Bounded(p.fileItemCount, block.size() / 2), TInventoryEntry{});
  for (size_t i = 0; i < p.items.size(); ++i) p.items[i].item = Word(block, i);
}
template <int32_t TInventoryEntry::*M>
void LoadItemBytes(P& p, std::vector<uint8_t> block) {
  // Surplus bytes are ignored, and entries without a byte keep the value they have.
  for (size_t i = 0; i < std::min(p.items.size(), block.size()); ++i) p.items[i].*M = block[i];
}

// Timers: each member of the two timers is a chunk of its own.
template <int T, auto M>
field_detail::TypeOf<M> StoredTimer(const P& p) { return p.timers[T].*M; }
template <int T, auto M>
void LoadTimer(P& p, field_detail::TypeOf<M> v) { p.timers[T].*M = v; }

}  // namespace

const TFieldTable& TLcfgPartyInfo::Fields() {
  using E = TInventoryEntry;
  using T = TPartyTimer;
  // Built on the first call and shared by all parties. The count rows stand before their lists and
  // the item IDs before their counts and uses, the order in which the loaders depend on each
  // other.
  static const TFieldTable table{TFieldRows{{
      ConvertField<&P::fileMemberCount, &StoredMemberCount>(1, "memberCount", kAlways),
      ConvertField<&LoadMembers, &StoredMembers>(2, "members", kWriteEmpty).With(TFieldHint::Words16),
      ConvertField<&P::fileItemCount, &StoredItemCount>(11, "itemCount", kAlways),
      ConvertField<&LoadItemIds, &StoredItemIds>(12, "itemIds", kWriteEmpty).With(TFieldHint::Words16),
      ConvertField<&LoadItemBytes<&E::count>, &StoredItemBytes<&E::count>>(13, "itemCounts", kWriteEmpty),
      ConvertField<&LoadItemBytes<&E::uses>, &StoredItemBytes<&E::uses>>(14, "itemUses", kWriteEmpty),
      IntField<&P::gold>(21, "gold", 0),
      ConvertField<&LoadTimer<0, &T::frames>, &StoredTimer<0, &T::frames>>(23, "timer1Frames", 0),
      ConvertField<&LoadTimer<0, &T::running>, &StoredTimer<0, &T::running>>(24, "timer1Running", false),
      ConvertField<&LoadTimer<0, &T::visible>, &StoredTimer<0, &T::visible>>(25, "timer1Visible", false),
      ConvertField<&LoadTimer<0, &T::inBattle>, &StoredTimer<0, &T::inBattle>>(26, "timer1InBattle", false),
      ConvertField<&LoadTimer<1, &T::frames>, &StoredTimer<1, &T::frames>>(27, "timer2Frames", 0),
      ConvertField<&LoadTimer<1, &T::running>, &StoredTimer<1, &T::running>>(28, "timer2Running", false),
      ConvertField<&LoadTimer<1, &T::visible>, &StoredTimer<1, &T::visible>>(29, "timer2Visible", false),
      ConvertField<&LoadTimer<1, &T::inBattle>, &StoredTimer<1, &T::inBattle>>(30, "timer2InBattle", false),
      IntField<&P::battles>(32, "battles", 0),
      IntField<&P::defeats>(33, "defeats", 0),
      IntField<&P::escapes>(34, "escapes", 0),
      IntField<&P::victories>(35, "victories", 0),
      IntField<&P::turns>(41, "turns", 0),
      IntField<&P::steps>(42, "steps", 0),
  }}};
  return table;
}

void TLcfgPartyInfo::Clear() {
  TTableRecord::Clear();
  members.clear();
  items.clear();
  timers = {};
  // During a load the members come from the file, so the database's start party must not be added.
  if (loading_) return;
  const TLcfSystem& system = DataBase().system;
  clearing_ = true;
  for (int i = 0; i < system.PartyCount(); ++i) {
    int id = system.PartyMember(i);
    if (DataBase().actors.Find(id)) AddMember(id);
  }
  clearing_ = false;
  // One log entry for the whole party, in place of one for each AddMember above.
  LogMembers();
}

void TLcfgPartyInfo::LoadFromStream(TReadStream& s) {
  loading_ = true;
  // The flag has to fall on failure too; left set, the next Clear would stop early and leave the
  // party empty.
  try {
    TTableRecord::LoadFromStream(s);
  } catch (...) {
    loading_ = false;
    throw;
  }
  loading_ = false;
  LogMembers();
  // Items: known IDs with counts 1..99, merged and ascending.
  std::vector<TInventoryEntry> read = std::move(items);
  // A moved-from vector has unspecified contents, and Entry searches this list from the first
  // round on.
  items.clear();
  for (const TInventoryEntry& r : read) {
    if (r.count < 1 || !DataBase().items.Find(r.item)) continue;
    if (TInventoryEntry* e = Entry(r.item)) {
      // A repeated ID adds to the entry already placed and keeps that entry's uses. Read as 7 x
      // 60, 3 x 1, 7 x 50, the list ends as 3 x 1, 7 x 99.
      e->count = std::min(kMaxItemCount, e->count + r.count);
      continue;
    }
    auto at = std::find_if(items.begin(), items.end(), [&](const TInventoryEntry& x) { return x.item > r.item; });
    items.insert(at, TInventoryEntry{r.item, std::min(kMaxItemCount, r.count), r.uses});
  }
  for (auto& t : timers) t.frames = static_cast<int32_t>(ClampRange(t.frames, 0, kMaxTimerFrames));
  gold = static_cast<int32_t>(ClampRange(gold, 0, kMaxGold));
  // Every slot is reloaded, not just the filled ones, so that no face of the previous party
  // remains. PartyChanged follows last, when all values are repaired.
  for (int i = 0; i < kMaxMembers; ++i) ReloadFace(i);
  PartyLink().PartyChanged();
}

// ---- members ----

TLcfgPlayerItem* TLcfgPartyInfo::Member(int index) const {
  // Null also comes back while `actors` is unset, so callers test the result even for an index
  // within the party.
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
  // Only the new last slot needs its face; the others have not moved.
  ReloadFace(MemberCount() - 1);
  if (!clearing_) LogMembers();
}

void TLcfgPartyInfo::LogMembers() const {
  if (!PlayLogOpen()) return;
  // Static, so the last logged party is shared by all objects of this class. `any` tells an empty
  // party that was logged from nothing logged yet.
  static std::vector<int32_t> logged;
  static bool any = false;
  if (any && logged == members) return;
  any = true;
  logged = members;
  LogEvent("party", {{"members", std::span<const int32_t>(members)}});
}

void TLcfgPartyInfo::RemoveMember(int actorId) {
  auto at = std::find(members.begin(), members.end(), actorId);
  if (at == members.end()) return;
  int from = static_cast<int>(at - members.begin());
  members.erase(at);
  // Those behind the removed member move up one slot. Taking index 1 out of four reloads 1, 2 and
  // 3, and slot 3 becomes empty.
  for (int i = from; i < kMaxMembers; ++i) ReloadFace(i);
  LogMembers();
}

void TLcfgPartyInfo::ReloadFace(int index) const {
  if (index < 0 || index >= kMaxMembers) return;
  const TLcfgPlayerItem* a = Member(index);
  // An empty slot is passed on as an empty name with index 0, which replaces the face it had.
  PartyScreen().LoadFace(index, a ? a->FaceGraphic() : std::string(), a ? a->FaceIndex() : 0);
}

void TLcfgPartyInfo::DrawFace(int index, int x, int y) const {
  if (index >= 0 && index < kMaxMembers) PartyScreen().DrawFace(index, x, y);
}

// ---- inventory ----

TInventoryEntry* TLcfgPartyInfo::Entry(int item) {
  // The pointer is good only until an entry is inserted or erased, which GainItem and LoseItem may
  // do.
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
  // Item 0 counts as no item; without this test, slots holding 0 would be counted.
  if (item == 0) return 0;
  int n = 0;
  // Counts slots, not members: one actor with the same item in two slots adds 2.
  for (int i = 0; i < MemberCount(); ++i)
    if (const TLcfgPlayerItem* a = Member(i))
      for (int slot = 0; slot < kEquipmentSlots; ++slot) n += a->Equipment(slot) == item ? 1 : 0;
  return n;
}

void TLcfgPartyInfo::GainItem(int item, int n) {
  if (item == 0 || n <= 0) return;
  if (TInventoryEntry* e = Entry(item)) {
    // Summed in 64 bits, since a large n could overflow before the limit is applied.
    e->count = static_cast<int32_t>(std::min<int64_t>(kMaxItemCount, int64_t{e->count} + n));
    return;
  }
  // Inserting before the first larger ID keeps the list ascending; with none larger the entry goes
  // to the end.
  auto at = std::find_if(items.begin(), items.end(), [&](const TInventoryEntry& x) { return x.item > item; });
  items.insert(at, TInventoryEntry{item, std::min(kMaxItemCount, n), 0});
}

void TLcfgPartyInfo::LoseItem(int item, int n) {
  if (n <= 0) return;
  for (auto it = items.begin(); it != items.end(); ++it) {
    if (it->item != item) continue;
    it->count = std::max(0, it->count - std::min(n, kMaxItemCount));
    // The charges used so far belong to the copy now gone, so any copies left start at 0.
    it->uses = 0;
    // Erasing invalidates the iterator, which is why the loop is left right after.
    if (it->count == 0) items.erase(it);
    return;
  }
}

void TLcfgPartyInfo::UseItemCharge(int item) {
  const TLcfItemItem* rec = DataBase().items.Find(item);
  // Nothing is used up for an item with 0 uses in the database, nor for equipment that is usable
  // as a skill.
  if (!rec || rec->uses == 0 || (rec->EquipmentSlot() >= 0 && rec->usableAsSkill)) return;
  TInventoryEntry* e = Entry(item);
  if (!e) return;
  // With 3 uses, the third call brings the counter to 3, and LoseItem takes one copy and resets
  // the counter.
  if (++e->uses >= rec->uses) LoseItem(item, 1);
}

// ---- gold and timers ----

void TLcfgPartyInfo::GainGold(int n) {
  gold = static_cast<int32_t>(ClampRange(std::min<int64_t>(kMaxGold, int64_t{gold} + n), 0, kMaxGold));
}

// A negative n adds gold; the result stays within 0..kMaxGold either way.
void TLcfgPartyInfo::LoseGold(int n) {
  gold = static_cast<int32_t>(ClampRange(std::max<int64_t>(0, int64_t{gold} - n), 0, kMaxGold));
}

// Any `which` other than 0 means the second timer. The extra 59 frames let the full first second
// show: 10 seconds become 659 frames, and TimerSeconds gives 10 down to frame 600.
void TLcfgPartyInfo::SetTimer(int which, int seconds) {
  timers[which == 0 ? 0 : 1].frames =
      static_cast<int32_t>(std::min<int64_t>(kMaxTimerFrames, std::max<int64_t>(0, int64_t{seconds} * 60 + 59)));
}

// Leaves the frames alone, so a stopped timer goes on from where it stood.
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
    // A remainder of 59 means the shown second has just changed, as from 600 to 599, so pages are
    // rechecked once per second and not per frame.
    if (t.frames % 60 == 59) PartyLink().RecheckPages();
    // The timer ends when it shows 0, with 59 frames left. Set to 10 seconds it runs from 659 to
    // 59, exactly 600 frames. The recheck above comes before the flags fall.
    if (t.frames / 60 == 0) t.running = t.visible = t.inBattle = false;
  }
}

// ---- counters and averages ----

bool TLcfgPartyInfo::TurnsMatch(int every, int first) const {
  // An interval of 0 means the one turn `first`, and keeps the modulo below from dividing by zero.
  // Otherwise every = 3 with first = 2 matches turns 2, 5, 8 and so on.
  if (every == 0) return turns == first;
  return turns >= first && turns % every == first % every;
}

int TLcfgPartyInfo::AverageAgility() const {
  int64_t sum = 0;
  int n = 0;
  for (int i = 0; i < MemberCount(); ++i)
    if (const TLcfgPlayerItem* a = Member(i)) sum += a->Agility(), ++n;
  int64_t avg = n ? sum / n : 0;
  // The mean is cut to a whole number, and a party without members or with a mean of 0 gives 1, so
  // the result is never 0.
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
    // Each actor's value is held within its own maximum, so none can make up for another's loss.
    h += ClampRange(a->hp, 0, maxHp), mh += maxHp;
    s += ClampRange(a->sp, 0, maxSp), ms += maxSp;
  }
  if (mh == 0) return 0;  // no members: not exhausted
  // Avoids dividing by zero when nobody has SP. The SP share is then 0, so even full HP gives 100
  // - 66 = 34.
  if (ms == 0) ms = 1;
  // HP weighs twice as much as SP. Half of both gives (1 + 0.5) * 100 / 3 = 50, hence an
  // exhaustion of 50.
  double a = std::trunc((static_cast<double>(h) / mh * 2 + static_cast<double>(s) / ms) * 100 / 3);
  return static_cast<int>(ClampRange(100 - static_cast<int64_t>(a), 0, 100));
}

}  // namespace qav
