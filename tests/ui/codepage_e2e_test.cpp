// The player's code page choice end to end: supported pages start, others are refused.
#include "tests/e2e/PlayerRun.h"

#include <random>

namespace qav::e2e {
namespace {

// Several checkouts may run this test at once: each run gets a folder of its own.
class CodePageStart : public PlayerTest {
protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("qav_e2e_codepage_" + std::to_string(std::random_device{}()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "game");
    fs::create_directories(root_ / "config");
    Write("game/QAV_RT.ini", "[QAV_RT]\nFullPackageFlag=1\nGameTitle=E2E\n");
  }
};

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
