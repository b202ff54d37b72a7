// Splitting texts into characters, code page choice and code-page marks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/Errors.h"
#include "player/ui/CodePage.h"

namespace qav {
namespace {

// Checks how a text is cut into characters in each code page, how the code page is chosen, and how
// the two marks are encoded. Split walks a text with CharAt, moving on by the bytes of each
// character, so it ends only because CharAt returns at least one byte, even for a broken
// character.
std::vector<std::string> Split(int codePage, std::string_view text) {
  std::vector<std::string> out;
  for (size_t pos = 0; pos < text.size();) {
    TextChar c = CharAt(codePage, text, pos);
    out.emplace_back(c.Bytes);
    pos += c.Bytes.size();
  }
  return out;
}

TEST(CodePage, SplitsTextsIntoCharacters) {
  struct Case {
    int codePage;
    std::string text;
    std::vector<std::string> chars;
  };
  // Some literals are split in two because a hex escape takes in every hex digit after it: a
  // following "1" or "a" would join the byte before.
  const Case cases[] = {
      // Big5 "功能": the trail byte 0x5C is not a backslash.
      {950, "\xA5\x5C\xAF\xE0", {"\xA5\x5C", "\xAF\xE0"}},
      {950, "A\xA1\x47" "1", {"A", "\xA1\x47", "1"}},
      // Shift-JIS: 0xA1..0xDF are single-byte katakana, 0x81 leads.
      {932, "\xB1\x82\xA0" "a", {"\xB1", "\x82\xA0", "a"}},
      {936, "\xB9\xA6", {"\xB9\xA6"}},
      {949, "\xB0\xA1x", {"\xB0\xA1", "x"}},
      {1252, "\xE9\xD7", {"\xE9", "\xD7"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Split(c.codePage, c.text), c.chars) << c.codePage;
}

TEST(CodePage, LeadByteAtTheEndIsABrokenCharacterOfOneByte) {
  std::string text = "a\xA4";
  TextChar c = CharAt(950, text, 1);
  EXPECT_EQ(c.Bytes, "\xA4");
  // A lead byte without its trail still counts as one character, so loops over the text move past
  // it.
  EXPECT_TRUE(c.Broken);
  EXPECT_EQ(CharCount(950, text), 2u);
}

TEST(CodePage, ChoiceFromCommandLineIniOrDefault) {
  auto dir = std::filesystem::temp_directory_path() / ("qav_cp_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::create_directories(dir);
  EXPECT_EQ(ChooseCodePage(std::nullopt, dir), 950);
  std::ofstream(dir / "QAV_RT.ini") << "[QAV_RT]\r\nFullPackageFlag=1\r\nCodePage = 932\r\n";
  EXPECT_EQ(ChooseCodePage(std::nullopt, dir), 932);
  EXPECT_EQ(ChooseCodePage(936, dir), 936);
  // An unsupported page asked for outright throws, even though the ini file here names a valid
  // one.
  EXPECT_THROW(ChooseCodePage(437, dir), Error);
  std::filesystem::remove_all(dir);

  // In the ini text, an unsupported page, trailing letters or another section give 950 instead of
  // an error.
  EXPECT_EQ(CodePageFromIni("[QAV_RT]\nCodePage=12\n"), 950);
  EXPECT_EQ(CodePageFromIni("[QAV_RT]\nCodePage=949x\n"), 950);
  EXPECT_EQ(CodePageFromIni("[Other]\nCodePage=949\n"), 950);
  EXPECT_EQ(CodePageFromIni("[qav_rt]\ncodepage=1252\n"), 1252);
}

TEST(CodePage, MarksAreWrittenInTheGamesCodePage) {
  EXPECT_EQ(MarkText(950, CodePageMark::Colon), "\xA1\x47");
  EXPECT_EQ(MarkText(950, CodePageMark::Multiply), "\xA1\xD1");
  EXPECT_EQ(MarkText(932, CodePageMark::Colon), "\x81\x46");
  EXPECT_EQ(MarkText(932, CodePageMark::Multiply), "\x81\x7E");
  // 0x7E in the 932 mark is also an ASCII byte, so the count must go by characters.
  for (int cp : {950, 932, 936, 949, 1252})
    for (auto mark : {CodePageMark::Colon, CodePageMark::Multiply})
      EXPECT_EQ(CharCount(cp, MarkText(cp, mark)), 1u) << cp;
}

}  // namespace
}  // namespace qav
