// The shop and the name input driven key by key over the menu tests' database: buying
// with too little gold, selling the last item, the comparison marks, the quantity bounds,
// and the name grid's pages, cursor, backspace and confirm.
// Reference pictures live in tests/scenes/menu; QAV_UPDATE_REFERENCES=1 writes them anew.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/common/Files.h"
#include "player/graphics/NimbraPng.h"
#include "player/party/SceneStarts.h"
#include "player/scenes/LS_Name.h"
#include "player/scenes/LS_Shop.h"
#include "tests/scenes/MenuFixture.h"

namespace qav::test {
namespace {

// Runs the shop and name scenes in the menu fixture's world and checks gold, bag, grid state and
// pictures after scripted keys. A test fills the shared start record (ShopStart or NameStart),
// then Show makes the scene current and Key feeds events into Step, the one-frame loop. The record
// must be ready before Show, because Show already runs the opening frames. The shop reports
// outcomes through the result callback into results. The rule functions are also called directly,
// without a running scene.
constexpr int kPotion = 1, kSword = 5, kShield = 6, kAxe = 7;

// Compares pixels, not PNG bytes, so a different encoding of the same picture passes. A missing
// reference ends this helper, while the calling test goes on.
void ExpectPicture(const TNimbraBoard& board, const std::string& name) {
  const char* source = std::getenv("QAV_SOURCE");
  const std::string path = (std::filesystem::path(source ? source : ".") / "tests/scenes/menu" / name).string();
  const NimbraBitmap shot = BoardToBitmap(board);
  // Being set at all turns this on, even with the value 0. Nothing is compared then, so such a run
  // cannot show a difference.
  if (std::getenv("QAV_UPDATE_REFERENCES")) {
    platform::WriteFileAtomic(path, TNimbraPng::Save(shot));
    return;
  }
  auto bytes = platform::ReadWholeFile(path);
  ASSERT_TRUE(bytes) << "no reference " << path;
  NimbraBitmap reference;
  TNimbraPng::Load(reference, *bytes);
  EXPECT_TRUE(reference.Pixels == shot.Pixels) << name << " differs from the screen";
}

class SceneTest : public MenuTest {
protected:
  void SetUp() override {
    MenuTest::SetUp();
    scene.reset();
    // The prices lie on both sides of the 50 gold used below, and 25 is odd so that the halved
    // sale price shows its rounding.
    Item(kPotion).price = 30;
    Item(kSword).price = 100;
    Item(kAxe).price = 25;
    results.clear();
    ShopStart() = TShopStart{};
    // The callback holds this fixture's address, so TearDown replaces the record before the
    // fixture goes away.
    ShopStart().result = [this](int r) { results.push_back(r); };
  }
  void TearDown() override {
    // The scene was a local of the test body and is already destroyed here.
    current = nullptr;
    ShopStart() = TShopStart{};
    NameStart() = TNameStart{};
    MenuTest::TearDown();
  }
  // One pass of the frame loop while `current` is the scene shown (scene index `index`).
  void Step() {
    world->input.Update();
    // Once the scene has switched the index away, further steps just let frames pass, so a test
    // may wait longer than the closing takes.
    if (world->system.SceneIndex == index) {
      current->Update();
      if (world->system.SceneIndex == index) current->Draw();
    }
    world->draw.WaitFrame();
  }
  void Wait(int frames = 12) {
    for (int i = 0; i < frames; ++i) Step();
  }
  void Key(int virtualKey, int idle = 4) {
    // The key is down for one step; the first idle step takes in the release. With idle 0 the
    // release and the next press would reach the same input update.
    world->input.HandleEvent({platform::EventType::KeyDown, virtualKey});
    Step();
    world->input.HandleEvent({platform::EventType::KeyUp, virtualKey});
    Wait(idle);
  }
  void Decide() { Key(platform::vk::kEnter); }
  void Cancel() { Key(platform::vk::kEscape); }
  // The scene must outlive its use by Step. Setting the index by hand stands in for a scene
  // change, and Wait then runs 12 frames for the opening.
  void Show(TLcfScene& scene, TSceneIndex i) {
    current = &scene;
    index = static_cast<uint8_t>(i);
    world->system.SceneIndex = index;
    Wait();
  }
  bool Back() const { return world->system.SceneIndex == static_cast<uint8_t>(TSceneIndex::Field); }

