// The game's double-byte code page: lead-byte tables, splitting text into
// characters, the code page choice and the few system texts that depend on it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "player/ui/CodePageGuess.h"

namespace qav {

inline constexpr int kDefaultCodePage = 950;

// True for the code pages the player can draw: 950 (Big5), 932 (Shift-JIS),
// 936 (GBK), 949 (Unified Hangul) and the single-byte 874 (Thai) and 1250 to 1257
// (Central European, Cyrillic, Western, Greek, Turkish, Hebrew, Arabic, Baltic).
bool IsSupportedCodePage(int codePage);
inline constexpr const char* kSupportedCodePageList =
    "950, 932, 936, 949, 874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257";

// True when byte b starts a two-byte character in the code page.
bool IsLeadByte(int codePage, uint8_t b);

// One character of a text: its bytes (one or two) and its drawn width in bytes.
// A lead byte at the very end of a text is a character of its own (one byte,
// drawn blank); nothing past the end is read.
struct TextChar {
  std::string_view Bytes;
  bool Broken = false;  // a lead byte with no byte after it
};

// The character that starts at byte offset pos (pos < text.size()).
TextChar CharAt(int codePage, std::string_view text, size_t pos);

// A character as one number: a single byte, or lead * 256 + trail.
inline uint16_t CharCode(std::string_view bytes) {
  if (bytes.size() >= 2)
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[0]) << 8 | static_cast<uint8_t>(bytes[1]));
  return bytes.empty() ? 0 : static_cast<uint8_t>(bytes[0]);
}

// Number of characters of a text.
size_t CharCount(int codePage, std::string_view text);

// System texts drawn by the windows whose bytes depend on the code page.
enum class CodePageMark {
  Colon,     // the full-width colon before an item count
  Multiply,  // the multiplication sign of a quantity
};
std::string_view MarkText(int codePage, CodePageMark mark);

// The code page of a game: the command line's value when given, else key
// "CodePage" of the game's ini (see GameIniValue), else 950.
// An unsupported command-line value throws qav::Error; an unsupported or
// unreadable ini value falls back to 950.
int ChooseCodePage(std::optional<int> commandLine, const std::filesystem::path& gameFolder);
// The same for the current game folder (the ini's name matched without regard to case).
int ChooseCodePage(std::optional<int> commandLine);

// The ini part of the choice, from the file's text: the value, or 950 when the key is
// missing or not a supported code page (IniCodePage: nothing then).
int CodePageFromIni(std::string_view iniText);
std::optional<int> IniCodePage(std::string_view iniText);

// The whole choice for the game being played: the command line, else the ini, else
// the code page guessed from the game's texts (asked for only then), else 950.
// `how` is "command line", "ini", "detected" or "default".
struct TCodePageChoice {
  int codePage = kDefaultCodePage;
  std::string how;
};
TCodePageChoice ChooseGameCodePage(std::optional<int> commandLine, const std::function<TGameTexts()>& texts);

}  // namespace qav
