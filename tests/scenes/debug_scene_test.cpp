// The debug scene driven by keys: pages and modes of the range list, rows past the
// database's count, the digit editor.
#include <gtest/gtest.h>

#include <memory>

#include "platform/Glyphs.h"
#include "player/data/DataBaseObj.h"
#include "player/scenes/LS_Debug.h"
#include "player/state/SaveData.h"
#include "player/ui/UiRuntime.h"
#include "tests/engine/MainFixture.h"
#include "tests/scenes/MenuFixture.h"

namespace qav::test {
namespace {

// Drives the scene with real key events, one frame at a time. A page shows ten groups of ten
// entries, so the 250 switches fill pages 0 to 2 and the 120 variables pages 0 and 1, both with a
// last page that is only partly filled.
class DebugSceneTest : public ::testing::Test {
protected:
  // 250 switches and 120 variables.
  void SetUp() override {
    DataBase().Reset();
    for (int i = 1; i <= 250; ++i) DataBase().switches.GetOrCreate(i);
    for (int i = 1; i <= 120; ++i) DataBase().variables.GetOrCreate(i);
    state = std::make_unique<TLcfgSaveData>();
    world = std::make_unique<MainWorld>(std::vector<platform::ScriptedEvent>{}, &state->system);
    SetGameState(state.get());
    Ui().Glyphs = platform::OpenGlyphSource(950);
    Ui().Graphic = std::make_unique<TLcfSystemGraphic>(*Ui().Glyphs);
    PaintPlainSkin(Ui().Graphic->SystemSheet());
    Ui().Windows = TWindowEnvironment{};
    Ui().Windows.Graphic = Ui().Graphic.get();
    Ui().Windows.Input = &world->input;
    scene = std::make_unique<TLcfDebugScene>();
    world->system.SceneIndex = static_cast<uint8_t>(TSceneIndex::Debug);
    // One frame with no key down, so the scene has updated and drawn once before a test presses
    // anything.
    Frame();
  }
  void TearDown() override {
    // Users go before what they use: the scene and window pointers first, then the graphic, its
    // glyphs, the world and last the state the world points into.
    scene.reset();
    Ui().Windows = TWindowEnvironment{};
    Ui().Graphic.reset();
    Ui().Glyphs.reset();
    world.reset();
    SetGameState(nullptr);
    state.reset();
    DataBase().Reset();
  }

  void Frame() {
    world->input.Update();
    if (world->system.SceneIndex == static_cast<uint8_t>(TSceneIndex::Debug)) {
      scene->Update();
      scene->Draw();
    }
    world->draw.WaitFrame();
  }
  // The frames after the release let the scene see the key up, so pressing the same key again
  // counts as a new press.
  void Press(int key) {
    world->input.HandleEvent({platform::EventType::KeyDown, key});
    Frame();
    world->input.HandleEvent({platform::EventType::KeyUp, key});
    Frame();
    Frame();
  }

  std::unique_ptr<TLcfgSaveData> state;
  std::unique_ptr<MainWorld> world;
  std::unique_ptr<TLcfDebugScene> scene;
};

TEST_F(DebugSceneTest, RightPastTheLastPageTurnsToTheOtherModeAndLeftBeforeTheFirstToItsLastPage) {
  Press(platform::vk::kDown);  // row 1: switches 11-20
  Press(platform::vk::kRight);
  Press(platform::vk::kRight);
  // The group is page * 10 + row, so row 1 goes 1, 11, 21 over two turns; group 21 begins at entry
  // 21 * 10 + 1 = 211.
  EXPECT_EQ(scene->Memory.SwitchGroup, 21) << "page 2: switches 211-220";
  Press(platform::vk::kRight);
  EXPECT_EQ(scene->Memory.Mode, kDebugVariables);
  EXPECT_EQ(scene->Memory.VariableGroup, 1) << "variables page 0, the same row";
  Press(platform::vk::kLeft);
  EXPECT_EQ(scene->Memory.Mode, kDebugSwitches);
  EXPECT_EQ(scene->Memory.SwitchGroup, 21) << "the last page of switches";
  // The first turn goes back to variables page 0, the second to page 1.
  Press(platform::vk::kRight);
  Press(platform::vk::kRight);
  EXPECT_EQ(scene->Memory.Mode, kDebugVariables);
  EXPECT_EQ(scene->Memory.VariableGroup, 11) << "variables page 1 (101-110)";
  // Page 1 is the last for variables, so this turn wraps to page 0 of the switches with row 1
  // kept.
  Press(platform::vk::kRight);
  EXPECT_EQ(scene->Memory.Mode, kDebugSwitches);
  EXPECT_EQ(scene->Memory.SwitchGroup, 1);
}

TEST_F(DebugSceneTest, RowsPastTheCountAreEmptyAndCannotBeChosen) {
  // From row 0 the four turns give switch groups 10 and 20, then variable groups 0 and 10. Two
  // rows down is group 12, just past group 11, which ends at variable 120.
  for (int i = 0; i < 4; ++i) Press(platform::vk::kRight);  // switches 241-250 ... variables 101-110
  Press(platform::vk::kDown);
  Press(platform::vk::kDown);
  ASSERT_EQ(scene->Memory.Mode, kDebugVariables);
  ASSERT_EQ(scene->Memory.VariableGroup, 12) << "variables 121-130: none exists";
  Press(platform::vk::kEnter);
  // The cursor does move to the right window on an empty group; the rows there hold entry 0, which
  // Enter must not open.
  EXPECT_TRUE(scene->RightWindow.CursorActive);
  EXPECT_EQ(scene->RightWindow.EntryAt(0), 0);
  Press(platform::vk::kEnter);
  EXPECT_FALSE(scene->ValueWindow.IsOpen()) << "no editor for a variable that does not exist";
}

TEST_F(DebugSceneTest, TheEditorFlipsTheSignOnItsFirstColumnAndWrapsDigits) {
  world->system.SetVariable(1, 12);
  world->system.SetVariable(2, 9);
  Press(platform::vk::kRight);
  Press(platform::vk::kRight);
  Press(platform::vk::kRight);  // variables 1-10
  Press(platform::vk::kEnter);
  Press(platform::vk::kEnter);  // variable 1
  ASSERT_TRUE(scene->ValueWindow.IsOpen());
  EXPECT_EQ(scene->ValueWindow.Text(), "+0000012");
  // The text is a sign and seven digits and the cursor starts on the last digit, so seven steps
  // left reach the sign, where Up flips it.
  for (int i = 0; i < 7; ++i) Press(platform::vk::kLeft);
  Press(platform::vk::kUp);
  Press(platform::vk::kEnter);
  EXPECT_EQ(world->system.GetVariable(1), -12);
  // Enter stored the value and gave the keys back to the entry list, so Down moves to variable 2.
  Press(platform::vk::kDown);
  Press(platform::vk::kEnter);  // variable 2, on the last digit
  Press(platform::vk::kUp);
  // Each digit turns on its own: a carry would have made this 10.
  EXPECT_EQ(scene->ValueWindow.Value, 0) << "9 up wraps to 0";
  Press(platform::vk::kEscape);
  EXPECT_EQ(world->system.GetVariable(2), 9) << "cancel keeps the value";
  // The editor is already closed; these two presses leave the entry list and then the scene.
  Press(platform::vk::kEscape);
  Press(platform::vk::kEscape);
  EXPECT_EQ(world->system.SceneIndex, static_cast<uint8_t>(TSceneIndex::Field));
  EXPECT_EQ(scene->Memory.RightCursor, 1) << "the entry row is kept for the next visit";
}

}  // namespace
}  // namespace qav::test
