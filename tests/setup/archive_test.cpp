// Archive members: names split by code page, headers parsed, and extraction that never
// writes outside the destination.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/installer/ArchiveName.h"
#include "platform/installer/LzhExtract.h"
#include "platform/installer/LzhHeader.h"
#include "setup/LzhWriter.h"
#include "platform/Errors.h"
#include "tests/setup/LzhFixture.h"

namespace fs = std::filesystem;
using namespace qav;
using namespace qav::platform;
using qav::test::StoredMember;

// Checks LZH reading in three layers: SplitMemberPath turns raw name bytes into path parts,
// ReadLzhHeader parses headers through a read callback, and ExtractLzhArchive puts whole archives
// on disk. Most archives come from the fixture's ArchiveBytes, which makes odd and damaged members
// easy to build. ExtractTest keeps archive, destination and a sentinel folder side by side under a
// private root, so walking that root finds a misplaced file. The last two tests also involve an
// installed lha tool and skip without it.
TEST(ArchiveName, SplitsByCodePageAndRefusesEscapes) {
  struct Case {
    std::string raw;
    int codePage;
    std::vector<std::string> parts;  // empty: refused
  };
  // Empty and "." parts drop out, so "./a//b/" gives a and b. A ".." part is refused even in
  // "a/..", which would stay inside the destination. Under 950 the byte 5C can be the second half
  // of a character begun by A5; under 1252 A5 stands alone and 5C separates. The explicit length 3
  // keeps the zero byte: without it the string would be just "a", an acceptable name.
  const std::vector<Case> cases = {
      {"Music\\Title.mid", 950, {"Music", "Title.mid"}},
      {"./a//b/", 950, {"a", "b"}},
      {"a\xFF" "b", 950, {"a", "b"}},
      // Big5 "功" is A5 5C: its trail byte is not a separator.
      {"\xA5\x5C\\\xA5\x5C.txt", 950, {"\xA5\x5C", "\xA5\x5C.txt"}},
      {"\xA5\\x", 1252, {"\xA5", "x"}},
      {"/etc/passwd", 950, {}},
      {"\\evil", 950, {}},
      {"C:\\evil", 950, {}},
      {"..\\evil", 950, {}},
      {"a/../../evil", 950, {}},
      {"a/..", 950, {}},
      {"lnk|/etc", 950, {}},
      {std::string("a\0b", 3), 950, {}},
      {"a\nb", 950, {}},
      {"", 950, {}},
      {".", 950, {}},
  };
  for (const Case& c : cases) {
    MemberPath p = SplitMemberPath(c.raw, c.codePage);
    EXPECT_EQ(p.parts, c.parts) << c.raw;
    EXPECT_EQ(p.refusal.empty(), !c.parts.empty()) << c.raw;
  }
}

TEST(LzhHeader, ReadsLevelZeroOneAndTwoMembersAndRejectsBadChecksum) {
  std::string bytes = test::ArchiveBytes({{"dir\\a.txt", "hello", 0, std::nullopt},
                                          {"run.sh", "#!/bin/sh", 1, 0100755},
                                          {"b\xFF" "c.sh", "#!", 2, 0100755}});
  size_t pos = 0;
  // Supplies n bytes, or returns false without moving. The subtraction needs pos to stay within
  // bytes, or it would wrap. Both are captured by reference, so the second archive below needs
  // just a reset of pos.
  auto read = [&](uint8_t* into, size_t n) {
    if (n > bytes.size() - pos) return false;
    std::copy_n(bytes.data() + pos, n, into);
    pos += n;
    return true;
  };
  auto a = ReadLzhHeader(read);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->method, "-lh0-");
  EXPECT_EQ(a->rawPath, "dir\\a.txt");
  EXPECT_EQ(a->originalSize, 5u);
  EXPECT_EQ(a->crc, LzhCrc16(reinterpret_cast<const uint8_t*>("hello"), 5));
  // The reader stops right after the header, so the caller steps over the packed data to reach the
  // next one.
  pos += a->packedSize;
  auto one = ReadLzhHeader(read);
  ASSERT_TRUE(one);
  EXPECT_EQ(one->level, 1);
  EXPECT_EQ(one->rawPath, "run.sh");
  // The size field written at level 1 is 14: 9 data bytes plus the 5-byte extended header. The
  // reader must take the 5 off again, or the step below would land inside the next header.
  EXPECT_EQ(one->packedSize, 9u);  // the extended header is not data
  EXPECT_EQ(one->unixMode, 0100755);
  pos += one->packedSize;
  auto b = ReadLzhHeader(read);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->level, 2);
  EXPECT_EQ(b->rawPath, "b\xFF" "c.sh");
  EXPECT_EQ(b->unixMode, 0100755);
  pos += b->packedSize;
  // The zero byte that ArchiveBytes appends marks the end, which gives an empty result and no
  // exception.
  EXPECT_FALSE(ReadLzhHeader(read));

  bytes = test::ArchiveBytes({{"a.txt", "x", 0, std::nullopt}});
  // At level 0, byte 0 is the header size and byte 1 the sum of the bytes after it, so adding 1
  // makes it disagree with the unchanged header.
  bytes[1] = static_cast<char>(bytes[1] + 1);  // header checksum
  pos = 0;
  EXPECT_THROW(ReadLzhHeader(read), Error);
}

