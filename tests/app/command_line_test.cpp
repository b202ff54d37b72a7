// The command line: the editor's words, this system's options, battle-test numbers, input scripts.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/CommandLine.h"
#include "platform/Errors.h"
#include "app/Harness.h"

namespace qav {
namespace {

// Each row pairs a word list with the five flags it must give. Case and position both count:
// "testplay" changes nothing, and "Window" works only as the third word, so {"TestPlay", "Window"}
// leaves window false while {"x", "y", "Window"} sets it. BattleTest turns on testPlay as well.
TEST(CommandLine, WordsAreExactAndPositional) {
  struct Case {
    std::vector<std::string> words;
    bool battleTest, testPlay, showLogo, showTitle, window;
  };
  const std::vector<Case> cases = {
      {{}, false, false, true, true, false},
      {{"TestPlay"}, false, true, false, true, false},
      {{"testplay"}, false, false, true, true, false},
      {{"BattleTest"}, true, true, false, true, false},
      {{"TestPlay", "HideTitle", "Window"}, false, true, false, false, true},
      {{"TestPlay", "Window"}, false, true, false, true, false},
      {{"x", "y", "Window"}, false, false, true, true, true},
      {{"TestPlay", "hidetitle", "window"}, false, true, false, true, false},
  };
  for (const auto& c : cases) {
    TStartWords w = ReadStartWords(c.words);
    // The first row has no words, so words[0] may only be read after the empty check.
    std::string label = c.words.empty() ? "(none)" : c.words[0] + "...";
    EXPECT_EQ(w.battleTest, c.battleTest) << label;
    EXPECT_EQ(w.testPlay, c.testPlay) << label;
    EXPECT_EQ(w.showLogo, c.showLogo) << label;
    EXPECT_EQ(w.showTitle, c.showTitle) << label;
    EXPECT_EQ(w.window, c.window) << label;
  }
}

TEST(CommandLine, OptionsAreTakenOutBeforeTheWords) {
  // Values come both as "--name value" and as "--name=value", mixed in between the words.
  // Positions are counted after the options are gone, so Window still ends up third here. A
  // screenshot value splits at its first colon: "5:a:b.png" is frame 5 and file "a:b.png".
  auto o = ParseCommandLine({"TestPlay", "--game", "/g", "--headless", "HideTitle", "--frames=120",
                             "--screenshot", "120:out.png", "--screenshot=5:a:b.png", "--seed", "42", "Window",
                             "--rtp", "/r", "--codepage", "932", "--input", "s.txt"});
  EXPECT_EQ(o.words, (std::vector<std::string>{"TestPlay", "HideTitle", "Window"}));
  EXPECT_EQ(o.game, "/g");
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 120u);
  // An assertion that ends the test, because the next lines index both entries.
  ASSERT_EQ(o.screenshots.size(), 2u);
  EXPECT_EQ(o.screenshots[0], (std::pair<uint64_t, std::string>{120, "out.png"}));
  EXPECT_EQ(o.screenshots[1], (std::pair<uint64_t, std::string>{5, "a:b.png"}));
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.rtp, "/r");
  EXPECT_EQ(o.codePage, 932);
  EXPECT_EQ(o.input, "s.txt");
}

TEST(CommandLine, ALoneFolderIsTheGameFolderAndHelpAndVersionHaveTheirShortForms) {
  // The lone-folder rule depends on what exists on disk, so the test needs a real folder, and the
  // temporary folder serves. Options do not count towards "alone": {"--headless", folder} still
  // has a single word.
  const std::string folder = std::filesystem::temp_directory_path().string();
  const struct {
    std::vector<std::string> args;
    std::string game;
    std::vector<std::string> words;
  } cases[] = {
      {{folder}, folder, {}},                                     // opened from a desktop entry
      {{"--headless", folder}, folder, {}},
      {{folder, "HideTitle"}, "", {folder, "HideTitle"}},         // two words: the editor's
      {{"--game", "/g", folder}, "/g", {folder}},                 // --game wins
      {{"Window"}, "", {"Window"}},                               // a word that is no folder
      {{folder + "/no-such-folder"}, "", {folder + "/no-such-folder"}},
  };
  for (const auto& c : cases) {
    TPlayerOptions o = ParseCommandLine(c.args);
    EXPECT_EQ(o.game, c.game) << c.args[0];
    EXPECT_EQ(o.words, c.words) << c.args[0];
  }
  EXPECT_TRUE(ParseCommandLine({"-h"}).help);
  EXPECT_TRUE(ParseCommandLine({"--version"}).version);
  // A flag takes no value, so the "=2" is refused instead of being ignored.
  EXPECT_THROW(ParseCommandLine({"--version=2"}), Error);
}

