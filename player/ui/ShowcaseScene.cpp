// The window showcase scene and its sample texts.
#include "player/ui/ShowcaseScene.h"

#include "player/main/Errors.h"
#include "player/main/NimbraDraw.h"
#include "player/main/RuntimeData.h"
#include "player/ui/UiRuntime.h"

namespace qav {

// Shows an item list, a gold box and a timer over the test pattern that the base scene draws. The
// first Update after a Reset calls Open, which fills the rows through ShowcaseEntries and creates
// both windows if a skin is available; later frames update them and Draw paints them. items_ and
// gold_ are created together and reset together, so Draw tests only items_ before using both.
std::vector<TListEntry> ShowcaseEntries(int codePage) {
  std::vector<TListEntry> rows;
  switch (codePage) {
    case 950:  // 小藥草 / 功能表 / 回復 HP 50 點
      rows = {{"\xA4\x70\xC3\xC4\xAF\xF3", 12, true, "\xA6\x5E\xB4\x5F HP 50 \xC2\x49 $A$G$H"},
              {"\xA5\x5C\xAF\xE0\xAA\xED", 3, false, "\xA5\x5C\xAF\xE0\xA1\x41\xA1\x75\xA1\x43\xA1\x76"}};
      break;
    case 932:  // ポーション / あいうえお / 回復 HP 50
      rows = {{"\x83\x7C\x81\x5B\x83\x56\x83\x87\x83\x93", 12, true, "\x89\xF1\x95\x9C HP 50 $z$y"},
              {"\x82\xA0\x82\xA2\x82\xA4\x82\xA6\x82\xA8", 3, false, "\xB6\xC0\xB6\xC5 \x83\x4A\x83\x5E\x83\x4A\x83\x69"}};
      break;
    default:
      rows = {{"Herb", 12, true, "Restores 50 HP $A$G$H"}, {"Rope", 3, false, "Leaves a dungeon"}};
      break;
  }
  // i * 7 % 100 gives the counts 7, 14 and so on up to 84, and rows 4, 8 and 12 get false, so both
  // states of the flag appear.
  for (int i = 1; i <= 12; ++i)
    rows.push_back({"Item " + std::to_string(i), i * 7 % 100, i % 4 != 0, "Sample item " + std::to_string(i)});
  return rows;
}

TLcfWindowShowcaseScene::TLcfWindowShowcaseScene()
    : TPlaceholderScene("title scene (window samples over a test pattern until it is built)") {}

void TLcfWindowShowcaseScene::Reset() {
  TPlaceholderScene::Reset();
  items_.reset();
  gold_.reset();
  opened_ = false;
  frames_ = 0;
}

// The skin is the system state's; while the database names none, the package's
// "Blue" and "Battle" pictures stand in. Without any skin no window is shown.
void TLcfWindowShowcaseScene::Open() {
  // Set before the early returns, so a failed attempt is not repeated each frame; only Reset
  // allows another.
  opened_ = true;
  TUiRuntime& ui = Ui();
  if (!ui.Graphic) return;
  TLcfSystemGraphic& skin = *ui.Graphic;
  if (skin.SystemSheet().IsBlank(skin.SystemSheet().BoundsRect())) {
    try {
      skin.LoadSkin("Blue", "Battle", "");
    } catch (const Error&) {
      return;
    }
  }
  entries_ = ShowcaseEntries(skin.CodePage());
  items_ = std::make_unique<TLcfItemWindow>(ui.Windows);
  // The callback captures this and returns a copy of entries_, which is why the rows are filled
  // first.
  items_->SetupInBattle([this] { return entries_; }, TBattleWindowLayout{2, 0});
  gold_ = std::make_unique<TLcfGoldWindow>(ui.Windows, [] { return 12345; }, [] { return std::string("G"); });
  gold_->PlaceAndRefresh(200, 200, 120, 32, true);
}

void TLcfWindowShowcaseScene::Update() {
  if (!opened_) Open();
  ++frames_;
  TPlaceholderScene::Update();
  if (items_) items_->Update();
  if (gold_) gold_->Update();
}

void TLcfWindowShowcaseScene::Draw() {
  TPlaceholderScene::Draw();
  if (!items_) return;
  TNimbraBoard& board = Runtime().Draw->Board;
  items_->Paint(board);
  gold_->Paint(board);
  Ui().Graphic->DrawTimer(board, 16, 212, frames_ * 61);
}

}  // namespace qav