class ExtractTest : public test::PrivateEnvTest {
protected:
  void SetUp() override {
    PrivateEnvTest::SetUp();
    dest_ = root_ / "dest";
    sentinel_ = root_ / "sentinel";
    fs::create_directories(dest_);
    fs::create_directories(sentinel_);
    test::WriteFile(sentinel_ / "keep.txt", "keep");
  }
  // Each call overwrites a.lzh, while dest_ keeps what earlier calls left. An Error from the
  // extraction passes through to the test.
  std::vector<std::string> Extract(const std::vector<StoredMember>& members, int codePage = 950) {
    fs::path archive = root_ / "a.lzh";
    test::WriteFile(archive, test::ArchiveBytes(members));
    return ExtractLzhArchive(archive, dest_, {codePage});
  }
  // Every file below the test's root that is outside the destination and the archive.
  std::vector<std::string> StrayFiles() {
    std::vector<std::string> out;
    // The walk does not follow folder links, so dest_/linked is not entered; a file written
    // through it shows up under sentinel_.
    for (auto& e : fs::recursive_directory_iterator(root_)) {
      if (e.path() == root_ / "a.lzh" || e.path() == sentinel_ / "keep.txt" || e.path() == sentinel_) continue;
      if (e.path().string().rfind(dest_.string(), 0) == 0 || e.path().string().rfind(Home().string(), 0) == 0) continue;
      if (e.path().string().rfind(Tmp().string(), 0) == 0) continue;
      out.push_back(e.path().string());
    }
    return out;
  }
  fs::path dest_, sentinel_;
};

TEST_F(ExtractTest, WritesFoldersFilesAndModesByTheCodePage) {
  auto written = Extract({{"Music\\Title.mid", "MThd", 0, std::nullopt},
                          {"\xA5\x5C\\\xA5\x5C.txt", "big5", 0, std::nullopt},
                          {"bin/run", "#!/bin/sh\n", 1, 0100755},
                          {"Empty", "", 2, 040755, "-lhd-"}});
  // Three files and the folder member "Empty"; parent folders made on the way, such as Music, are
  // not counted.
  EXPECT_EQ(written.size(), 4u);
  EXPECT_EQ(test::ReadFile(dest_ / "Music/Title.mid"), "MThd");
  EXPECT_EQ(test::ReadFile(dest_ / "\xA5\x5C" / "\xA5\x5C.txt"), "big5");
  EXPECT_TRUE(fs::is_directory(dest_ / "Empty"));
  EXPECT_EQ(fs::status(dest_ / "bin/run").permissions() & fs::perms::all, static_cast<fs::perms>(0755));
  EXPECT_EQ(fs::status(dest_ / "Music/Title.mid").permissions() & fs::perms::all, static_cast<fs::perms>(0644));
}

TEST_F(ExtractTest, RefusesMembersThatWouldLeaveTheDestination) {
  // The link exists before extraction, so "linked/evil" is refused for what lies on disk, not for
  // its spelling.
  fs::create_symlink(sentinel_, dest_ / "linked");
  const std::string outside = (sentinel_ / "evil").string();
  struct Case {
    std::vector<StoredMember> members;
    std::string named;  // the refusal names this member
  };
  // 0120777 is a symbolic link, with its target after the | in the name, and 020644 a character
  // device. The last case puts a good member first, so the check must hold for later members too.
  const std::vector<Case> cases = {
      {{{"..\\..\\evil", "x", 0, std::nullopt}}, "evil"},
      {{{outside, "x", 2, std::nullopt}}, "evil"},
      {{{"lnk|" + sentinel_.string(), "", 2, 0120777}}, "lnk"},
      {{{"dev", "", 2, 020644}}, "dev"},
      {{{"linked/evil", "x", 2, std::nullopt}}, "linked"},
      {{{"ok.txt", "fine", 0, std::nullopt}, {"a/../../evil", "x", 2, std::nullopt}}, "evil"},
  };
  for (const Case& c : cases) {
    try {
      Extract(c.members);
      ADD_FAILURE() << "accepted " << c.members.back().path;
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
    }
    EXPECT_TRUE(StrayFiles().empty()) << c.members.back().path;
    EXPECT_EQ(test::ReadFile(sentinel_ / "keep.txt"), "keep");
    EXPECT_EQ(std::distance(fs::directory_iterator(sentinel_), fs::directory_iterator()), 1);
  }
}

