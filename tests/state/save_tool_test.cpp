// qavtool dump and build on save files: every section readable, bytes back exactly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/common/Files.h"
#include "tests/state/SaveFixture.h"

using namespace qav;
using namespace qav::test;

namespace {

std::string Tool() {
  const char* bin = std::getenv("QAV_BIN");
  return std::string(bin ? bin : "build/bin") + "/qavtool";
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

TEST_F(SaveOnMapTest, QavtoolDumpsASaveFileAndBuildsItBackExactly) {
  Play();
  // Map events, a running event and a running common event: every section has content.
  state.events.ItemById(1).x = 7;
  state.scripter.StartList(1, Waiting());
  state.commonEvents.Item(0).scripter.StartList(0, Waiting());
  SaveGame(1);
  std::string in = folder.File("Save01.lsd"), json = in + ".json", err = in + ".err", out = in + ".out";
  ASSERT_EQ(std::system((Tool() + " dump " + in + " > " + json + " 2> " + err).c_str()), 0) << ReadText(err);
  ASSERT_EQ(std::system((Tool() + " build " + json + " " + out).c_str()), 0);
  EXPECT_EQ(ReadText(out), ReadText(in));
  std::string text = ReadText(json);
  EXPECT_NE(text.find("\"file\": \"save\""), std::string::npos);
  EXPECT_NE(text.find("\"name\": \"leaderName\""), std::string::npos);
  EXPECT_NE(text.find("\"name\": \"partyInfo\""), std::string::npos);
  EXPECT_NE(text.find("\"name\": \"events\""), std::string::npos);
  EXPECT_EQ(text.find("\"raw\""), std::string::npos) << "every section is read through its table";
  EXPECT_EQ(ReadText(err), "");
}

TEST_F(SaveTest, QavtoolBuildRefusesJsonItsDumpCouldNotHaveWritten) {
  // A dump's JSON edited by hand: the build names the fault and writes nothing.
  struct Case {
    const char* json;
    const char* message;
  } cases[] = {
      {R"({"file": "save", "signature": "LcfSaveDatX", "sections": []})", "the signature of a save file is LcfSaveData"},
      {R"({"file": "map", "signature": "LcfSaveData", "record": []})", "the signature of a map file is LcfMapUnit"},
      {R"({"file": "picture", "signature": "LcfSaveData"})", "\"file\" must be database, mapTree, map or save"},
      // No double holds it: JSON has no infinity to write back.
      {R"({"file": "save", "signature": "LcfSaveData", "sections": [], "x": 7e777})", "number out of range"},
  };
  for (const Case& c : cases) {
    const std::string json = folder.File("edited.json"), out = folder.File("edited.lsd"), err = folder.File("err.txt");
    std::ofstream(json) << c.json;
    EXPECT_NE(std::system((Tool() + " build " + json + " " + out + " 2> " + err).c_str()), 0) << c.json;
    EXPECT_NE(ReadText(err).find(c.message), std::string::npos) << ReadText(err);
    EXPECT_FALSE(std::filesystem::exists(out)) << c.json;
  }
}
