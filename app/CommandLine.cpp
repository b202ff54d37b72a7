// The player's command line: "--" options of this system, then the editor's positional words.
#include "app/CommandLine.h"

#include <charconv>
#include <filesystem>

#include "platform/Errors.h"

namespace qav {

namespace {

// Turns the argument list into TPlayerOptions, and the words left over into start flags and battle
// test numbers. ParseCommandLine sorts the arguments first; ReadStartWords and
// ParseBattleTestNumbers read its words afterwards, by position, so words keep the order in which
// they were given. Numbers go through two strict readers: ParseCount for unsigned option values,
// which throws with the option's name, and ParseStrictInt32 for signed words, which returns false
// and leaves the message to its caller. The functions share no state.
uint64_t ParseCount(const std::string& option, const std::string& text) {
  uint64_t v = 0;
  // For an unsigned type from_chars takes no sign and no leading space, so "-1" fails instead of
  // wrapping to a huge number. The end check refuses a tail: "60x" stops at the x, which is not
  // the end of the text. A number too large for 64 bits comes back as an error in ec.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size())
    throw Error("option " + option + " needs a whole number, not \"" + text + "\"");
  return v;
}

}  // namespace

// Parses into a local and copies it out on success, so value keeps what it held when the result is
// false. "+12" gives 12, "12a" fails because parsing stops before the end, and "2147483648" fails
// because it is one above the largest int32_t.
bool ParseStrictInt32(const std::string& text, int32_t& value) {
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  if (begin != end && *begin == '+') ++begin;  // from_chars takes '-' but not '+'
  if (begin == end || *begin == '+') return false;
  int32_t v = 0;
  auto [stop, ec] = std::from_chars(begin, end, v);
  if (ec != std::errc() || stop != end) return false;
  value = v;
  return true;
}

TPlayerOptions ParseCommandLine(const std::vector<std::string>& args) {
  TPlayerOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string a = args[i];
    if (a == "-h") {
      o.help = true;
      continue;
    }
    // Whatever does not begin with two dashes is a word, so "-x" and an empty argument are kept
    // too. Dropping an empty one would shift the words after it, which are read by position.
    if (a.size() < 2 || a.compare(0, 2, "--") != 0) {
      o.words.push_back(a);
      continue;
    }
    std::string name = a, value;
    bool inlineValue = false;
    // The first "=" splits, so "--game=/a=b" gives the name "--game" and the value "/a=b".
    if (auto eq = a.find('='); eq != std::string::npos) {
      name = a.substr(0, eq);
      value = a.substr(eq + 1);
      inlineValue = true;
    }
    // Moves i past a separate value, so that the loop does not read it again as an option or a
    // word; an option may therefore call this just once. The next argument is taken whatever it
    // looks like: "--frames --headless" hands "--headless" to ParseCount, which throws.
    auto takeValue = [&]() -> std::string {
      if (inlineValue) return value;
      if (i + 1 >= args.size()) throw Error("option " + name + " needs a value");
      return args[++i];
    };
    // A switch takes no value: "--headless=1" fails the !inlineValue test, matches no later branch
    // and ends in the unknown option error.
    if (name == "--headless" && !inlineValue) {
      o.headless = true;
    } else if (name == "--help" && !inlineValue) {
      o.help = true;
    } else if (name == "--version" && !inlineValue) {
      o.version = true;
    } else if (name == "--game") {
      o.game = takeValue();
    } else if (name == "--frames") {
      o.frames = ParseCount(name, takeValue());
    } else if (name == "--input") {
      o.input = takeValue();
    } else if (name == "--screenshot") {
      std::string v = takeValue();
      // Splits at the first colon: "5:a:b.png" is frame 5 and file "a:b.png". "5:" is refused
      // because colon + 1 is 2 and so is the size; ":x.png" gets past that test, but ParseCount
      // throws on its empty frame.
      auto colon = v.find(':');
      if (colon == std::string::npos || colon + 1 >= v.size())
        throw Error("option --screenshot needs FRAME:FILE, not \"" + v + "\"");
      o.screenshots.emplace_back(ParseCount(name, v.substr(0, colon)), v.substr(colon + 1));
    } else if (name == "--seed") {
      o.seed = ParseCount(name, takeValue());
    } else if (name == "--audio-out") {
      o.audioOut = takeValue();
    } else if (name == "--codepage") {
      uint64_t cp = ParseCount(name, takeValue());
      // The bound also keeps the cast to int below from overflowing.
      if (cp > 65535) throw Error("option --codepage needs a code page number");
      o.codePage = static_cast<int>(cp);
    } else if (name == "--soundfont") {
      o.soundFont = takeValue();
    } else if (name == "--rtp") {
      o.rtp = takeValue();
    } else if (name == "--log") {
      o.log = takeValue();
    } else if (name == "--strict-assets" && !inlineValue) {
      o.strictAssets = true;
    } else {
      throw Error("unknown option " + name + " (see --help)");
    }
  }
  // With an error_code, is_directory returns false for a path it cannot examine instead of
  // throwing, and the word then stays a word.
  std::error_code ec;
  if (o.game.empty() && o.words.size() == 1 && std::filesystem::is_directory(o.words[0], ec)) {
    o.game = o.words[0];
    // Left in place, the folder's path would be taken for word 1 by ReadStartWords.
    o.words.clear();
  }
  return o;
}

