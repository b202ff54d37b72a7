// The teleport commands and the memorized position: who only asks and who carries the
// teleport out at once, and the frames of a list that left its map.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "player/world/WorldLinks.h"
#include "tests/events/ScriptBuilder.h"

namespace qav::test {
namespace {

// Records the requests; carrying one out moves the party there.
class TeleportHost : public TestHost {
public:
  TPartyPlace PartyPlace() override { return party; }
  void RequestTeleport(int32_t mapId, int32_t x, int32_t y, int32_t direction, const void*) override {
    requests.push_back({mapId, x, y, direction});
    pending = {mapId, x, y};
  }
  void DoTeleport() override {
    ++carriedOut;
    party = pending;
  }
  TPartyPlace party{1, 7, 8};
  TPartyPlace pending;
  std::vector<std::array<int32_t, 4>> requests;
  int carriedOut = 0;
};

TEST(MapCommands, TheMainInterpreterTeleportsAtOnceAndForgetsTheEventOfTheMapLeft) {
  struct Case {
    Row line;
    std::array<int32_t, 4> request;
    bool detached;
  };
  const Case cases[] = {
      {{10810, 0, "", {2, 3, 4, 1}}, {2, 3, 4, 1}, true},   // another map, facing up
      {{10810, 0, "", {1, 3, 4}}, {1, 3, 4, 0}, false},     // the same map; three parameters keep the direction
      {{10830, 0, "", {11, 12, 13, 4}}, {2, 5, 6, 4}, true},  // from variables 11..13
  };
  for (const Case& c : cases) {
    TeleportHost host;
    host.variables = {{11, 2}, {12, 5}, {13, 6}};
    TLcfgScripter s;
    s.PushCall(Script({c.line, {12410}, {0}}), 5);
    ASSERT_TRUE(s.ExecuteOne());
    ASSERT_EQ(host.requests.size(), 1u);
    EXPECT_EQ(host.requests[0], c.request);
    EXPECT_EQ(host.carriedOut, 1);
    EXPECT_EQ(s.TopFrame()->eventId, c.detached ? 0 : 5) << c.line.code;
  }
}

TEST(MapCommands, AParallelListOnlyAsksForTheTeleport) {
  TeleportHost host;
  TLcfgRegularScripter s;
  s.StartList(5, Script({{10810, 0, "", {2, 3, 4, 0}}, {0}}));
  ASSERT_TRUE(s.ExecuteOne());
  EXPECT_EQ(host.requests.size(), 1u);
  EXPECT_EQ(host.carriedOut, 0);
  EXPECT_EQ(s.TopFrame()->eventId, 5);
}

TEST(MapCommands, MemorizePositionStoresMapAndCell) {
  TeleportHost host;
  TLcfgScripter s;
  s.PushCall(Script({{10820, 0, "", {21, 22, 23}}, {0}}), 0);
  ASSERT_TRUE(s.ExecuteOne());
  EXPECT_EQ(host.variables[21], 1);
  EXPECT_EQ(host.variables[22], 7);
  EXPECT_EQ(host.variables[23], 8);
}

}  // namespace
}  // namespace qav::test
