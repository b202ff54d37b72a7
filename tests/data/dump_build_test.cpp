// qavtool dump and build: files come back byte for byte, unknown codes are reported.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "player/data/DataBaseObj.h"
#include "player/data/LD_Map.h"
#include "player/data/LD_MapTree.h"
#include "tests/data/Fixtures.h"
#include "tests/data/TempFolder.h"

namespace qav {
namespace {

using test::Bytes;
using test::Cat;

// QAV_BIN names the folder of the tool. Without it the path is relative, so the tests must then
// run from the folder that holds build/bin.
std::string Tool() {
  const char* bin = std::getenv("QAV_BIN");
  return std::string(bin ? bin : "build/bin") + "/qavtool";
}

// Binary mode keeps each byte as it is. A file that cannot be opened gives an empty text, not an
// error.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Holds the bytes built from the dump, the JSON itself and what the dump wrote to standard error,
// where unknown codes are named.
struct RoundTrip {
  Bytes rebuilt;
  std::string json;
  std::string report;
};

// Dumps `file`, builds the dump again and returns what came out.
RoundTrip DumpAndBuild(const test::TempFolder& dir, const std::string& name, const Bytes& file) {
  dir.Write(name, file);
  // The output names derive from the input name, so a second run with the same name in the same
  // folder overwrites the first one's files.
  std::string in = dir.File(name), json = in + ".json", err = in + ".err", out = in + ".out";
  // EXPECT is used because the ASSERT macros return without a value and cannot stand in a function
  // that returns one.
  EXPECT_EQ(std::system((Tool() + " dump " + in + " > " + json + " 2> " + err).c_str()), 0) << ReadText(err);
  EXPECT_EQ(std::system((Tool() + " build " + json + " " + out).c_str()), 0);
  std::string rebuilt = ReadText(out);
  return {Bytes(rebuilt.begin(), rebuilt.end()), ReadText(json), ReadText(err)};
}

TEST(DumpBuild, FilesWrittenByOurWritersComeBackExactly) {
  test::TempFolder dir;
  TLcfDataBase db;
  // Two bytes outside ASCII, a quote and a backslash each need escaping in JSON. The T also ends
  // the hex escape; a letter from A to F there would be taken into it.
  db.system.titleMusic.fileName = "\xA4\xA4Theme\"\\";
  db.system.battleTestParty.Resize(2);
  db.chipsets.ById(1).lowerFlags[3] = 0;
  db.vocabulary.texts[vocab::kVictory] = "Won";
  db.commonEvents.ById(1).commands.lines = {{10110, 0, "Hi\n", {1, -1}}, {}};
  TLcfMapTree tree;
  tree.GetOrCreate(1).name = "Root";
  tree.GetOrCreate(2).area = {1, -2, 3, 4};
  // The order differs from the ID order, so a dump that listed the maps by ID in its place would
  // be caught.
  tree.treeOrder = {2, 1};
  tree.startPositions.positions[0] = {2, 3, 4};
  TLcfMap map;
  map.Resize(3, 2);
  map.lower.SetTile(1, 1, 5005);
  // A new event already holds page 1, so ById finds it without creating one.
  auto& page = map.events.GetOrCreate(5).pages.ById(1);
  page.moveRoute.commands.resize(2);
  // Both commands carry parameters after their code, so the route block cannot be read as a plain
  // row of codes.
  page.moveRoute.commands[0].code = kMoveChangeGraphic;
  page.moveRoute.commands[0].name = "Hero";
  page.moveRoute.commands[1].code = kMovePlaySound;
  const std::pair<const char*, Bytes> files[] = {
      {"QAV_RT.ldb", db.SaveToBytes()}, {"QAV_RT.lmt", tree.SaveToBytes()}, {"Map0001.lmu", map.SaveToBytes()}};
  for (const auto& [name, bytes] : files) {
    RoundTrip r = DumpAndBuild(dir, name, bytes);
    EXPECT_EQ(r.rebuilt, bytes) << name;
    // A chunk kept raw would also come back byte for byte, so equal bytes alone do not show that
    // the tool understood it.
    EXPECT_EQ(r.json.find("\"raw\""), std::string::npos) << name << " needs no raw chunks";
  }
  RoundTrip r = DumpAndBuild(dir, "db.ldb", db.SaveToBytes());
  EXPECT_NE(r.json.find("\"name\": \"titleMusic\""), std::string::npos);
  // Each byte above ASCII becomes one escape with the same number, 0xA4 as 00a4. Turning the text
  // into real characters would tie the dump to one code page.
  EXPECT_NE(r.json.find("\\u00a4\\u00a4Theme\\\"\\\\"), std::string::npos) << "texts stay code page bytes";
  EXPECT_NE(r.json.find("[10110, 0, \"Hi\\u000a\", [1, -1]]"), std::string::npos) << "command lists read as lines";
}

TEST(DumpBuild, ChunksOtherWritersLeaveAreKeptAsTheFileHeldThem) {
  test::TempFolder dir;
  // In 0x80 0x03 the first byte adds only zero bits, so the value is 3 where one byte would do.
  // The JSON must therefore record how a chunk was written as well as what it means.
  Bytes odd = Cat({test::Text("LcfMapUnit"),
                   {2, 0x02, 0x80, 0x03,          // width 3 in a longer form than ours
                    3, 0x01, 0x01,                // height 1
                    31, 0x01, 0x02,               // a flag byte of 2
                    50, 0x01, 0x02,               // code 50 at its initial value
                    71, 0x03, 0x01, 0x02, 0x03,   // a layer of the wrong size
                    99, 0x02, 0xAB, 0xCD,         // a code no table describes
                    81, 0x05, 0x01, 0x01, 0x77, 0x00, 0x00,  // an event whose chunk list holds code 119
                    0x00, 0x42}});                // a byte after the end
  RoundTrip r = DumpAndBuild(dir, "Map0002.lmu", odd);
  EXPECT_EQ(r.rebuilt, odd);
  EXPECT_NE(r.report.find("unknown chunk codes in map: 99"), std::string::npos) << r.report;
  // Codes are reported by the place they occur in, so 119 inside an event is listed apart from 99
  // in the map itself.
  EXPECT_NE(r.report.find("unknown chunk codes in map.events[]: 119"), std::string::npos) << r.report;
  // The chunk is listed although 2 is the initial value; left out of the JSON, it would be missing
  // from the rebuilt file.
  EXPECT_NE(r.json.find("{\"code\": 50, \"name\": \"roomHeight\", \"int\": 2}"), std::string::npos);

  // Section 28 has no table and holds one byte. Section 23 is a catalog of one item with ID 1 and
  // no chunks.
  Bytes sections = Cat({test::Text("LcfDataBase"), {28, 0x01, 0x00, 23, 0x03, 0x01, 0x01, 0x00}});
  r = DumpAndBuild(dir, "QAV_RT.ldb", sections);
  EXPECT_EQ(r.rebuilt, sections);
  EXPECT_NE(r.report.find("unknown chunk codes in database sections: 28"), std::string::npos) << r.report;
}

// The dump is written as the file is walked; empty records and catalogs stay on one line
// and everything else opens onto its own lines, as in a whole JSON document.
TEST(DumpBuild, DumpIsLaidOutLineByLineWithEmptyPartsOnOneLine) {
  test::TempFolder dir;
  struct Case {
    const char* name;
    Bytes file;
    const char* json;
  };
  // In the map tree, the four zeros stand for no maps, an empty tree order, selected map 0 and the
  // end of the start positions. In the last case, the second event's page list claims one page and
  // ends before that page's end mark: only this chunk turns raw, and the event around it stays
  // readable.
  const Case cases[] = {
      {"Map0003.lmu", Cat({test::Text("LcfMapUnit"), {0}}),
       R"({"file": "map", "signature": "LcfMapUnit", "record": []})"},
      {"QAV_RT.lmt", Cat({test::Text("LcfMapTree"), {0, 0, 0, 0}}),
       R"({"file": "mapTree", "signature": "LcfMapTree", "maps": [], "treeOrder": [], "selectedMap": 0, "startPositions": []})"},
      {"QAV_RT.ldb", Cat({test::Text("LcfDataBase"), {23, 1, 0, 21, 1, 0, 28, 1, 0}}),
       "{\n"
       "  \"file\": \"database\",\n"
       "  \"signature\": \"LcfDataBase\",\n"
       "  \"sections\": [\n"
       "    {\"code\": 23, \"name\": \"switches\", \"catalog\": []},\n"
       "    {\"code\": 21, \"name\": \"vocabulary\", \"record\": []},\n"
       "    {\"code\": 28, \"raw\": \"00\"}\n"
       "  ]\n"
       "}"},
      // An event with no chunks, one whose page list is cut short (kept raw), and an
      // event list in a longer integer form than ours (kept raw).
      {"Map0004.lmu",
       Cat({test::Text("LcfMapUnit"), {81, 3, 1, 1, 0, 81, 7, 1, 1, 5, 2, 1, 0, 0, 81, 2, 0x81, 0, 0}}),
       "{\n"
       "  \"file\": \"map\",\n"
       "  \"signature\": \"LcfMapUnit\",\n"
       "  \"record\": [\n"
       "    {\n"
       "      \"code\": 81,\n"
       "      \"name\": \"events\",\n"
       "      \"catalog\": [\n"
       "        {\"id\": 1, \"record\": []}\n"
       "      ]\n"
       "    },\n"
       "    {\n"
       "      \"code\": 81,\n"
       "      \"name\": \"events\",\n"
       "      \"catalog\": [\n"
       "        {\n"
       "          \"id\": 1,\n"
       "          \"record\": [\n"
       "            {\"code\": 5, \"name\": \"pages\", \"raw\": \"0100\"}\n"
       "          ]\n"
       "        }\n"
       "      ]\n"
       "    },\n"
       "    {\"code\": 81, \"name\": \"events\", \"raw\": \"8100\"}\n"
       "  ]\n"
       "}"},
  };
  for (const auto& c : cases) {
    RoundTrip r = DumpAndBuild(dir, c.name, c.file);
    // The tool ends its output with a line break, which the expected texts above leave out.
    EXPECT_EQ(r.json, std::string(c.json) + "\n") << c.name;
    EXPECT_EQ(r.rebuilt, c.file) << c.name;
  }
}

TEST(DumpBuild, BuildWritesTheChunksTheJsonLists) {
  test::TempFolder dir;
  // The temporary stream closes at the end of the statement, so the JSON is complete on disk
  // before the tool starts.
  std::ofstream(dir.File("m.json")) << R"({"file": "map", "signature": "LcfMapUnit",
      "record": [{"code": 50, "int": 2}, {"code": 11, "byte": 3}]})";
  ASSERT_EQ(std::system((Tool() + " build " + dir.File("m.json") + " " + dir.File("m.lmu")).c_str()), 0);
  std::string out = ReadText(dir.File("m.lmu"));
  // Chunks come out in the order listed, 50 before 11, and 50 is written although 2 is its initial
  // value. Lengths and the end mark are added by the build.
  EXPECT_EQ(Bytes(out.begin(), out.end()), Cat({test::Text("LcfMapUnit"), {50, 0x01, 0x02, 11, 0x01, 0x03, 0x00}}));
  // The chunk has a code but no value of any kind, so there is nothing to write and the build must
  // fail.
  std::ofstream(dir.File("bad.json")) << R"({"file": "map", "signature": "LcfMapUnit", "record": [{"code": 1}]})";
  // The output name carries a shell redirection, which hides the expected error message.
  EXPECT_NE(std::system((Tool() + " build " + dir.File("bad.json") + " " + dir.File("x 2>/dev/null")).c_str()), 0);
  // A length of 3 and a text that is none of the known signatures.
  dir.Write("junk.lmu", Bytes{0x03, 'a', 'b', 'c'});
  EXPECT_NE(std::system((Tool() + " dump " + dir.File("junk.lmu") + " >/dev/null 2>&1").c_str()), 0);
}

}  // namespace
}  // namespace qav
