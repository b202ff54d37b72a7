// The main menu driven key by key: the command list for an empty party, the equip
// screen with a two-handed weapon, items and skills on members, and the order screen.
// Reference pictures live in tests/scenes/menu; QAV_UPDATE_REFERENCES=1 writes them anew
// (look at them before committing).
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/common/Files.h"
#include "player/graphics/NimbraPng.h"
#include "player/data/LD_MapTree.h"
#include "player/scenes/MenuEffects.h"
#include "player/world/WorldLinks.h"
#include "tests/scenes/MenuFixture.h"

namespace qav::test {
namespace {

using platform::vk::kLeft;

void ExpectPicture(const TNimbraBoard& board, const std::string& name) {
  // The references lie in tests/scenes/menu of the source tree (QAV_SOURCE).
  const std::string path = (std::filesystem::path(std::getenv("QAV_SOURCE") ? std::getenv("QAV_SOURCE") : ".") / "tests/scenes" / "menu" / name).string();
  const NimbraBitmap shot = BoardToBitmap(board);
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

constexpr int kItemsRow = 0, kSkillsRow = 1, kEquipRow = 2, kSaveRow = 3, kStatusRow = 4, kRowRow = 5,
              kOrderRow = 6, kBattleModeRow = 7, kQuitRow = 8;

TEST_F(MenuTest, EmptyPartyDisablesMemberCommandsButBattleModeAndQuitWork) {
  Idle();
  ASSERT_TRUE(scene->Opened());
  const auto& rows = scene->CommandWindow.Rows;
  ASSERT_EQ(rows.size(), 9u);
  const bool expected[9] = {false, false, false, true, false, false, false, true, true};
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].Enabled, expected[i]) << "row " << i;
  ExpectPicture(Screen(), "empty_party.png");

