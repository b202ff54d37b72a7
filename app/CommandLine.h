// The player's command line: "--" options of this system, then the editor's positional words.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qav {

struct TPlayerOptions {
  std::string game;          // --game DIR
  bool headless = false;     // --headless
  std::optional<uint64_t> frames;  // --frames N
  std::string input;         // --input FILE
  std::vector<std::pair<uint64_t, std::string>> screenshots;  // --screenshot N:FILE
  std::optional<uint64_t> seed;  // --seed N
  std::string audioOut;      // --audio-out FILE
  std::optional<int> codePage;  // --codepage N
  std::string soundFont;     // --soundfont FILE
  std::string rtp;           // --rtp DIR
  std::string log;           // --log FILE
  bool strictAssets = false; // --strict-assets
  bool help = false;         // --help or -h
  bool version = false;      // --version
  std::vector<std::string> words;  // everything that is not an option, in order
};

// Options may be written "--name value" or "--name=value". Throws qav::Error naming
// the fault for an unknown option, a missing value or a malformed number.
// A lone word that names an existing folder, with no --game, is the game folder (a file
// manager or desktop entry opens a game folder this way); it is then no editor's word.
TPlayerOptions ParseCommandLine(const std::vector<std::string>& args);

// The editor's words, compared exactly (case-sensitive); a missing word is empty.
struct TStartWords {
  bool battleTest = false;  // word 1 "BattleTest"
  bool testPlay = false;    // word 1 "TestPlay", or a battle test
  bool showLogo = true;     // not a test play
  bool showTitle = true;    // word 2 is not "HideTitle"
  bool window = false;      // word 3 is "Window"
};
TStartWords ReadStartWords(const std::vector<std::string>& words);

// Words 4 to 7 of a battle test.
struct TBattleTestNumbers {
  int32_t troopId = 0;
  int32_t backdropFlag = 0;
  int32_t formation = 0;
  int32_t terrainId = 0;
};
inline constexpr const char* kInvalidTroopMessage = "指定的敵方群體為無效。";
// Each word must be a whole decimal integer that fits 32 bits (an optional sign, then
// digits, nothing else); otherwise, or when a word is missing, throws qav::Error with
// the invalid-troop message.
TBattleTestNumbers ParseBattleTestNumbers(const std::vector<std::string>& words);
bool ParseStrictInt32(const std::string& text, int32_t& value);

// The --help text: options, words and keys.
std::string UsageText();

// The --version text: the program's name and version, one line.
std::string VersionText();

}  // namespace qav