TStartWords ReadStartWords(const std::vector<std::string>& words) {
  // n counts from 1, as the usage text does. A missing word becomes an empty string, which equals
  // none of the names, so with no words the logo and title are shown and no window is asked for.
  auto word = [&](size_t n) { return n <= words.size() ? words[n - 1] : std::string(); };
  TStartWords w;
  w.battleTest = word(1) == "BattleTest";
  w.testPlay = w.battleTest || word(1) == "TestPlay";
  w.showLogo = !w.testPlay;
  w.showTitle = word(2) != "HideTitle";
  w.window = word(3) == "Window";
  return w;
}

TBattleTestNumbers ParseBattleTestNumbers(const std::vector<std::string>& words) {
  int32_t v[4] = {};
  for (size_t k = 0; k < 4; ++k) {
    // k = 0 reads words[3] and k = 3 reads words[6], so seven words are needed. The bound is
    // tested first because words[index] must not be read past the end.
    size_t index = 3 + k;  // words 4 to 7
    if (index >= words.size() || !ParseStrictInt32(words[index], v[k])) throw Error(kInvalidTroopMessage);
  }
  return TBattleTestNumbers{v[0], v[1], v[2], v[3]};
}

std::string VersionText() {
  std::string text = "QAV_RT ";
  text += QAV_VERSION;
  text += "\n";
  return text;
}

std::string UsageText() {
  // A raw string: line breaks and indentation are printed as they stand here, and a closing
  // parenthesis followed directly by a double quote would end the text. Nothing ties it to
  // ParseCommandLine, so a changed option has to be changed here by hand.
  return R"(Usage: QAV_RT [options] [words]
       QAV_RT GAMEFOLDER

Plays the game in the game folder: --game DIR (or a folder given alone), else the
program's own folder when it holds a game, else the current folder. A folder without
QAV_RT.ldb that holds one NAME.ldb with its NAME.lmt plays those (and reads NAME.ini).

Options:
  --game DIR           the game folder
  --rtp DIR            the run-time package folder (instead of the stored one)
  --codepage N         the code page of the game's texts: 950, 932, 936, 949, 874,
                       1250 to 1257 (default: key CodePage in the game's ini, else
                       found from the game's texts, else 950)
  --soundfont FILE     the SoundFont for MIDI music
  --headless           no window and no sound device; a virtual clock (for tests)
  --frames N           end after N frames (exit code 0)
  --input FILE         scripted input, lines "FRAME BUTTON down|up|tap"; BUTTON is a
                       logical button (Down, Left, Right, Up, Decision, Cancel, Shift,
                       Ctrl, MouseLeft, MouseRight, Digit0..Digit9, Plus, Minus,
                       Multiply, Divide, Point) or a key (F1..F12, Alt); '#' starts a
                       comment
  --screenshot N:FILE  write the screen as a 320x240 PNG at the end of frame N
                       (may be repeated)
  --seed N             seed of the random generator (otherwise the clock)
  --audio-out FILE     write all sound played to a 48 kHz stereo WAV file
  --log FILE           write what the run does to FILE, one JSON object per line
                       (start, map, unhandled, missing, battle, save, load, party,
                       error, end), each with its frame
  --strict-assets      a missing picture, song, sound or movie is an error (otherwise
                       it is reported once and the game goes on without it)
  --help, -h           this text
  --version            the program's version

A frame is one 1/60 s step of the game; frame 1 is the first frame the game runs.

Words (as the editor passes them; exact, case-sensitive, by position):
  1  TestPlay          test play: debug keys, no start-up logo
     BattleTest        battle test: start in a battle, end with it (words 4-7 needed)
  2  HideTitle         no title picture or title music
  3  Window            start in a window (otherwise as the last run was left,
                       full screen at first)
  4-7                  battle test: troop ID, test backdrop (non-zero), formation,
                       terrain ID

Keys:
  arrows, numeric pad 2/4/6/8, H J K L   move
  Space, Enter, Z                        decide
  Escape, Insert, numeric pad 0, X C V B N   cancel / menu
  Shift, Ctrl                            as the game uses them
  F4, Alt+Enter   toggle full screen     F5   toggle the 640 x 480 zoom
  F6              save a screenshot (PNG) in $XDG_PICTURES_DIR/QAV_RT, else
                  ~/Pictures/QAV_RT
  F7              toggle whole-multiple scaling of a larger window or screen
  F12             restart the game
  A game controller known to SDL's mapping database plays like a joystick: the
  left stick or the cross moves, A, B, X, Y, the shoulders, Back and Start are
  buttons 1 to 8.
  In test plays:  F9 debug screen, F10 end the running event, Shift shows messages at once

Settings are kept under $XDG_CONFIG_HOME (default ~/.config), in
Falcorinth/QAVKIT/QAVKIT.ini; full screen, zoom and scaling are remembered there. Saves go to the game folder, or, when it is not
writable (read-only media), to the documents folder under the game folder's name.
)";
}

}  // namespace qav