  for (int row : {kItemsRow, kSkillsRow, kEquipRow, kStatusRow, kRowRow, kOrderRow}) {
    Down(row);
    sounds.clear();
    Decide();
    EXPECT_EQ(Buzzes(), 1) << "row " << row;
    EXPECT_EQ(scene->Screen(), TMenuScreen::Main);
    EXPECT_FALSE(scene->ChoosingMember());
    Down(9 - row);  // the list wraps back to the first row
  }
  Down(kBattleModeRow);
  Decide();
  EXPECT_TRUE(world->system.battleWaitMode);
  EXPECT_EQ(scene->CommandWindow.Rows[kBattleModeRow].Text, "Wait");
  Down();
  Decide();
  EXPECT_EQ(scene->Screen(), TMenuScreen::Quit);
  Cancel();
  EXPECT_EQ(scene->Screen(), TMenuScreen::Main);
  EXPECT_EQ(scene->CommandWindow.CursorIndex, kQuitRow);
  Cancel();
  EXPECT_EQ(world->system.SceneIndex, static_cast<uint8_t>(TSceneIndex::Field));
  EXPECT_FALSE(scene->Opened());
}

TEST_F(MenuTest, QuitYesFadesOutAndResetsTheGame) {
  party->AddMember(1);
  OpenAt(kQuitRow);
  Decide();
  ASSERT_EQ(scene->Screen(), TMenuScreen::Quit);
  world->input.HandleEvent({platform::EventType::KeyDown, platform::vk::kEnter});
  EXPECT_THROW(Frame(), ENimbraDrawReset);
  EXPECT_EQ(world->draw.Board.Brightness, 0);
  EXPECT_FALSE(scene->Opened());
}

TEST_F(MenuTest, SaveHandsOverToTheSaveSceneOnlyWhenAllowed) {
  party->AddMember(1);
  world->system.saveAllowed = false;
  OpenAt(kSaveRow);
  EXPECT_FALSE(scene->CommandWindow.Rows[kSaveRow].Enabled);
  Decide();
  EXPECT_EQ(Buzzes(), 1);
  world->system.saveAllowed = true;
  scene->Reset();
  Idle();
  Down(kSaveRow);
  Decide();
  EXPECT_EQ(world->system.SceneIndex, static_cast<uint8_t>(TSceneIndex::SaveFile));
  EXPECT_TRUE(Runtime().SaveSceneFromMenu);
  EXPECT_FALSE(Runtime().SaveSceneLoads);
}

TEST_F(MenuTest, TwoHandedWeaponShowsItsParametersBeforeConfirmAndReturnsTheShield) {
  party->AddMember(1);
  TLcfgPlayerItem& ann = Actor(1);
  party->GainItem(5, 1);
  party->GainItem(6, 1);
  ann.Equip(0, 5);
  ann.Equip(1, 6);
  party->GainItem(7, 1);
  ASSERT_EQ(ann.Attack(), 30);
  ASSERT_EQ(ann.Defense(), 28);

  OpenAt(kEquipRow);
  Decide();  // equipment: choose the member
  Decide();  // the first member
  ASSERT_EQ(scene->Screen(), TMenuScreen::Equip);
  Decide();  // the weapon slot: its list becomes active with the axe on the cursor
  EXPECT_EQ(scene->EquipWindow.ItemAt(0), 7);
  // While the axe is only a candidate the actor shows it without the shield, and no item moves.
  EXPECT_EQ(ann.Equipment(0), 7);
  EXPECT_EQ(ann.Equipment(1), 0);
  EXPECT_EQ(ann.Attack(), 50);
  EXPECT_EQ(ann.Defense(), 20);
  ExpectPicture(Screen(), "equip_two_handed_preview.png");
  // Moving over the empty entry and back again restores the remembered equipment each time.
  Right();
  Press(kLeft, 2);
  Right();
  Press(kLeft, 2);
  EXPECT_EQ(party->ItemCount(5), 0);
  EXPECT_EQ(party->ItemCount(6), 0);
  EXPECT_EQ(party->ItemCount(7), 1);

  Decide();
  EXPECT_EQ(ann.Equipment(0), 7);
  EXPECT_EQ(ann.Equipment(1), 0);
  EXPECT_EQ(party->ItemCount(5), 1);
  EXPECT_EQ(party->ItemCount(6), 1);
  EXPECT_EQ(party->ItemCount(7), 0);

  // Cancelling a preview leaves everything as it was.
  Down();  // the shield slot
  Decide();
  EXPECT_EQ(ann.Equipment(0), 0);  // previewing the shield drops the axe from the other hand
  EXPECT_EQ(ann.Equipment(1), 6);
  Cancel();
  EXPECT_EQ(ann.Equipment(0), 7);
  EXPECT_EQ(ann.Equipment(1), 0);
  EXPECT_EQ(party->ItemCount(6), 1);
}

TEST_F(MenuTest, LockedOrCursedEquipmentRefusesTheSlot) {
  party->AddMember(1);
  party->GainItem(5, 1);
  Actor(1).lockEquipment = true;
  OpenAt(kEquipRow);
  Decide();
  Decide();
  EXPECT_EQ(scene->EquipWindow.ItemAt(0), 0);  // a locked actor gets an empty list
  Decide();
  EXPECT_EQ(Buzzes(), 1);
  EXPECT_EQ(party->ItemCount(5), 1);
}

TEST_F(MenuTest, SeedOnAKnockedOutMemberIsRefused) {
  party->AddMember(1);
  party->AddMember(2);
  Actor(2).hp = 0;
  Actor(2).AddState(1);
  party->GainItem(3, 2);
  OpenAt(kItemsRow);
  Decide();
  ASSERT_EQ(scene->Screen(), TMenuScreen::Items);
  Decide();  // the seed
  ASSERT_EQ(scene->Screen(), TMenuScreen::ItemTarget);
  Down();  // the knocked-out member
  sounds.clear();
  Decide();
  EXPECT_EQ(Buzzes(), 1);
  EXPECT_EQ(party->ItemCount(3), 2);
  EXPECT_EQ(Actor(2).bonusAttack, 0);
  Down();  // the living member takes it
  Decide();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), TSystemSound::ItemUse), 1);
  EXPECT_EQ(Actor(1).bonusAttack, 5);
  EXPECT_EQ(party->ItemCount(3), 1);
}

