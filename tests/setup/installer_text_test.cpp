// Reading the installer's English catalogue: the language from the environment, the
// catalogue's byte orders, and damaged catalogues that leave the system's own texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/installer/InstallerText.h"

namespace qav::platform {
namespace {

// A compiled catalogue (.mo) of `pairs`, in little- or big-endian byte order.
std::vector<uint8_t> Catalogue(const std::vector<std::pair<std::string, std::string>>& pairs, bool big) {
  std::vector<uint8_t> out;
  // Appends one 32-bit number in the chosen byte order: 28 becomes 1C 00 00 00 in little-endian
  // and 00 00 00 1C in big-endian.
  auto word = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(big ? v >> (24 - 8 * i) : v >> (8 * i)));
  };
  const uint32_t n = static_cast<uint32_t>(pairs.size());
  // The header is seven words, 28 bytes, and each table entry is a length and an offset, 8 bytes.
  // With three pairs the translations start at 52 and the texts at 76.
  const uint32_t originals = 28, translations = originals + 8 * n;
  uint32_t text = translations + 8 * n;
  word(0x950412de), word(0), word(n), word(originals), word(translations), word(0), word(0);
  std::string strings;
  for (int side = 0; side < 2; ++side) {
    for (const auto& p : pairs) {
      const std::string& s = side == 0 ? p.first : p.second;
      word(static_cast<uint32_t>(s.size())), word(text);
      // The stored length leaves out the closing zero byte, but the offset of the next text has to
      // count it.
      text += static_cast<uint32_t>(s.size()) + 1;
      strings += s;
      strings += '\0';
    }
  }
  out.insert(out.end(), strings.begin(), strings.end());
  return out;
}

class InstallerTextTest : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) {
      const char* v = std::getenv(name);
      // An empty optional marks a variable that was not set, so TearDown can tell it from one set
      // to an empty string.
      saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
      unsetenv(name);
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
    // The chosen catalogue outlives a test, so an empty one is loaded to put the system's own
    // texts back.
    ChooseInstallerLanguage({});
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(InstallerTextTest, TheEnvironmentChoosesBetweenTheSystemsOwnTextsAndEnglish) {
  const std::vector<uint8_t> mo = Catalogue({{"安装已经完成。", "The installation is complete."}}, false);
  const struct {
    const char* lcAll;
    const char* lang;
    const char* language;
    bool english;
  } cases[] = {
      {"", "zh_CN.UTF-8", "", false}, {"", "ja_JP.UTF-8", "", false}, {"", "zh_TW.Big5", "", false},
      {"", "en_US.UTF-8", "", true},  {"", "fr_FR.UTF-8", "", true},  {"", "", "", true},
      {"", "C", "zh_CN", true},        // no LANGUAGE in the C locale
      {"", "en_US.UTF-8", "ja", false}, {"zh_CN.UTF-8", "en_US.UTF-8", "", false},
      {"de_DE.UTF-8", "zh_CN.UTF-8", "", true},
  };
  for (const auto& c : cases) {
    for (const auto& [name, value] : {std::pair{"LC_ALL", c.lcAll}, {"LANG", c.lang}, {"LANGUAGE", c.language}}) {
      // An empty string in the table means that the variable is unset.
      if (*value) setenv(name, value, 1);
      else unsetenv(name);
    }
    // Has to follow the changes to the environment, because the language is chosen in this call.
    ChooseInstallerLanguage(mo);
    EXPECT_STREQ(Tr("安装已经完成。"), c.english ? "The installation is complete." : "安装已经完成。")
        << c.lcAll << " " << c.lang << " " << c.language;
    EXPECT_STREQ(Tr("安装已经中断。"), "安装已经中断。");  // not in the catalogue: the system's own
  }
}

TEST_F(InstallerTextTest, BothByteOrdersAreReadAndADamagedCatalogueKeepsTheSystemsOwnTexts) {
  setenv("LANG", "en_US.UTF-8", 1);
  const std::vector<std::pair<std::string, std::string>> pairs = {{"", "Content-Type: text/plain\n"},
                                                                  {"确定", "OK"},
                                                                  {"取消", "Cancel"}};
  for (bool big : {false, true}) {
    ChooseInstallerLanguage(Catalogue(pairs, big));
    EXPECT_STREQ(Tr("确定"), "OK");
    EXPECT_STREQ(Tr("取消"), "Cancel");
    // The catalogue's header is stored under the empty original, so a plain lookup would return
    // the Content-Type line.
    EXPECT_STREQ(Tr(""), "");  // the header is no text
  }
  std::vector<uint8_t> mo = Catalogue(pairs, false);
  // Four kinds of damage: no bytes at all, a cut inside the fifth header word, a last text without
  // its final three bytes, and a whole catalogue whose first byte is changed below.
  std::vector<std::vector<uint8_t>> damaged = {{}, std::vector<uint8_t>(mo.begin(), mo.begin() + 19),
                                               std::vector<uint8_t>(mo.begin(), mo.end() - 3), mo};
  damaged[3][0] ^= 0xFF;  // not a catalogue
  for (const auto& bytes : damaged) {
    ChooseInstallerLanguage(bytes);
    // A valid catalogue was loaded before this loop, so this also shows that a damaged one does
    // not leave the earlier texts in use.
    EXPECT_STREQ(Tr("确定"), "确定");
  }
}

}  // namespace
}  // namespace qav::platform
