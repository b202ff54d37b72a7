// Writing game data files: whole, in one step, or not at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/Errors.h"
#include "player/data/DataFiles.h"
#include "tests/data/TempFolder.h"

namespace qav {
namespace {

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(WriteDataFile, ReplacesTheFileAndLeavesOnlyItBehind) {
  test::TempFolder folder;
  const std::vector<uint8_t> old = {'o', 'l', 'd'}, mine = {'k', 'e', 'e', 'p'};
  folder.Write("Map0001.lmu", old);
  folder.Write("Map0001.lmu.tmp", mine);  // a file of the user's that happens to bear that name
  WriteDataFile(folder.File("Map0001.lmu"), std::vector<uint8_t>{'n', 'e', 'w', '!'});
  EXPECT_EQ(Contents(folder.File("Map0001.lmu")), "new!");
  EXPECT_EQ(Contents(folder.File("Map0001.lmu.tmp")), "keep");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 2);
}

TEST(WriteDataFile, FailureRaisesAndLeavesNothing) {
  test::TempFolder folder;
  folder.Write("blocker", std::vector<uint8_t>{'x'});
  // The folder of the target is a plain file: nothing can be written there.
  EXPECT_THROW(WriteDataFile(folder.File("blocker/QAV_RT.ldb"), std::vector<uint8_t>{1}), Error);
  EXPECT_EQ(Contents(folder.File("blocker")), "x");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

}  // namespace
}  // namespace qav