TEST_F(MenuTest, PartyHealWithNobodyHurtBuzzesAndCostsNothing) {
  party->AddMember(1);
  party->AddMember(2);
  Skill(2).variance = 0;
  Actor(1).LearnSkill(2);
  OpenAt(kSkillsRow);
  Decide();
  Decide();  // the first member's skills
  ASSERT_EQ(scene->Screen(), TMenuScreen::Skills);
  Decide();  // Aura, on the whole party
  ASSERT_EQ(scene->Screen(), TMenuScreen::SkillTarget);
  EXPECT_EQ(scene->TargetWindow.Mode(), TLcfMenuStatusWindow2::TTargetMode::All);
  sounds.clear();
  Decide();
  EXPECT_EQ(Buzzes(), 1);
  EXPECT_EQ(Actor(1).sp, 50);
  Actor(2).hp = 10;
  Decide();
  EXPECT_GT(Actor(2).hp, 10);
  EXPECT_EQ(Actor(1).sp, 44);
}

TEST_F(MenuTest, HalfCostMembersPayHalfOfFixedAndPercentageCosts) {
  Item(6).halfSPCost = true;
  DataBase().actors.ById(1).curves[kCurveLevels] = 55;  // max SP 55 at level 1
  party->AddMember(1);
  party->AddMember(2);
  party->GainItem(6, 1);
  TLcfgPlayerItem& ann = Actor(1);
  ann.Equip(1, 6);
  ann.sp = 55;
  Actor(2).hp = 10;
  Skill(3).variance = 0;
  Skill(4).variance = 0;
  ann.LearnSkill(3);
  ann.LearnSkill(4);
  EXPECT_EQ(MenuSkillCost(ann, Skill(3)), 3);
  EXPECT_EQ(MenuSkillCost(ann, Skill(4)), 2);
  OpenAt(kSkillsRow);
  Decide();
  Decide();
  Decide();  // Five (fixed cost 5)
  Down();    // on the hurt member
  Decide();
  EXPECT_EQ(ann.sp, 52);
  Cancel();
  Right();  // Tenth (10 % of 55)
  Decide();
  Down();
  Actor(2).hp = 10;
  Decide();
  EXPECT_EQ(ann.sp, 50);
}

TEST_F(MenuTest, OrderScreenConfirmsTheNewOrderAndRedoStartsOver) {
  for (int id : {1, 2, 3}) party->AddMember(id);
  OpenAt(kOrderRow);
  Decide();
  ASSERT_EQ(scene->Screen(), TMenuScreen::Order);
  Down(2);
  Decide();  // Cid
  sounds.clear();
  Decide();  // his line is empty now
  EXPECT_EQ(Buzzes(), 1);
  Down();
  Decide();  // Ann
  Down();
  Decide();  // Bob: everybody is taken
  ASSERT_TRUE(scene->SortWindow.AllTaken());
  EXPECT_EQ(scene->SortWindow.NewOrder(), (std::vector<int>{3, 1, 2}));
  ExpectPicture(Screen(), "order_all_taken.png");
  Down();
  Decide();  // redo
  EXPECT_TRUE(scene->SortWindow.NewOrder().empty());
  EXPECT_EQ(party->members, (std::vector<int32_t>{1, 2, 3}));

  Down();
  Decide();  // Bob
  Cancel();  // Bob goes back
  EXPECT_TRUE(scene->SortWindow.NewOrder().empty());
  Decide();  // Bob again
  Down();
  Decide();  // Cid
  Down();
  Decide();  // Ann
  Decide();  // confirm
  EXPECT_EQ(party->members, (std::vector<int32_t>{2, 3, 1}));
  EXPECT_EQ(scene->Screen(), TMenuScreen::Main);
}

