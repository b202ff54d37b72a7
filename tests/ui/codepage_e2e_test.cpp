// The player's code page choice end to end: supported pages start, others are refused.
#include "tests/e2e/PlayerRun.h"

namespace qav::e2e {
namespace {

using CodePageStart = PlayerTest;

TEST_F(CodePageStart, SupportedCodePagesStartAndOthersAreRefused) {
  for (const char* page : {"950", "932", "936", "949", "1252"})
    EXPECT_EQ(Run("--game '" + Path("game") + "' --frames 3 --codepage " + page), 0) << page << ": " << stderr_;
  Write("game/QAV_RT.ini", "[QAV_RT]\nFullPackageFlag=1\nCodePage=932\n");
  EXPECT_EQ(Run("--game '" + Path("game") + "' --frames 3"), 0) << stderr_;
  EXPECT_EQ(Run("--game '" + Path("game") + "' --frames 3 --codepage 437"), 1);
  EXPECT_NE(stderr_.find("Unsupported code page 437"), std::string::npos) << stderr_;
}

}  // namespace
}  // namespace qav::e2e
