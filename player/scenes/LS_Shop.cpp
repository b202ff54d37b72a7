// The shop scene: opening, the menu, buying and selling with their quantities, the
// members' figures with their comparison marks, and the way back to the field.
#include "player/scenes/LS_Shop.h"

#include <algorithm>

#include "player/data/DataBaseObj.h"
#include "player/engine/LGD_System.h"
#include "player/engine/NimbraDraw.h"
#include "player/engine/RuntimeData.h"
#include "player/input/MultiInput.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/party/LGD_Player.h"
#include "player/party/SceneStarts.h"
#include "player/scenes/MenuText.h"
#include "player/state/SaveData.h"
#include "player/ui/GR_System.h"
#include "player/ui/UiRuntime.h"
#include "player/world/GR_CharSet.h"

namespace qav {
namespace {

constexpr double kScreenFade = 20;
constexpr int kDoneWait = 30;
constexpr int kKindBuyOnly = 1, kKindSellOnly = 2;
constexpr int kDirectionDown = 2;

bool Pressed(TInputButton b) { return Runtime().Input && Runtime().Input->IsPressed(b); }
TLcfgSystem& System() { return GameState().system; }
TLcfgPartyInfo& Party() { return GameState().partyInfo; }
const TLcfItemItem* ItemOf(int32_t id) { return id > 0 ? DataBase().items.Find(id) : nullptr; }

int CodePage() {
  const TLcfSystemGraphic* skin = Ui().Windows.Graphic;
  return skin ? skin->CodePage() : 950;
}

bool FaceShown() { return System().faceShown && !System().faceName.empty(); }
bool FaceOnLeft() { return FaceShown() && System().facePosition == 0; }

const TLcfVocabularyShop& Texts() {
  static const TLcfVocabularyShop kNone{};
  const TLcfVocabularyShop* set = DataBase().vocabulary.Shop(ShopStart().messageSet);
  return set ? *set : kNone;
}

}  // namespace

TLcfShopScene::TLcfShopScene()
    : Help(Ui().Windows),
      Message(Ui().Windows),
      Blank(Ui().Windows),
      BuyList(Ui().Windows),
      SellList(Ui().Windows),
      Quantity(Ui().Windows),
      PartyBox(Ui().Windows),
      Possession(Ui().Windows),
      Gold(
          Ui().Windows, [] { return GameState().partyInfo.gold; },
          [] { return DataBase().vocabulary.Text(vocab::kCurrency); }) {}

void TLcfShopScene::Reset() {
  TLcfScene::Reset();
  open_ = false;
  state_ = Menu;
  wait_ = 0;
  shown_ = -1;
  selling_ = 0;
  for (TLcfWindow* w : {static_cast<TLcfWindow*>(&Help), static_cast<TLcfWindow*>(&Message), &Blank,
                        static_cast<TLcfWindow*>(&BuyList), static_cast<TLcfWindow*>(&SellList),
                        static_cast<TLcfWindow*>(&Quantity), &PartyBox, static_cast<TLcfWindow*>(&Possession),
                        static_cast<TLcfWindow*>(&Gold)})
    w->Discard();
}

void TLcfShopScene::WriteResult(int value) {
  if (ShopStart().result) ShopStart().result(value);
}

void TLcfShopScene::Open() {
  TRuntimeData& rt = Runtime();
  rt.Draw->Board.ClearBoard();
  open_ = true;
  const bool left = FaceOnLeft();
  Help.PlaceAndRefresh(0, 0, 320, 32, false);
  Message.Setup(left ? 80 : 8, FaceShown() ? 38 : 50, FaceShown() ? 220 : 292, CodePage());
  Blank.PlaceAndRefresh(0, 32, 320, 128, false);
  BuyList.Setup(ShopStart().goods);
  SellList.Setup();
  Quantity.Setup();
  PartyBox.PlaceAndRefresh(184, 32, 136, 48, false);
  Possession.PlaceAndRefresh(184, 80, 136, 48, false);
  Gold.PlaceAndRefresh(184, 128, 136, 32, false);
  switch (ShopStart().kind) {
    case kKindBuyOnly: ToBuying(); break;
    case kKindSellOnly: ToSelling(); break;
    default: ShowMenu(TLcfVocabularyShop::kGreeting); break;
  }
  WriteResult(1);
  TLcfCharSetGraphic& sprites = GameState().map.CharSetGraphic();
  for (int i = 0; i < Party().MemberCount(); ++i)
    if (const TLcfgPlayerItem* member = Party().Member(i); member && !member->MapGraphic().empty())
      sprites.Acquire(member->MapGraphic());
  FadeIn(kScreenFade);
}

void TLcfShopScene::Leave() {
  FadeOut(kScreenFade);
  TRuntimeData& rt = Runtime();
  rt.Draw->Board.ClearBoard();
  rt.Draw->Present();
  Reset();
  System().SceneIndex = static_cast<uint8_t>(TSceneIndex::Field);
}

void TLcfShopScene::Say(int k) { Message.ShowText(Texts().Text(k)); }

void TLcfShopScene::ShowMenu(int first) {
  state_ = Menu;
  const TLcfVocabularyShop& t = Texts();
  Message.ShowMenu(t.Text(first), t.Text(TLcfVocabularyShop::kBuy), t.Text(TLcfVocabularyShop::kSell),
                   t.Text(TLcfVocabularyShop::kLeave));
  BuyList.SetCursorVisible(false);
  SellList.SetCursorVisible(false);
}

void TLcfShopScene::ToBuying() {
  state_ = Buying;
  Say(TLcfVocabularyShop::kBuyWhich);
  BuyList.Refresh();
  BuyList.SetCursorActive(true);
  shown_ = -1;
  ShowPossession(BuyList.Selected());
}

void TLcfShopScene::ToSelling() {
  state_ = Selling;
  Say(TLcfVocabularyShop::kSellWhich);
  SellList.Reload();
  SellList.SetCursorActive(true);
  shown_ = -1;
  ShowPossession(SellList.Selected());
}

void TLcfShopScene::ShowPossession(int32_t item) {
  if (item == shown_) return;
  shown_ = item;
  const TLcfItemItem* data = ItemOf(item);
  Help.SetText(data ? data->description : std::string());
  Possession.Show(item);
}

void TLcfShopScene::Update() {
  if (!open_) Open();
  Help.Update();
  Message.Update();
  Gold.Update();
  switch (state_) {
    case Menu: UpdateMenu(); break;
    case Buying: UpdateBuying(); break;
    case BuyQuantity: UpdateBuyQuantity(); break;
    case Selling: UpdateSelling(); break;
    case SellQuantity: UpdateSellQuantity(); break;
    case Bought:
    case Sold:
      if (--wait_ <= 0) state_ == Bought ? ToBuying() : ToSelling();
      break;
    default: break;
  }
}

void TLcfShopScene::UpdateMenu() {
  if (Pressed(TInputButton::Decision)) {
    PlayDecisionSound();
    switch (Message.CursorIndex) {
      case 0: ToBuying(); break;
      case 1: ToSelling(); break;
      default: Leave(); break;
    }
  } else if (Pressed(TInputButton::Cancel)) {
    PlayCancelSound();
    Leave();
  }
}

void TLcfShopScene::UpdateBuying() {
  BuyList.Update();
  ShowPossession(BuyList.Selected());
  if (Pressed(TInputButton::Decision)) {
    const TLcfItemItem* item = ItemOf(BuyList.Selected());
    const int held = item ? Party().ItemCount(item->ID) : 0;
    if (!item || Party().gold < item->price || held >= kMaxItemCount) {
      PlayBuzzer();
      return;
    }
    PlayDecisionSound();
    state_ = BuyQuantity;
    BuyList.SetCursorActive(false);
    Say(TLcfVocabularyShop::kBuyHowMany);
    Quantity.Show(item->ID, ShopBuyMaximum(Party().gold, item->price, held), false);
  } else if (Pressed(TInputButton::Cancel)) {
    PlayCancelSound();
    if (ShopStart().kind == kKindBuyOnly)
      Leave();
    else
      ShowMenu(TLcfVocabularyShop::kRegreeting);
  }
}

void TLcfShopScene::UpdateBuyQuantity() {
  Quantity.Update();
  if (Pressed(TInputButton::Decision)) {
    PlayDecisionSound();
    Party().LoseGold(Quantity.Total());
    Party().GainItem(Quantity.Item, Quantity.Quantity);
    state_ = Bought;
    Say(TLcfVocabularyShop::kBought);
    Gold.Refresh();
    shown_ = -1;
    ShowPossession(Quantity.Item);
    BuyList.Refresh();
    WriteResult(0);
    Quantity.Show(0, 1, false);
    wait_ = kDoneWait;
  } else if (Pressed(TInputButton::Cancel)) {
    PlayCancelSound();
    Quantity.Show(0, 1, false);
    ToBuying();
  }
}

void TLcfShopScene::UpdateSelling() {
  SellList.Update();
  ShowPossession(SellList.Selected());
  if (Pressed(TInputButton::Decision)) {
    const TLcfItemItem* item = ItemOf(SellList.Selected());
    if (!item || item->price == 0) {
      PlayBuzzer();
      return;
    }
    PlayDecisionSound();
    state_ = SellQuantity;
    selling_ = item->ID;
    SellList.SetCursorActive(false);
    Say(TLcfVocabularyShop::kSellHowMany);
    Quantity.Show(item->ID, Party().ItemCount(item->ID), true);
  } else if (Pressed(TInputButton::Cancel)) {
    PlayCancelSound();
    if (ShopStart().kind == kKindSellOnly)
      Leave();
    else
      ShowMenu(TLcfVocabularyShop::kRegreeting);
  }
}

void TLcfShopScene::UpdateSellQuantity() {
  Quantity.Update();
  if (Pressed(TInputButton::Decision)) {
    PlayDecisionSound();
    Party().GainGold(Quantity.Total());
    Party().LoseItem(selling_, Quantity.Quantity);
    state_ = Sold;
    Say(TLcfVocabularyShop::kSold);
    Gold.Refresh();
    shown_ = -1;
    ShowPossession(selling_);
    WriteResult(0);
    SellList.Reload();
    Quantity.Show(0, 1, true);
    wait_ = kDoneWait;
  } else if (Pressed(TInputButton::Cancel)) {
    PlayCancelSound();
    Quantity.Show(0, 1, true);
    ToSelling();
  }
}

void TLcfShopScene::DrawFigures(int32_t item) {
  TNimbraBoard& board = Runtime().Draw->Board;
  TLcfCharSetGraphic& sprites = GameState().map.CharSetGraphic();
  const TLcfItemItem* data = ItemOf(item);
  const int frame = static_cast<int>(System().FrameCount);
  const bool equipment = data && data->type >= static_cast<uint8_t>(TItemType::Weapon) &&
                         data->type <= static_cast<uint8_t>(TItemType::Accessory);
  for (int n = 0; n < Party().MemberCount(); ++n) {
    TLcfgPlayerItem* member = Party().Member(n);
    if (!member) continue;
    const bool may = data && ShopMemberMayEquip(*member, item);
    const int x = 200 + 32 * n, y = 68;
    if (!member->MapGraphic().empty()) {
      const bool grey = sprites.Grey, transparent = sprites.Transparent;
      sprites.Grey = data && !may;
      sprites.Transparent = true;
      sprites.DrawCharacter(board, x + 12, y + 32, sprites.Acquire(member->MapGraphic()), member->MapGraphicIndex(),
                            kDirectionDown, sprites.Grey ? 1 : (frame / 12) % 4, 0);
      sprites.Grey = grey;
      sprites.Transparent = transparent;
    }
    if (!equipment || !may) continue;
    const int mark = ShopCompareMark(*member, item);
    if (mark >= 0)
      if (TLcfSystemGraphic* skin = Ui().Windows.Graphic) skin->DrawShopIcon(board, 208 + 32 * n, 60, (frame / 8) % 4, mark);
  }
}

void TLcfShopScene::Draw() {
  if (!open_) return;
  TNimbraBoard& board = Runtime().Draw->Board;
  board.ClearBoard();
  Help.Paint(board);
  if (state_ == Menu) {
    Blank.Paint(board);
    Message.Paint(board);
  } else {
    Message.Paint(board);
    switch (state_) {
      case Buying: BuyList.Paint(board); break;
      case Selling: SellList.Paint(board); break;
      default: Quantity.Paint(board); break;
    }
    if (state_ != Selling) {
      PartyBox.Paint(board);
      Possession.Paint(board);
      Gold.Paint(board);
      const bool sold = state_ == SellQuantity || state_ == Sold;
      DrawFigures(sold ? selling_ : BuyList.Selected());
    }
  }
  if (FaceShown()) board.Draw(FaceOnLeft() ? 16 : 256, 176, System().FaceSheet, System().FaceSheet.BoundsRect());
}

}  // namespace qav