TEST_F(MenuTest, RowChangeKeepsTheLastFrontRowMemberInFront) {
  party->AddMember(1);
  party->AddMember(2);
  OpenAt(kRowRow);
  Decide();
  Decide();  // Ann goes back
  EXPECT_EQ(Actor(1).row, 1);
  EXPECT_EQ(Actor(1).requestedRow, 1);
  Decide();
  Down();
  Decide();  // Bob is the only one in front: he stays
  EXPECT_EQ(Actor(2).row, 0);
  Decide();
  Decide();  // Ann comes forward again
  EXPECT_EQ(Actor(1).row, 0);
}

TEST_F(MenuTest, StatusScreenSwitchesMembersAndReturns) {
  for (int id : {1, 2, 3}) party->AddMember(id);
  OpenAt(kStatusRow);
  Decide();
  Down();
  Decide();
  ASSERT_EQ(scene->Screen(), TMenuScreen::Status);
  EXPECT_EQ(scene->Member(), 1);
  EXPECT_EQ(scene->GoldWindow.Width, 124);
  ExpectPicture(Screen(), "status_bob.png");
  Right();
  Idle();
  EXPECT_EQ(scene->Member(), 2);
  Right();
  Idle();
  EXPECT_EQ(scene->Member(), 0);
  Cancel();
  EXPECT_EQ(scene->Screen(), TMenuScreen::Main);
  EXPECT_EQ(scene->GoldWindow.Width, 88);
}

TEST_F(MenuTest, TeleportSkillAndEscapeItemMoveThePartyAndPay) {
  TLcfgTeleport& places = state->teleport;
  places.Reset();
  places.SetDestination(5, 3, 4, false, 0);
  places.EscapePoint().mapId = 2;
  places.EscapePoint().x = 7;
  places.EscapePoint().y = 8;
  MapTree().GetOrCreate(5).name = "Town";
  std::vector<TPartyPlace> moves;
  WorldLinks().moveParty = [&](int32_t map, int32_t x, int32_t y) { moves.push_back({map, x, y}); };
  Skill(1).type = 1;  // teleport, costs 4
  Skill(2).type = 2;  // escape
  Named(1, "Wing", TItemType::Special);
  Item(1).skillId = 2;
  party->AddMember(1);
  party->GainItem(1, 2);
  Actor(1).LearnSkill(1);

  OpenAt(kSkillsRow);
  Decide();
  Decide();
  Decide();  // the teleport skill
  ASSERT_EQ(scene->Screen(), TMenuScreen::Teleport);
  EXPECT_EQ(scene->TeleportWindow.ItemCount, 1);
  Decide();
  EXPECT_EQ(world->system.SceneIndex, static_cast<uint8_t>(TSceneIndex::Field));
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].mapId, 5);
  EXPECT_EQ(moves[0].x, 3);
  EXPECT_EQ(Actor(1).sp, 46);

  world->system.SceneIndex = static_cast<uint8_t>(TSceneIndex::Menu);
  OpenAt(kItemsRow);
  Decide();
  Decide();  // the wing escapes at once and is spent
  EXPECT_EQ(world->system.SceneIndex, static_cast<uint8_t>(TSceneIndex::Field));
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[1].mapId, 2);
  EXPECT_EQ(moves[1].y, 8);
  EXPECT_EQ(party->ItemCount(1), 1);
  EXPECT_EQ(Actor(1).sp, 46);
  WorldLinks() = TWorldLinks{};
  MapTree().Clear();
}

TEST_F(MenuTest, MainScreenShowsThePartyAndGold) {
  party->AddMember(1);
  party->AddMember(2);
  party->gold = 1234;
  Actor(2).hp = 20;
  Actor(2).row = 1;
  Idle();
  ExpectPicture(Screen(), "main_two_members.png");
}

}  // namespace
}  // namespace qav::test
