// Events, pages, command lists, move routes, common events and chipsets.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "player/data/LD_ChipSet.h"
#include "player/data/LD_CmnEvent.h"
#include "player/data/LD_Event.h"
#include "tests/data/Fixtures.h"

namespace qav {
namespace {

using test::Bytes;

TEST(EventPage, WithoutCommandChunksHoldsOneLineOfCodeZero) {
  TLcfEventPageItem page(1);
  test::LoadBytes(page, {0x00});
  ASSERT_EQ(page.commands.Count(), 1u);
  EXPECT_EQ(*page.commands.Line(0), TLcfEventScriptLine{});
  EXPECT_EQ(page.condition.actorId, 1) << "a condition without code 7 holds actor 1";
  EXPECT_EQ(page.direction, 2);
  EXPECT_EQ(page.commands.Line(1), nullptr);
}

TEST(EventScript, NegativeParameterTakesFiveBytesAndRoundTrips) {
  TLcfEventScriptList list;
  list.lines.push_back({10110, 1, "Hi", {-1, 300}});
  list.lines.push_back({});
  Bytes block = EncodeEventScript(list);
  // 10110 is 78 * 128 + 126, written as CE 7E. The -1 is taken as the 32-bit value FFFFFFFF, which
  // needs five groups of seven bits. 300 is 2 * 128 + 44, written as 82 2C. The empty line closes
  // the block with four zeros.
  EXPECT_EQ(block, (Bytes{0xCE, 0x7E, 0x01, 0x02, 'H', 'i', 0x02, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 0x82, 0x2C,
                          0x00, 0x00, 0x00, 0x00}));
  TLcfEventScriptList back;
  DecodeEventScript(block, back);
  EXPECT_EQ(back.lines, list.lines);
  EXPECT_EQ(back.Line(0)->Param(0), -1);
  // A parameter past the end of the list reads as 0.
  EXPECT_EQ(back.Line(0)->Param(5), 0);
}

// Parameter lists are held inline up to a few values and on the heap beyond: every length
// across that boundary encodes, decodes, copies, moves and grows like a vector.
TEST(EventScript, ParameterListsOfEveryLengthBehaveLikeVectors) {
  TLcfEventScriptList list;
  for (int n = 0; n <= 20; ++n) {
    std::vector<int32_t> values;
    // The first value is -7, so each list that is not empty also holds a five-byte number.
    for (int i = 0; i < n; ++i) values.push_back(i * 1000 - 7);
    list.lines.push_back({10000 + n, n % 3, std::string(static_cast<size_t>(n), 'x'), values});
  }
  list.lines.push_back({});
  const Bytes block = EncodeEventScript(list);
  TLcfEventScriptList back;
  back.lines.push_back({1, 0, "", {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}});  // decoding replaces what was there
  DecodeEventScript(block, back);
  ASSERT_EQ(back.lines, list.lines);
  EXPECT_EQ(EncodeEventScript(back), block);

  for (const TLcfEventScriptLine& line : list.lines) {
    const size_t n = line.params.size();
    // A separate vector, so later changes to the lists under test cannot alter what they are
    // compared with.
    const std::vector<int32_t> expected = line.params;
    TLcfEventScriptLine copy = line;
    // A moved-from list must be empty, not just valid; the check below reads it on purpose, and it
    // is then assigned to again.
    TLcfEventScriptLine moved = std::move(copy);
    EXPECT_EQ(moved.params, expected) << n;
    EXPECT_TRUE(copy.params.empty()) << n;
    copy = moved;  // back from a list that may be on the heap
    copy.params.push_back(42);
    ASSERT_EQ(copy.params.size(), n + 1);
    EXPECT_EQ(copy.params.back(), 42);
    EXPECT_EQ(moved.params, expected) << "the copy is its own list, " << n;
    // The span points into the list's current storage, so it must not be used after the insert
    // below, which may move the values.
    const std::span<const int32_t> span = moved.params;
    EXPECT_TRUE(std::equal(span.begin(), span.end(), expected.begin(), expected.end())) << n;
    // Two values go in front, so the size is n + 2, and resizing to n + 3 adds a single 5 at the
    // end. For n = 0 the result is {-1, -2, 5}.
    moved.params.insert(moved.params.begin(), {-1, -2});
    moved.params.resize(n + 3, 5);
    std::vector<int32_t> grown = {-1, -2};
    grown.insert(grown.end(), expected.begin(), expected.end());
    grown.push_back(5);
    EXPECT_EQ(moved.params, grown) << n;
    moved.params = {};
    EXPECT_TRUE(moved.params.empty());
  }
}

TEST(EventScript, MalformedBlocksAreReadErrorsBeforeAllocating) {
  const Bytes cases[] = {
      {0x01, 0x00, 0x00, 0x02, 0x05},                    // ends inside the parameters
      {0x01, 0x00, 0x00, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F},  // 4 G parameters claimed
      {0x01, 0x00, 0x85, 'a'},                           // text runs past the block
  };
  // Claimed sizes must be checked against the bytes left before memory is set aside. In the third
  // block, 85 61 is 5 * 128 + 97 = 737 bytes of text, with none following.
  for (const auto& b : cases) {
    TLcfEventScriptList out;
    EXPECT_THROW(DecodeEventScript(b, out), EReadError);
  }
}

TEST(EventPage, CommandSizeIsBoundedByTheBlockHeld) {
  // Code 51 claims 200 bytes, the block holds 4: the list decodes from the 4 held.
  Bytes big = {51, 0x02, 0x81, 0x48, 52, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00};
  TLcfEventPageItem page(1);
  test::LoadBytes(page, big);
  EXPECT_EQ(page.commands.Count(), 1u);
  // Code 51 names 4 of 8 bytes: only the first line.
  Bytes small = {51, 0x01, 0x04, 52, 0x08, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00};
  // The same page is loaded again, so the new list must replace the old one. The 4 bytes named
  // cover 01 00 00 00; the line with code 2 lies outside them.
  test::LoadBytes(page, small);
  ASSERT_EQ(page.commands.Count(), 1u);
  EXPECT_EQ(page.commands.Line(0)->code, 1);
  // The writer writes the list it holds, with its true size.
  TLcfEventPageItem back(1);
  test::LoadBytes(back, test::SaveBytes(page));
  EXPECT_EQ(back.commands.lines, page.commands.lines);
  // The page was read with 8 bytes in its block, but the saved size is that of the one line kept.
  EXPECT_EQ(back.commandSize, 4);
}

TEST(MoveRoute, BlockWithGraphicChangeDecodesParameters) {
  // An 8-byte block: 34 "Hero" 2, then 11; code 11 claims 9 bytes, decoding stays within the block.
  Bytes chunks = {11, 0x01, 0x09, 12, 0x08, 34, 0x04, 'H', 'e', 'r', 'o', 0x02, 11, 21, 0x01, 0x00, 0x00};
  TLcfMoveRoute route;
  test::LoadBytes(route, chunks);
  ASSERT_EQ(route.Count(), 2u);
  EXPECT_EQ(route.Command(0)->code, 34);
  EXPECT_EQ(route.Command(0)->name, "Hero");
  EXPECT_EQ(route.Command(0)->index, 2);
  TLcfMoveRouteItem plain;
  plain.code = 11;
  EXPECT_EQ(*route.Command(1), plain);
  EXPECT_FALSE(route.repeat);
  TLcfMoveRoute other;
  // An empty name, index 5 and then 11: the same codes as the route above with different
  // parameters. The route that follows differs in length and so does not match.
  other.SetFromBlock(Bytes{34, 0x00, 0x05, 0x0B});
  EXPECT_TRUE(route.SameCommands(other)) << "parameters are not compared";
  other.SetFromBlock(Bytes{0x0B});
  EXPECT_FALSE(route.SameCommands(other));
  TLcfMoveRoute back;
  test::LoadBytes(back, test::SaveBytes(route));
  EXPECT_EQ(back.commands, route.commands);
  // The text claims two bytes and only one is left in the block.
  EXPECT_THROW(other.SetFromBlock(Bytes{35, 0x02, 'a'}), EReadError);
}

TEST(Event, PagesRoundTripAndCatalogClearsToOnePage) {
  TLcfEventItem ev(3);
  EXPECT_EQ(ev.pages.Count(), 1u);
  ev.name = "Chest";
  ev.x = 4;
  // The event starts with page 1, so this gives it a second one.
  auto& p2 = ev.pages.GetOrCreate(2);
  p2.charsetName = "Box";
  p2.condition.flags = kConditionSwitchA;
  p2.commands.lines = {{10, 0, "", {}}, {0, 0, "", {}}};
  p2.moveRoute.commands.resize(1);
  p2.moveRoute.commands[0].code = kMoveSwitchOn;
  // The switch number is a parameter of this command, so it returns only if the route block is
  // decoded as such.
  p2.moveRoute.commands[0].switchId = 7;
  Bytes b = test::SaveBytes(ev);
  TLcfEventItem back(3);
  test::LoadBytes(back, b);
  EXPECT_EQ(back.name, "Chest");
  ASSERT_EQ(back.pages.Count(), 2u);
  EXPECT_EQ(back.pages.ById(2).commands.lines, p2.commands.lines);
  EXPECT_EQ(back.pages.ById(2).moveRoute.Command(0)->switchId, 7);
  EXPECT_EQ(test::SaveBytes(back), b);
  EXPECT_THROW(back.pages.ById(3), Error);
}

TEST(CommonEvent, DefaultsAndCommandCodes) {
  TLcfCommonEventItem ce(1);
  EXPECT_EQ(ce.trigger, kCommonCalled);
  ce.commands.lines = {{0, 0, "", {}}};
  Bytes b = test::SaveBytes(ce);
  // Code 11 is written although the trigger is unchanged. Code 21 gives the size 4 of the list,
  // which code 22 then holds as one empty line.
  EXPECT_EQ(b, (Bytes{11, 0x01, 0x05, 21, 0x01, 0x04, 22, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00}));
}

TEST(ChipSet, TileIdsMapToTableIndexes) {
  struct Case {
    int32_t tile;
    int lower;
    int upper;
  };
  // Tiles from 5000 map one to one, 5143 - 5000 + 18 = 161, and go on past the table: 9999 gives
  // 5017. Upper tiles stop at the last entry instead: 10200 is 200 past the first, yet gives 143.
  // The value -1 means the tile belongs to the other layer.
  const Case cases[] = {{0, 0, -1},     {2999, 2, -1},  {3000, 3, -1},  {3100, 5, -1}, {4055, 7, -1},
                        {5000, 18, -1}, {5143, 161, -1}, {9999, 5017, -1}, {10000, -1, 0}, {10200, -1, 143}};
  for (const auto& c : cases) {
    EXPECT_EQ(LowerTileIndex(c.tile), c.lower) << c.tile;
    EXPECT_EQ(UpperTileIndex(c.tile), c.upper) << c.tile;
  }
  TLcfChipSetItem cs(1);
  cs.terrain[161] = 9;
  cs.upperFlags[143] = 0x40;
  EXPECT_EQ(cs.TerrainOfTile(5143), 9);
  // Index 5017 lies far outside the table, so the lookup must test the bound itself; the index
  // function does not.
  EXPECT_EQ(cs.TerrainOfTile(9999), 0) << "beyond the table";
  EXPECT_EQ(cs.UpperFlagsOfTile(10200), 0x40);
  EXPECT_EQ(cs.LowerFlagsOfTile(4055), 15);
}

TEST(ChipSet, TablesAreWrittenOnlyWhenChanged) {
  TLcfChipSetItem cs(1);
  EXPECT_EQ(test::SaveBytes(cs), Bytes{0x00});
  cs.upperFlags[0] = 0;  // entry 0 is not compared
  EXPECT_EQ(test::SaveBytes(cs), Bytes{0x00});
  cs.lowerFlags[3] = 0;
  Bytes b = test::SaveBytes(cs);
  // One byte for the code, two for the length 162 (0x81 0x22), the 162 table bytes and the end
  // mark: 166. A single changed entry writes the whole table.
  ASSERT_EQ(b.size(), 3u + 162 + 1);
  EXPECT_EQ(b[0], 4);
  TLcfChipSetItem back(1);
  test::LoadBytes(back, b);
  EXPECT_EQ(back.lowerFlags[3], 0);
  // The change to entry 0 was never saved, so the loaded record shows the cleared value 31 and not
  // 0.
  EXPECT_EQ(back.upperFlags[0], 31) << "a table the file lacks keeps its cleared state";
  EXPECT_EQ(back.terrain[0], 1);
}

}  // namespace
}  // namespace qav
