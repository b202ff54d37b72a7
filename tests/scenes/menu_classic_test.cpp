// A database of the editor's older version holds no menu command list: the menu offers
// the classic commands, in the vocabulary's words, and saving works from it.
#include "tests/scenes/MenuFixture.h"

namespace qav::test {
namespace {

TEST_F(MenuTest, AnOlderDatabaseWithoutMenuListGetsTheClassicCommands) {
  TLcfSystem& system = DataBase().system;
  system.menuCount = 1;  // what such a database reads as: one empty entry
  system.menu.assign(2, 0);
  party->AddMember(1);
  world->system.saveAllowed = true;
  Idle();
  ASSERT_TRUE(scene->Opened());
  std::vector<std::string> texts;
  for (const auto& row : scene->CommandWindow.Rows) texts.push_back(row.Text);
  EXPECT_EQ(texts, (std::vector<std::string>{"Items", "Skills", "Equip", "Save", "Quit"}));
  Down(3);
  Decide();
  EXPECT_EQ(world->system.SceneIndex, static_cast<uint8_t>(TSceneIndex::SaveFile));
}

}  // namespace
}  // namespace qav::test
