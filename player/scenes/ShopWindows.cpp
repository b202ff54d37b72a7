// The shop's windows and its buying, selling and comparing rules.
#include "player/scenes/ShopWindows.h"

#include <algorithm>
#include <cstdio>

#include "player/data/DataBaseObj.h"
#include "player/input/MultiInput.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/party/LGD_Player.h"
#include "player/state/SaveData.h"
#include "player/ui/CodePage.h"
#include "player/ui/GR_System.h"

namespace qav {
namespace {

constexpr int kGrey = 3;

template <typename... Args>
std::string Format(const char* format, Args... args) {
  // Output longer than 63 characters is cut to fit the buffer. The arguments must match the
  // format, since snprintf cannot check their types.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

// Item 0, a negative id and an id the database lacks all come back as nullptr, which the callers
// below treat as "no item".
const TLcfItemItem* ItemOf(int32_t id) { return id > 0 ? DataBase().items.Find(id) : nullptr; }
TLcfgPartyInfo& Party() { return GameState().partyInfo; }

// The result indexes a member's equipment array; -1 marks an item that is not worn, so it must be
// tested before use as an index.
int SlotOf(const TLcfItemItem& item) {
  switch (static_cast<TItemType>(item.type)) {
    case TItemType::Weapon: return 0;
    case TItemType::Shield: return 1;
    case TItemType::Armour: return 2;
    case TItemType::Helmet: return 3;
    case TItemType::Accessory: return 4;
    default: return -1;
  }
}

// The member's parameter sum with `item` in `slot` instead (equipment put back after).
int TrialSum(TLcfgPlayerItem& member, int slot, int32_t item) {
  const auto kept = member.equipment;
  // The entries are 16 bits wide, so the clamp keeps a larger id from wrapping round to some other
  // item: 65537 would otherwise become 1.
  member.equipment[static_cast<size_t>(slot)] = static_cast<uint16_t>(std::clamp(item, 0, 65535));
  const int sum = member.ParameterSum();
  member.equipment = kept;
  return sum;
}

}  // namespace

int ShopBuyMaximum(int32_t gold, int32_t price, int held) {
  const int room = std::max(0, kMaxItemCount - held);
  // This test also keeps a price of 0 out of the division below.
  if (price < 1) return room;
  // With 250 gold, a price of 40 and 95 held, the gold pays for 6 but there is room for 4, so the
  // answer is 4. Negative gold counts as none.
  return static_cast<int>(std::min<int64_t>(room, std::max(0, gold) / price));
}

bool ShopMemberMayEquip(const TLcfgPlayerItem& member, int32_t item) {
  const TLcfItemItem* data = ItemOf(item);
  if (!data) return false;
  const bool usable = DataBase().system.usabilityByClass != 0
                          ? data->UsableByClass(member.classId > 0 ? member.classId : 0) != 0
                          : data->UsableByActor(member.ID) != 0;
  const bool shield = static_cast<TItemType>(data->type) == TItemType::Shield;
  return usable && !(shield && member.twoWeapons);
}

int ShopCompareMark(TLcfgPlayerItem& member, int32_t item) {
  const TLcfItemItem* data = ItemOf(item);
  if (!data || !ShopMemberMayEquip(member, item)) return -1;
  const int slot = SlotOf(*data);
  if (slot < 0) return -1;
  // This comes before the trials, which would otherwise give a worn item an ordinary comparison
  // mark.
  if (member.IsEquipped(item)) return 3;
  const int now = member.ParameterSum();
  const int tried = TrialSum(member, slot, item);
  if (tried > now) return 0;
  // The second hand can only improve the mark. With a sum of 100 now, 95 in the first hand and 104
  // in the second, the result is 0; if neither hand raises the sum, the first hand alone decides
  // between 1 and 2.
  if (slot == 0 && member.twoWeapons && TrialSum(member, 1, item) > now) return 0;
  return tried < now ? 2 : 1;
}

std::string CutToBytes(std::string_view text, size_t limit, int codePage) {
  size_t keep = 0;
  while (keep < text.size()) {
    const size_t next = keep + CharAt(codePage, text, keep).Bytes.size();
    // Three two-byte characters with a limit of 5 stop at 4 bytes, as the third would end at 6. A
    // character of no bytes also ends the loop, which would otherwise never advance.
    if (next > limit || next == keep) break;
    keep = next;
  }
  return std::string(text.substr(0, keep));
}

// ---- goods ----

void TLcfShopBuyItemWindow::Setup(const std::vector<int32_t>& goods) {
  Goods = goods;
  Place(0, 32, 184, 128, false);
  // An empty list still gets one entry; DrawItem leaves it blank and Selected gives 0 for it.
  ItemCount = std::max<int>(1, static_cast<int>(Goods.size()));
  Refresh();
}

int32_t TLcfShopBuyItemWindow::Selected() const {
  return CursorIndex >= 0 && static_cast<size_t>(CursorIndex) < Goods.size() ? Goods[static_cast<size_t>(CursorIndex)]
                                                                              : 0;
}

void TLcfShopBuyItemWindow::DrawItem(int x, int y, int index) {
  if (index < 0 || static_cast<size_t>(index) >= Goods.size()) return;
  const TLcfItemItem* item = ItemOf(Goods[static_cast<size_t>(index)]);
  if (!item) return;
  const bool cannot = Party().gold < item->price || Party().ItemCount(item->ID) > kMaxItemCount - 1;
  const int color = cannot ? kGrey : 0;
  DrawItemText(x, y, item->name, color, false);
  DrawItemText(x + 132, y, Format("%6d", item->price), color, false);
}

// ---- the inventory ----

void TLcfShopSellItemWindow::Setup() {
  Columns = 2;
  Place(0, 32, 320, 128, false);
  Reload();
}

void TLcfShopSellItemWindow::Reload() {
  ItemCount = Party().ItemEntryCount();
  // When the last of five entries is sold, the cursor moves from 4 to 3; an emptied inventory puts
  // it at 0.
  if (CursorIndex >= ItemCount) CursorIndex = std::max(0, ItemCount - 1);
  Refresh();
}

int32_t TLcfShopSellItemWindow::Selected() const { return Party().ItemAt(CursorIndex); }

void TLcfShopSellItemWindow::DrawItem(int x, int y, int index) {
  const TLcfItemItem* item = ItemOf(Party().ItemAt(index));
  if (!item) return;
  const int color = item->price <= 0 ? kGrey : 0;
  DrawItemText(x, y, item->name, color, false);
  // The colon before the count is written in the game's own code page.
  std::string count(MarkText(Graphic().CodePage(), CodePageMark::Colon));
  count += Format("%2d", Party().ItemCountAt(index));
  DrawItemText(x + 120, y, count, color, false);
}

// ---- quantity ----

void TLcfShopItemNumberWindow::Setup() {
  Place(0, 32, 184, 128, false);
  ItemCount = 1;
  Show(0, 1, false);
}

void TLcfShopItemNumberWindow::Show(int32_t item, int maximum, bool selling) {
  Item = item;
  Quantity = 1;
  // Update needs a range of at least 1 to 1, so a maximum of 0 becomes 1. Whether the party can
  // trade even one is for the caller to check first.
  Maximum = std::max(1, maximum);
  Selling = selling;
  CursorVisible = CursorActive = item != 0;
  Refresh();
  DrawCursorItem(0, true);
}

int32_t TLcfShopItemNumberWindow::Total() const {
  const TLcfItemItem* item = ItemOf(Item);
  if (!item) return 0;
  // The half price is rounded before it is multiplied: three items of price 25 sell for 3 x 12 =
  // 36, not 37. The 64-bit product cannot overflow before the clamp.
  const int64_t each = Selling ? ShopSellPrice(item->price) : item->price;
  return static_cast<int32_t>(std::clamp<int64_t>(each * Quantity, INT32_MIN, INT32_MAX));
}

void TLcfShopItemNumberWindow::Update() {
  TLcfWindow::Update();
  if (!IsReady() || Item == 0) return;
  auto on = [&](TInputButton b) { return KeyRepeated(b) ? 1 : 0; };
  // Keys pressed together add up, and opposite ones cancel. Steps stop at the ends: Up from 95
  // with a maximum of 99 gives 99, Down from 5 gives 1.
  const int q = std::max(1, std::min(Quantity + on(TInputButton::Right) - on(TInputButton::Left) +
                                         10 * on(TInputButton::Up) - 10 * on(TInputButton::Down),
                                     Maximum));
  // At either end a key changes nothing, so it neither sounds nor redraws.
  if (q == Quantity) return;
  Quantity = q;
  if (Environment().PlayCursorSound) Environment().PlayCursorSound();
  Refresh();
  DrawCursorItem(0, true);
}

TRect TLcfShopItemNumberWindow::CursorRect(int) const { return RectXYWH(154, 40, 20, 16); }
TRect TLcfShopItemNumberWindow::ItemRect(int index) const { return CursorRect(index); }

void TLcfShopItemNumberWindow::DrawItem(int, int, int) {
  const TLcfItemItem* item = ItemOf(Item);
  if (!item) return;
  const int codePage = Graphic().CodePage();
  DrawItemText(8, 40, item->name, 0, true);
  DrawItemText(140, 40, MarkText(codePage, CodePageMark::Multiply), 0, true);
  DrawItemText(158, 40, Format("%2d", Quantity), 0, true);
  const std::string& unit = DataBase().vocabulary.Text(vocab::kCurrency);
  const int l = static_cast<int>(unit.size());
  // At 6 pixels a byte, the unit ends at x 176 and the eight-character total ends where the unit
  // begins. A two-byte unit puts the total at 116 to 164 and the unit at 164 to 176.
  DrawItemText(128 - 6 * l, 72, Format("%8d", Total()), 0, true);
  DrawItemText(176 - 6 * l, 72, unit, 1, true);
}

// ---- the shopkeeper's box ----

void TLcfShopMessageWindow::Setup(int x, size_t limit, int cursorWidth, int codePage) {
  // These are set before the refresh because drawing and the cursor rectangle depend on them.
  textX_ = x;
  limit_ = limit;
  cursorWidth_ = cursorWidth;
  codePage_ = codePage;
  Place(0, 160, 320, 80, false);
  ItemCount = 1;
  lines_.clear();
  Refresh();
}

void TLcfShopMessageWindow::ShowText(std::string_view text) {
  lines_ = {std::string(text)};
  ItemCount = 1;
  SetCursorVisible(false);
  Refresh();
}

void TLcfShopMessageWindow::ShowMenu(std::string_view first, std::string_view buy, std::string_view sell,
                                     std::string_view leave) {
  lines_ = {std::string(first), std::string(buy), std::string(sell), std::string(leave)};
  // Only the three choices are entries; the first text is a heading the cursor cannot reach.
  ItemCount = 3;
  Refresh();
  SetCursor(0);
  SetCursorActive(true);
}

void TLcfShopMessageWindow::DrawLine(int y, std::string_view text) {
  DrawItemText(textX_, y, CutToBytes(text, limit_, codePage_), 0, true);
}

void TLcfShopMessageWindow::DrawItem(int, int, int index) {
  // Entry 0 draws the whole box, so the menu's other two entries must draw nothing or the texts
  // would be painted again.
  if (index != 0) return;
  if (!lines_.empty()) DrawLine(8, lines_[0]);
  for (size_t i = 1; i < lines_.size(); ++i) {
    // The two leading spaces count towards the byte limit, leaving a choice two bytes less than
    // the heading.
    std::string shown = "  ";
    shown += lines_[i];
    DrawLine(8 + 16 * static_cast<int>(i), shown);
  }
}

TRect TLcfShopMessageWindow::CursorRect(int index) const {
  // Choice 0 is the second text, so the rows start at 24, level with DrawItem's 8 + 16 x 1. The
  // clamp keeps an index outside 0 to 2 on a menu row.
  return RectXYWH(textX_ + 6, 24 + 16 * std::clamp(index, 0, 2), cursorWidth_, 16);
}

TRect TLcfShopMessageWindow::ItemRect(int index) const { return CursorRect(index); }

// ---- possessions ----

void TLcfShopPossessionWindow::Show(int32_t item) {
  Item = item;
  Refresh();
}

void TLcfShopPossessionWindow::DrawItem(int, int, int index) {
  if (index != 0) return;
  const TLcfItemItem* item = ItemOf(Item);
  // With no item selected both counts are drawn as 0 instead of being left blank.
  DrawItemText(116, 8, Format("%2d", item ? Party().ItemCount(Item) : 0), 0, true);
  DrawItemText(116, 24, Format("%2d", item ? Party().EquippedCount(Item) : 0), 0, true);
}

}  // namespace qav
