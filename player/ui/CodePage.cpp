// Lead-byte tables of the supported code pages and the code page choice.
#include "player/ui/CodePage.h"

#include <charconv>

#include "platform/common/Files.h"
#include "platform/common/IniText.h"
#include "player/core/Assets.h"
#include "player/core/Paths.h"
#include "platform/Errors.h"

namespace qav {

// Decides which code page the game's text uses and walks that text one character at a time. The
// choice goes from the command line to the ini file and then to a default or a guess from the
// game's texts. Character stepping rests on the lead-byte ranges, so cutting text at other
// positions can split a two-byte character.
bool IsSupportedCodePage(int codePage) {
  switch (codePage) {
    case 950: case 932: case 936: case 949: case 874: case 1250: case 1251: case 1252: case 1253: case 1254:
    case 1255: case 1256: case 1257:
      return true;
    default: return false;
  }
}

bool IsLeadByte(int codePage, uint8_t b) {
  switch (codePage) {
    // The gap from 0xA0 to 0xDF matters: in this code page those values are not lead bytes, so
    // they stand as characters of one byte.
    case 932: return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case 950: case 936: case 949: return b >= 0x81 && b <= 0xFE;
    default: return false;
  }
}

TextChar CharAt(int codePage, std::string_view text, size_t pos) {
  if (pos >= text.size()) return {};
  if (!IsLeadByte(codePage, static_cast<uint8_t>(text[pos]))) return {text.substr(pos, 1), false};
  // A lead byte with nothing after it comes back alone with the flag set, so callers can tell a
  // cut character from a whole one. The second byte of a pair is not checked.
  if (pos + 1 >= text.size()) return {text.substr(pos, 1), true};
  return {text.substr(pos, 2), false};
}

size_t CharCount(int codePage, std::string_view text) {
  size_t n = 0;
  // Each step advances by one or two bytes, never zero while text remains, so the loop ends. With
  // 950, the bytes A1 47 41 count as two characters; a cut lead byte counts as one.
  for (size_t pos = 0; pos < text.size(); pos += CharAt(codePage, text, pos).Bytes.size()) ++n;
  return n;
}

std::string_view MarkText(int codePage, CodePageMark mark) {
  const bool colon = mark == CodePageMark::Colon;
  switch (codePage) {
    case 932: return colon ? "\x81\x46" : "\x81\x7E";
    case 936: return colon ? "\xA3\xBA" : "\xA1\xC1";
    case 949: return colon ? "\xA3\xBA" : "\xA1\xBF";
    case 1250: case 1252: case 1254: case 1256: case 1257: return colon ? ":" : "\xD7";
    case 1255: return colon ? ":" : "\xAA";
    case 874: case 1251: case 1253: return colon ? ":" : "x";
    // Serves 950 and also any unsupported number. The results view string literals, so they stay
    // valid for the whole run.
    default: return colon ? "\xA1\x47" : "\xA1\xD1";
  }
}

int CodePageFromIni(std::string_view iniText) {
  auto value = IniCodePage(iniText);
  return value ? *value : kDefaultCodePage;
}

std::optional<int> IniCodePage(std::string_view iniText) {
  auto value = GameIniValue(iniText, "CodePage");
  if (!value) return std::nullopt;
  std::string_view v = *value;
  while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
  while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\r')) v.remove_suffix(1);
  int number = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), number);
  // The whole value must be a number: "932x" stops early and is refused, as are an empty value, an
  // overflowing one and an unsupported page. All give the same empty result as a missing key.
  if (ec != std::errc() || end != v.data() + v.size() || !IsSupportedCodePage(number)) return std::nullopt;
  return number;
}

namespace {

int CodePageOf(std::optional<int> commandLine, const std::string& iniPath) {
  if (commandLine) {
    // An unsupported page is an error here, while one in the ini file quietly becomes the default.
    if (!IsSupportedCodePage(*commandLine))
      throw Error("Unsupported code page " + std::to_string(*commandLine) + " (supported: " +
                  std::string(kSupportedCodePageList) + ")");
    return *commandLine;
  }
  auto bytes = platform::ReadFileIfPresent(iniPath, platform::FileKind::Text);
  if (!bytes) return kDefaultCodePage;
  return CodePageFromIni(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

}  // namespace

int ChooseCodePage(std::optional<int> commandLine, const std::filesystem::path& gameFolder) {
  return CodePageOf(commandLine, (gameFolder / (GameBaseName() + ".ini")).string());
}

int ChooseCodePage(std::optional<int> commandLine) {
  return CodePageOf(commandLine, GameFilePath(GameBaseName() + ".ini"));
}

TCodePageChoice ChooseGameCodePage(std::optional<int> commandLine, const std::function<TGameTexts()>& texts) {
  // An explicit choice returns before the ini file is read or the texts are requested.
  if (commandLine) return {ChooseCodePage(commandLine), "command line"};
  if (auto bytes = platform::ReadWholeFile(GameFilePath(GameBaseName() + ".ini")))
    if (auto fromIni = IniCodePage(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size())))
      return {*fromIni, "ini"};
  // Reached when the ini file is absent or its value unusable. The texts are fetched only now, so
  // a decided code page spares that work.
  TCodePageGuess guess = GuessCodePage(texts());
  return {guess.codePage, guess.decided ? "detected" : "default"};
}

}  // namespace qav
