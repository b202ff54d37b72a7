// The shop's windows (goods, inventory, quantity, shopkeeper's texts) and its rules:
// how many of an item the party may buy, and whether an item suits a member.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "player/ui/GameWindows.h"

namespace qav {

class TLcfgPlayerItem;

// How many the party may buy: up to 99 held in all and as many as the gold pays for (an
// item of price 0 or less: only the 99).
int ShopBuyMaximum(int32_t gold, int32_t price, int held);
// A sale pays half the price, rounded down.
inline int32_t ShopSellPrice(int32_t price) { return price / 2; }

// The member may equip `item`: usable by the member (by class or by actor, as the
// database chooses) and not a shield for a member who wields two weapons.
bool ShopMemberMayEquip(const TLcfgPlayerItem& member, int32_t item);
// The mark above a member for equipment it may equip: 3 already equipped; otherwise the
// sum of attack, defense, spirit and agility with the item tried in its slot against
// the sum now: 0 higher, 1 equal, 2 lower (a weapon that raises the sum in the second
// hand of a two-weapon member counts as higher). -1: no mark (no equipment, or the
// member may not equip it). The member's equipment is as before afterwards.
int ShopCompareMark(TLcfgPlayerItem& member, int32_t item);

// `text` cut to at most `limit` bytes, at a character boundary of `codePage`.
std::string CutToBytes(std::string_view text, size_t limit, int codePage);

// The goods, one column: name and price, grey when the party cannot buy one.
class TLcfShopBuyItemWindow : public TLcfWindow {
public:
  using TLcfWindow::TLcfWindow;
  void Setup(const std::vector<int32_t>& goods);
  // The goods entry under the cursor; 0 past the end.
  int32_t Selected() const;
  void DrawItem(int x, int y, int index) override;

  std::vector<int32_t> Goods;
};

// The inventory, two columns: name and count, grey for what cannot be sold.
class TLcfShopSellItemWindow : public TLcfWindow {
public:
  using TLcfWindow::TLcfWindow;
  void Setup();
  // Reads the inventory again, keeping the cursor inside it.
  void Reload();
  // The inventory entry under the cursor; 0 when the inventory is empty.
  int32_t Selected() const;
  void DrawItem(int x, int y, int index) override;
};

// One item with the quantity and the total; Left/Right change it by 1, Up/Down by 10.
class TLcfShopItemNumberWindow : public TLcfWindow {
public:
  using TLcfWindow::TLcfWindow;
  void Setup();
  // Shows `item` with quantity 1 of at most `maximum`; item 0 empties the box.
  void Show(int32_t item, int maximum, bool selling);
  int32_t Total() const;
  void Update() override;
  void DrawItem(int x, int y, int index) override;
  // The cursor frames the quantity.
  TRect CursorRect(int index) const override;
  TRect ItemRect(int index) const override;

  int32_t Item = 0;
  int Quantity = 1;
  int Maximum = 1;
  bool Selling = false;
};

// The shopkeeper's box: one text, or in the menu a greeting and three choices.
class TLcfShopMessageWindow : public TLcfWindow {
public:
  using TLcfWindow::TLcfWindow;
  // `x` where the texts start, `limit` their length in bytes, `cursorWidth` the menu's.
  void Setup(int x, size_t limit, int cursorWidth, int codePage);
  void ShowText(std::string_view text);
  void ShowMenu(std::string_view first, std::string_view buy, std::string_view sell, std::string_view leave);
  void DrawItem(int x, int y, int index) override;
  TRect CursorRect(int index) const override;
  TRect ItemRect(int index) const override;

private:
  void DrawLine(int y, std::string_view text);

  int textX_ = 8;
  size_t limit_ = 50;
  int cursorWidth_ = 292;
  int codePage_ = 950;
  std::vector<std::string> lines_;
};

// Held and equipped counts of the selected item.
class TLcfShopPossessionWindow : public TLcfWindow {
public:
  using TLcfWindow::TLcfWindow;
  void Show(int32_t item);
  void DrawItem(int x, int y, int index) override;

  int32_t Item = 0;
};

}  // namespace qav
