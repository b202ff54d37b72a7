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