  TLcfScene* current = nullptr;
  uint8_t index = 0;
  std::vector<int> results;
};

TEST(ShopRules, HowManyThePartyMayBuy) {
  struct Case {
    int32_t gold, price;
    int held, most;
  };
  // Gold and the limit of 99 held both apply, and the smaller wins: 950 / 100 pays for 9, but 95
  // held leaves room for 4. Price 0 leaves just the room, 99 - 10 = 89.
  const Case cases[] = {{950, 100, 95, 4}, {950, 100, 0, 9}, {50, 0, 10, 89}, {0, 0, 99, 0}, {99, 100, 0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(ShopBuyMaximum(c.gold, c.price, c.held), c.most) << c.gold << " gold, price " << c.price;
  EXPECT_EQ(ShopSellPrice(25), 12);
}

using ShopTest = SceneTest;

TEST_F(ShopTest, BuyingNeedsTheGoldAndEndsWithTheGoodsInTheBag) {
  party->AddMember(1);
  party->gold = 50;
  ShopStart().kind = 1;  // buy only
  ShopStart().goods = {kSword, kPotion};
  TLcfShopScene shop;
  Show(shop, TSceneIndex::Shop);
  ASSERT_TRUE(shop.Opened());
  EXPECT_EQ(shop.State(), TLcfShopScene::Buying);
  EXPECT_EQ(results, std::vector<int>{1}) << "opening reports nothing traded";
  Decide();
  EXPECT_EQ(Buzzes(), 1) << "the sword costs more than the party holds";
  EXPECT_EQ(shop.State(), TLcfShopScene::Buying);
  Key(platform::vk::kDown);
  Decide();
  ASSERT_EQ(shop.State(), TLcfShopScene::BuyQuantity);
  EXPECT_EQ(shop.Quantity.Maximum, 1);
  Key(platform::vk::kUp);
  EXPECT_EQ(shop.Quantity.Quantity, 1) << "held to what the gold pays for";
  Decide();
  EXPECT_EQ(party->gold, 20);
  EXPECT_EQ(party->ItemCount(kPotion), 1);
  EXPECT_EQ(results, (std::vector<int>{1, 0}));
  // No key is pressed here: the scene must return from the finished purchase to its list by
  // itself.
  Wait(30);
  EXPECT_EQ(shop.State(), TLcfShopScene::Buying);
  Cancel();
  Wait(30);
  EXPECT_TRUE(Back()) << "a buy-only shop leaves from its list";
}

TEST_F(ShopTest, SellingTheLastItemsPaysHalfAndEmptiesTheList) {
  party->AddMember(1);
  party->GainItem(kAxe, 3);
  ShopStart().kind = 0;
  TLcfShopScene shop;
  Show(shop, TSceneIndex::Shop);
  EXPECT_EQ(shop.State(), TLcfShopScene::Menu);
  Key(platform::vk::kDown);
  Decide();
  ASSERT_EQ(shop.State(), TLcfShopScene::Selling);
  Decide();
  ASSERT_EQ(shop.State(), TLcfShopScene::SellQuantity);
  Key(platform::vk::kUp);
  EXPECT_EQ(shop.Quantity.Quantity, 3) << "up by ten, held to the count";
  Key(platform::vk::kDown);
  EXPECT_EQ(shop.Quantity.Quantity, 1) << "down by ten, held to 1";
  // Right adds one at a time, from 1 to the full stock of 3.
  Key(platform::vk::kRight);
  Key(platform::vk::kRight);
  Decide();
  // Three axes at 25 / 2 = 12 each; halving the total of 75 would give 37.
  EXPECT_EQ(party->gold, 36);
  EXPECT_EQ(party->ItemEntryCount(), 0);
  Wait(30);
  ASSERT_EQ(shop.State(), TLcfShopScene::Selling);
  sounds.clear();
  Decide();
  EXPECT_EQ(Buzzes(), 1) << "nothing left to sell";
  Cancel();
  EXPECT_EQ(shop.State(), TLcfShopScene::Menu) << "a shop that also buys goes back to its menu";
  Cancel();
  Wait(30);
  EXPECT_TRUE(Back());
}

TEST_F(ShopTest, MarksCompareEquipmentForEachMember) {
  for (int id : {1, 2}) party->AddMember(id);
  TLcfgPlayerItem& ann = Actor(1);
  // The sword moves from the bag to Ann, so the count of 0 checked below shows that the trial
  // fittings left no copy in the bag.
  party->GainItem(kSword, 1);
  ann.Equip(0, kSword);
  Item(kAxe).attack = 5;  // weaker than the sword
  EXPECT_EQ(ShopCompareMark(ann, kSword), 3) << "already equipped";
  EXPECT_EQ(ShopCompareMark(ann, kAxe), 2) << "lower";
  EXPECT_EQ(ShopCompareMark(Actor(2), kAxe), 0) << "higher than bare hands";
  EXPECT_EQ(ShopCompareMark(Actor(2), kPotion), -1) << "no equipment";
  Actor(2).twoWeapons = true;
  EXPECT_EQ(ShopCompareMark(Actor(2), kShield), -1) << "no shield for two weapons";
  EXPECT_EQ(ann.Equipment(0), kSword) << "the trial puts the equipment back";
  EXPECT_EQ(party->ItemCount(kSword), 0);

  party->gold = 500;
  ShopStart().kind = 1;
  ShopStart().goods = {kSword, kAxe};
  TLcfShopScene shop;
  Show(shop, TSceneIndex::Shop);
  ExpectPicture(Screen(), "shop_marks.png");
}

using NameTest = SceneTest;

TEST(NameGrid, CursorMovesWrapAndSkipEmptyCells) {
  struct Case {
    TNameGridPlace from;
    bool down, up, right, left;
    TNameGridPlace to;
  };
  // Places are column, row; the flags are down, up, right, left. Left from {0, 8} wraps to column
  // 9, which is empty there, and moves on to 8. Down from {7, 7} meets the empty {7, 8} and shifts
  // to column 6.
  const Case cases[] = {
      {{5, 8}, false, false, true, false, {6, 8}},  // onto the page cell
      {{6, 8}, false, false, true, false, {8, 8}},  // over the empty column 7 to confirm
      {{7, 7}, true, false, false, false, {6, 8}},  // down onto an empty cell: one to the left
      {{0, 0}, false, true, false, false, {0, 8}},  // rows wrap
      {{0, 8}, false, false, false, true, {8, 8}},  // left from column 0 past the empty column 9
      {{9, 3}, false, false, true, false, {0, 3}},  // columns wrap
  };
  for (const Case& c : cases) {
    const TNameGridPlace to = MoveNameCursor(0, c.from, c.down, c.up, c.right, c.left);
    EXPECT_EQ(to.column, c.to.column) << c.from.column << "," << c.from.row;
    EXPECT_EQ(to.row, c.to.row) << c.from.column << "," << c.from.row;
  }
  EXPECT_EQ(CutName("\xA4\xA4" "A\xA4\xA4", 950), "\xA4\xA4") << "a single-byte character ends the name";
  EXPECT_EQ(CutName("\xA4\xA4\xA4\xA4\xA4\xA4\xA4\xA4\xA4\xA4\xA4\xA4\xA4\xA4", 950).size(), 12u);
  EXPECT_EQ(CutName("\xA4", 950), "") << "a lead byte without its second byte";
}

TEST_F(NameTest, PicksCharactersPagesBackspaceAndConfirm) {
  Actor(2).SetName("\xA4\xA4\xA4\xEB");  // two double-byte characters
  NameStart() = TNameStart{2, 0, true};
  TLcfNameScene names;
  Show(names, TSceneIndex::Name);
  ASSERT_TRUE(names.Opened());
  EXPECT_EQ(names.NameView.CursorRect(0).Left, 80) << "after two characters";
  // Cancel drops a whole double-byte character and does not leave the scene: two presses empty the
  // name, the third changes nothing.
  Cancel();
  Cancel();
  Cancel();  // at empty: nothing to drop
  EXPECT_EQ(names.NameView.Text, "");
  Key(platform::vk::kUp);  // row 8
  Key(platform::vk::kLeft);  // over column 9 to confirm
  ASSERT_EQ(names.Grid.Cell(), "<\xBDT\xA9w>");
  Decide();
  EXPECT_EQ(names.NameView.Text, "\xA4\xA4\xA4\xEB") << "confirming nothing brings the name back";
  EXPECT_FALSE(Back());
  // The restored name has two characters; both must go so that six new ones fit.
  Cancel();
  Cancel();
  Key(platform::vk::kLeft);  // over the empty column 7 to the page cell
  Decide();
  EXPECT_EQ(names.Grid.Page, 1);
  Key(platform::vk::kDown);  // row 0, column 6 of page 1: "東"
  for (int i = 0; i < 6; ++i) Decide();
  EXPECT_EQ(names.NameView.Text.size(), 12u);
  EXPECT_EQ(names.Grid.At.column, kNameConfirmColumn) << "a full name moves to confirm";
  EXPECT_EQ(names.Grid.At.row, kNameLastRow);
  ExpectPicture(Screen(), "name_full.png");
  // Leaves confirm for a character cell, since Decide on confirm would accept the name instead of
  // trying a seventh character.
  Key(platform::vk::kUp);
  sounds.clear();
  Decide();
  EXPECT_EQ(Buzzes(), 1) << "a seventh character is refused";
  EXPECT_EQ(names.NameView.Text.size(), 12u);
  Key(platform::vk::kDown);
  Decide();
  Wait(30);
  EXPECT_TRUE(Back());
  EXPECT_EQ(Actor(2).GetName(), "\xAA\x46\xAA\x46\xAA\x46\xAA\x46\xAA\x46\xAA\x46");
}

}  // namespace
}  // namespace qav::test
