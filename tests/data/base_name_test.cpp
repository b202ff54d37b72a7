// The base name of a game's data files: QAV_RT when present, else the one NAME.ldb that
// has its NAME.lmt beside it; two such games in one folder are an error naming both.
#include <gtest/gtest.h>

#include "platform/Errors.h"
#include "player/data/DataFiles.h"
#include "tests/data/TempFolder.h"

namespace qav {
namespace {

TEST(GameBaseName, TheFolderTellsWhichDataFilesArePlayed) {
  struct Case {
    std::vector<std::string> files;
    std::string expected;  // empty: an error
  };
  const std::vector<Case> cases = {
      {{"QAV_RT.ldb", "QAV_RT.lmt", "Other.ldb", "Other.lmt"}, "QAV_RT"},
      {{"qav_rt.LDB", "Other.ldb", "Other.lmt"}, "QAV_RT"},
      {{"Spiel.ldb", "Spiel.lmt", "Spiel.ini"}, "Spiel"},
      {{"Game.LDB", "game.lmt"}, "Game"},
      {{"Lonely.ldb", "Tree.lmt"}, "QAV_RT"},  // no database with its map tree
      {{"Alpha.ldb", "Alpha.lmt", "Beta.ldb", "Beta.lmt"}, ""},
      {{}, "QAV_RT"},
  };
  for (const auto& c : cases) {
    test::TempFolder folder;
    for (const auto& f : c.files) folder.Write(f, std::vector<uint8_t>{0});
    if (c.expected.empty()) {
      try {
        FindGameBaseName(folder.Path());
        ADD_FAILURE() << "two games must not be played";
      } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("Alpha.ldb, Beta.ldb"), std::string::npos) << e.what();
      }
    } else {
      EXPECT_EQ(FindGameBaseName(folder.Path()), c.expected) << c.files.size();
    }
  }
}

}  // namespace
}  // namespace qav
