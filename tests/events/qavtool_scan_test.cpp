// qavtool commands and qavtool scan, run as programs on a small game folder written here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "player/data/DataBaseObj.h"
#include "player/data/LD_Map.h"
#include "tests/events/ScriptBuilder.h"

namespace qav {
namespace {

namespace fs = std::filesystem;

// Drives the tool through the shell and judges it by exit code and standard output alone. The
// helper turns one run into a Result; the test checks the command table first, then writes a
// database and one map, scans the folder, and deletes the database so that the last scan fails.
// Each step relies on the folder left by the one before. The program is found through QAV_BIN, and
// the test is skipped without it.
struct Result {
  int exitCode;
  std::string out;
};

Result Qavtool(const std::string& args, const fs::path& dir) {
  const fs::path out = dir / "stdout.txt";
  // args goes in unquoted so it can hold several words; callers quote their own paths. The folder
  // must exist, because the shell opens both output files there before the program starts.
  const std::string command = "'" + std::string(std::getenv("QAV_BIN")) + "/qavtool' " + args + " > '" +
                              out.string() + "' 2> '" + (dir / "stderr.txt").string() + "'";
  const int status = std::system(command.c_str());
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  // On POSIX the status holds the exit code in bits 8 to 15: exit 1 arrives as 256, and 256 >> 8
  // is 1.
  return {(status >> 8) & 0xFF, text.str()};
}

TEST(QavtoolScan, ListsTheTableAndCountsCodesPerSource) {
  if (std::getenv("QAV_BIN") == nullptr) GTEST_SKIP() << "QAV_BIN not set";
  const fs::path dir = fs::temp_directory_path() / "qav_scan_test";
  fs::remove_all(dir);
  fs::create_directories(dir);

  Result table = Qavtool("commands", dir);
  EXPECT_EQ(table.exitCode, 0);
  EXPECT_NE(table.out.find("11410  handled      wait"), std::string::npos) << table.out;
  EXPECT_NE(table.out.find("13410  handled      abort battle  (battle only)"), std::string::npos);
  EXPECT_NE(table.out.find("12410  handled      comment\n"), std::string::npos) << "only battle rows are marked";

  {
    TLcfDataBase db;
    db.commonEvents.ById(1).commands = test::Script({{11410, 0, "", {1}}, {4711}, {0}});
    WriteDataFile((dir / "QAV_RT.ldb").string(), db.SaveToBytes());
    TLcfMap map(1);
    map.events.Append().pages.ById(1).commands = test::Script({{13410}, {11410}, {11410}, {0}});
    WriteDataFile((dir / "Map0001.lmu").string(), map.SaveToBytes());
  }
  Result scan = Qavtool("scan '" + dir.string() + "'", dir);
  EXPECT_EQ(scan.exitCode, 0);
  EXPECT_NE(scan.out.find("1 map files"), std::string::npos) << scan.out;
  // Two uses come from the map and one from the common event.
  EXPECT_NE(scan.out.find("11410          2          1          0  handled"), std::string::npos) << scan.out;
  EXPECT_NE(scan.out.find(" 4711          0          1          0  unknown"), std::string::npos) << scan.out;
  // The scripts hold four distinct codes, 0, 4711, 11410 and 13410, however often each occurs.
  EXPECT_NE(scan.out.find("not run by the player: 1 of 4 codes 4711"), std::string::npos) << scan.out;

  fs::remove(dir / "QAV_RT.ldb");
  EXPECT_EQ(Qavtool("scan '" + dir.string() + "'", dir).exitCode, 1);  // a missing database is a failure
  fs::remove_all(dir);
}

}  // namespace
}  // namespace qav
