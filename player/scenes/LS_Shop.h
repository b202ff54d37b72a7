// TLcfShopScene (scene 3): the party buys goods for their price and sells its items for
// half of theirs, with the shopkeeper's texts, the gold, and for equipment which members
// can wear it and whether it would make them stronger.
#pragma once
#include <cstdint>

#include "player/engine/LS_Base.h"
#include "player/scenes/ShopWindows.h"
#include "player/ui/GameListWindows.h"

namespace qav {

class TLcfShopScene : public TLcfScene {
public:
  enum TState : int { Menu, Buying, BuyQuantity, Bought, Selling, SellQuantity, Sold };

  TLcfShopScene();
  // The base reset; closed, the windows discarded.
  void Reset() override;
  void Update() override;
  void Draw() override;

  bool Opened() const { return open_; }
  int State() const { return state_; }

  TLcfHelpWindow Help;
  TLcfShopMessageWindow Message;
  TLcfWindow Blank;
  TLcfShopBuyItemWindow BuyList;
  TLcfShopSellItemWindow SellList;
  TLcfShopItemNumberWindow Quantity;
  TLcfWindow PartyBox;
  TLcfShopPossessionWindow Possession;
  TLcfGoldWindow Gold;

private:
  void Open();
  void Leave();
  // The shopkeeper's text `k` of the message set, or the menu with text `k` first.
  void Say(int k);
  void ShowMenu(int first);
  void ToBuying();
  void ToSelling();
  void ShowPossession(int32_t item);
  void UpdateMenu();
  void UpdateBuying();
  void UpdateBuyQuantity();
  void UpdateSelling();
  void UpdateSellQuantity();
  void WriteResult(int value);
  void DrawFigures(int32_t item);

  bool open_ = false;
  int state_ = Menu;
  int wait_ = 0;
  int32_t shown_ = -1;  // the item the possession box shows
  int32_t selling_ = 0;
};

}  // namespace qav
