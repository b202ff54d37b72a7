// Game files are found whatever the case of their names on disk.
#include <gtest/gtest.h>

#include "platform/common/Files.h"
#include "player/data/DataBaseObj.h"
#include "player/data/DataFiles.h"
#include "player/data/LD_MapTree.h"
#include "tests/data/TempFolder.h"

using namespace qav;

// Both files are written under mixed-case names and then loaded through the folder path alone, so
// the loaders must find them by name. The title read back proves the data came from disk, while
// the empty tree only has to load without an error.
TEST(GameFiles, DatabaseAndMapTreeLoadWhateverTheCaseOfTheirNames) {
  test::TempFolder folder;
  TLcfDataBase written;
  written.system.titlePicture = "Title1";
  TLcfMapTree tree;
  ASSERT_TRUE(platform::WriteFileAtomic(folder.File("qav_rt.LDB"), written.SaveToBytes()));
  ASSERT_TRUE(platform::WriteFileAtomic(folder.File("Qav_Rt.lmt"), tree.SaveToBytes()));
  TLcfDataBase read;
  read.LoadDatabase(folder.Path());
  EXPECT_EQ(read.system.titlePicture, "Title1");
  TLcfMapTree readTree;
  EXPECT_NO_THROW(readTree.LoadMapTree(folder.Path()));
}
