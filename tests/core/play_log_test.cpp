// The play log writes one JSON object per line, keeps bytes that are not UTF-8, and is
// silent while closed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "player/core/PlayLog.h"

namespace qav::test {
namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(PlayLogTest, WritesOneJsonLinePerEventWithTheFrameAndEscapesForeignBytes) {
  const std::string path = (std::filesystem::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") /
                            "play_log_test.jsonl").string();
  LogEvent("before", {{"x", 1}});  // no log open: nothing
  ASSERT_TRUE(OpenPlayLog(path));
  SetPlayLogFrame(7);
  LogEvent("map", {{"id", 3}, {"x", -2}});
  SetPlayLogFrame(8);
  LogEvent("missing", {{"folder", "CharSet"}, {"name", std::string("B\xe4ume \"2\"\n")}, {"utf8", "Bäume"}});
  ClosePlayLog();
  LogEvent("after");
  EXPECT_EQ(ReadText(path),
            "{\"frame\":7,\"event\":\"map\",\"id\":3,\"x\":-2}\n"
            "{\"frame\":8,\"event\":\"missing\",\"folder\":\"CharSet\",\"name\":\"B\\u00e4ume \\\"2\\\"\\u000a\","
            "\"utf8\":\"Bäume\"}\n");
  EXPECT_FALSE(OpenPlayLog("/nonexistent-folder/log.jsonl"));
}

}  // namespace
}  // namespace qav::test