TEST_F(ExtractTest, RefusesDamagedData) {
  std::string good = test::ArchiveBytes({{"a.txt", "hello", 0, std::nullopt}});
  std::string badCrc = good;
  // The last byte is the archive's end mark, so size - 2 is the "o" of "hello".
  badCrc[badCrc.size() - 2] = 'X';  // one data byte changed
  // Dropping 3 bytes takes the end mark and "lo", leaving 3 of the 5 data bytes the header
  // promises.
  std::string truncated = good.substr(0, good.size() - 3);
  for (const std::string& bytes : {badCrc, truncated}) {
    test::WriteFile(root_ / "a.lzh", bytes);
    EXPECT_THROW(ExtractLzhArchive((root_ / "a.lzh").string(), dest_.string(), {}), Error);
  }
  EXPECT_FALSE(fs::exists(dest_ / "a.txt"));
}

// With an LHA archiver installed, archives it compresses extract to the same bytes.
TEST_F(ExtractTest, ExtractsArchivesMadeByAnInstalledArchiver) {
  fs::path src = root_ / "src";
  test::WriteFile(src / "Map0001.lmu", std::string(20000, 'm') + "end");
  test::WriteFile(src / "Sound/a.wav", "RIFF....WAVE");
  std::string cmd = "cd '" + src.string() + "' && lha a '" + (root_ / "real.lzh").string() +
                    "' Map0001.lmu Sound/a.wav >/dev/null 2>&1";
  // An lha that can just extract makes no archive, so the file is checked as well as the exit
  // status.
  if (std::system(cmd.c_str()) != 0 || !fs::exists(root_ / "real.lzh"))
    GTEST_SKIP() << "no LHA archiver that can create archives is installed";
  ExtractLzhArchive((root_ / "real.lzh").string(), dest_.string(), {});
  EXPECT_EQ(test::ReadFile(dest_ / "Map0001.lmu"), test::ReadFile(src / "Map0001.lmu"));
  EXPECT_EQ(test::ReadFile(dest_ / "Sound/a.wav"), "RIFF....WAVE");
}

// The archives the media builder writes, compressed or stored, extract to the same bytes
// with ours and with the installed lha tool.
TEST_F(ExtractTest, WrittenArchivesExtractHereAndWithTheLhaTool) {
  std::string text;
  for (int i = 0; i < 4000; ++i) text += "Map" + std::to_string(i % 97) + (i % 7 ? " walk " : " talk\n");
  std::string noise;
  uint32_t x = 12345;
  // The fixed start value gives the same bytes in each run, and taking the top eight bits leaves
  // little to compress.
  for (int i = 0; i < 70000; ++i) noise.push_back(static_cast<char>((x = x * 1103515245 + 12345) >> 24));
  std::string runs = std::string(40000, 'a') + noise.substr(0, 300) + std::string(9000, 'a') + "end";
  const std::vector<std::pair<std::string, std::string>> files = {
      {"text.txt", text}, {"noise.bin", noise}, {"runs.bin", runs}, {"one.bin", "x"}, {"empty.bin", ""}};
  std::vector<LzhMember> members = {{{"Music"}, "", "", 040755, 0, true},
                                    {{}, "run", "#!/bin/sh\n", 0100755, 0, false}};
  for (const auto& [name, data] : files) members.push_back({{"Music"}, name, data, 0100644, 0, true});
  const std::string archive = LzhArchiveBytes(members);
  // The text is allowed a third of its size and the runs a twentieth (49303 / 20 = 2465). The
  // noise may stay at full size, and 1000 bytes are left for headers and small members.
  EXPECT_LT(archive.size(), text.size() / 3 + noise.size() + runs.size() / 20 + 1000);
  test::WriteFile(root_ / "w.lzh", archive);
  ExtractLzhArchive((root_ / "w.lzh").string(), dest_.string(), {});
  for (const auto& [name, data] : files) EXPECT_EQ(test::ReadFile(dest_ / "Music" / name), data) << name;
  EXPECT_EQ(fs::status(dest_ / "run").permissions() & fs::perms::all, static_cast<fs::perms>(0755));

  // The checks above have already run, so a machine without lha still tests our own writer and
  // reader together.
  if (std::system("command -v lha >/dev/null 2>&1") != 0) GTEST_SKIP() << "no lha tool installed";
  // lha x unpacks into the current folder, so it gets one apart from dest_.
  fs::create_directories(root_ / "lha");
  std::string cmd = "cd '" + (root_ / "lha").string() + "' && lha x '" + (root_ / "w.lzh").string() + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  for (const auto& [name, data] : files) EXPECT_EQ(test::ReadFile(root_ / "lha/Music" / name), data) << name;
}