TEST(CommandLine, BadOptionsAreRefused) {
  // The rows cover a missing value, trailing letters, a negative count, a screenshot without a
  // frame or with a bad one, an unknown option, a value given to a flag, and an empty number.
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {"--frames"}, {"--frames", "12x"}, {"--frames", "-3"}, {"--screenshot", "out.png"},
           {"--screenshot", "x:out.png"}, {"--bogus"}, {"--headless=1"}, {"--seed", ""}}) {
    EXPECT_THROW(ParseCommandLine(args), Error) << args[0];
  }
}

TEST(CommandLine, BattleTestNumbersAreStrictIntegers) {
  // The first three words are the mode words; the numbers are words 3 to 6, in the order checked
  // below. One leading sign is accepted, so "+3" reads as 3.
  auto n = ParseBattleTestNumbers({"BattleTest", "HideTitle", "Window", "12", "0", "-2", "+3"});
  EXPECT_EQ(n.troopId, 12);
  EXPECT_EQ(n.backdropFlag, 0);
  EXPECT_EQ(n.formation, -2);
  EXPECT_EQ(n.terrainId, 3);
  // One fault a row: a missing fourth number, a trailing letter, a leading space, a value too
  // large for 32 bits, an empty word, a hexadecimal prefix and a double sign.
  const std::vector<std::vector<std::string>> bad = {
      {"BattleTest", "", "Window", "1", "0", "0"},
      {"BattleTest", "", "Window", "1x", "0", "0", "1"},
      {"BattleTest", "", "Window", "1", " 0", "0", "1"},
      {"BattleTest", "", "Window", "1", "0", "0", "99999999999"},
      {"BattleTest", "", "Window", "1", "0", "", "1"},
      {"BattleTest", "", "Window", "0x10", "0", "0", "1"},
      {"BattleTest", "", "Window", "--1", "0", "0", "1"},
  };
  for (const auto& words : bad) {
    // The exception is caught by hand because its text is checked too. ADD_FAILURE is reached only
    // when nothing was thrown, and it stops at words[5] because the first row has just six words.
    try {
      ParseBattleTestNumbers(words);
      ADD_FAILURE() << "accepted " << words[3] << " " << words[4] << " " << words[5];
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(), "指定的敵方群體為無效。");
    }
  }
}

TEST(InputScript, LinesBecomeTimedEvents) {
  // A tap becomes two events, down on its own frame and up on the next: "10 Decision tap" gives
  // frames 10 and 11. "down" and "up" give one event each. Blank lines and text after "#" give
  // none, so seven commands make nine events.
  auto s = ParseInputScript(
      "# a comment\n"
      "10 Decision tap\n"
      "\n"
      "12 Down down   # held\n"
      "30 Down up\n"
      "31 F12 tap\n"
      "40 MouseLeft down\n"
      "41 Digit3 down\n"
      "42 Cancel down\n");
  using platform::EventType;
  struct Want {
    uint64_t frame;
    EventType type;
    int code;
  };
  // Names become key codes, such as Decision to 32 and Digit3 to 99. MouseLeft is a MouseDown with
  // code 0 and not a key event.
  const std::vector<Want> want = {
      {10, EventType::KeyDown, 32}, {11, EventType::KeyUp, 32},   {12, EventType::KeyDown, 40},
      {30, EventType::KeyUp, 40},   {31, EventType::KeyDown, 123}, {32, EventType::KeyUp, 123},
      {40, EventType::MouseDown, 0}, {41, EventType::KeyDown, 99},  {42, EventType::KeyDown, 27},
  };
  ASSERT_EQ(s.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(s[i].frame, want[i].frame) << i;
    EXPECT_EQ(s[i].event.type, want[i].type) << i;
    EXPECT_EQ(s[i].event.code, want[i].code) << i;
  }
  // Each string is a whole script with one bad line. Frame 0 is refused, so the first usable frame
  // is 1.
  for (const char* bad : {"10 Decision", "x Decision tap", "0 Decision tap", "10 Jump tap", "10 Decision hold",
                          "10 Decision tap extra", "10 F13 tap"})
    EXPECT_THROW(ParseInputScript(bad), Error) << bad;
}

}  // namespace
}  // namespace qav
