// The menu's own words and number formats.
#include "player/scenes/MenuText.h"

#include <cstdio>
#include <map>
#include <utility>

#include "player/engine/RuntimeData.h"
#include "player/ui/CodePage.h"
#include "player/ui/UiRuntime.h"
#include "player/state/SaveData.h"

namespace qav {
namespace {

// Supplies the menu's fixed words, its number formats and its system sounds. MenuWord picks a
// table row by enum value and returns the stored bytes when there is no glyph source or its code
// page is the default. Otherwise it passes the word's code points one by one through Encode and
// joins the results. The sound helpers share PlaySystemSound, which tells the listener before the
// system starts the sound.
struct TWordText {
  const char* big5;      // the program's own bytes (code page 950)
  const char32_t* text;  // the same word as code points, for other code pages
};

// The rows stand in the order of TMenuWord, whose value is the index here, so a word added to one
// needs the same place in the other.
constexpr TWordText kWords[] = {
    {"\xAB\x65\xBD\xC3", U"前衛"}, {"\xAB\xE1\xBD\xC3", U"後衛"}, {"\xA6\x57\xA6\x72", U"名字"},
    {"\xC2\xBE\xB7\x7E", U"職業"}, {"\xC0\x59\xBB\xCE", U"頭銜"}, {"\xAA\xAC\xBA\x41", U"狀態"},
    {"\xBD\x54\xA9\x77", U"確定"}, {"\xAD\xAB\xA7\x40", U"重作"}, {"\xA1\xF7", U"→"},
};

// The character of the glyph source's code page that stands for a code point: found by
// asking the source for every character once per code point (cached).
std::string Encode(platform::GlyphSource& glyphs, char32_t c) {
  static std::map<std::pair<int, char32_t>, std::string> cache;
  const int codePage = glyphs.CodePage();
  if (c < 0x80) return std::string(1, static_cast<char>(c));
  auto key = std::make_pair(codePage, c);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  // A character found nowhere stays "?", and that answer is cached as well, so the long search is
  // not repeated for it.
  std::string found = "?";
  for (int lead = 0x81; lead <= 0xFE && found == "?"; ++lead) {
    if (!IsLeadByte(codePage, static_cast<uint8_t>(lead))) {
      if (glyphs.CodePoint(static_cast<uint16_t>(lead)) == c) found = std::string(1, static_cast<char>(lead));
      continue;
    }
    // Lead and trail are joined high byte first: 0xA1 and 0xF7 are asked for as 0xA1F7.
    for (int trail = 0x40; trail <= 0xFE; ++trail)
      if (glyphs.CodePoint(static_cast<uint16_t>(lead * 256 + trail)) == c) {
        found = {static_cast<char>(lead), static_cast<char>(trail)};
        break;
      }
  }
  cache[key] = found;
  return found;
}

void PlaySystemSound(TSystemSound which) {
  if (MenuSoundListener()) MenuSoundListener()(which);
  if (TLcfgSystem* system = &GameState().system) system->StartSound(system->GetSound(which));
}

}  // namespace

std::string MenuWord(TMenuWord word) {
  const TWordText& w = kWords[static_cast<int>(word)];
  platform::GlyphSource* glyphs = Ui().Glyphs.get();
  if (!glyphs || glyphs->CodePage() == kDefaultCodePage) return w.big5;
  std::string out;
  for (const char32_t* c = w.text; *c; ++c) out += Encode(*glyphs, *c);
  return out;
}

// Text beyond 31 characters is cut off, as the buffer also holds the closing zero.
std::string FormatNumber(const char* format, int value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

std::string FormatNumbers(const char* format, int first, int second) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, format, first, second);
  return buffer;
}

std::function<void(TSystemSound)>& MenuSoundListener() {
  static std::function<void(TSystemSound)> listener;
  return listener;
}

void PlayCursorSound() { PlaySystemSound(TSystemSound::Cursor); }
void PlayDecisionSound() { PlaySystemSound(TSystemSound::Decision); }
void PlayCancelSound() { PlaySystemSound(TSystemSound::Cancel); }
void PlayBuzzer() { PlaySystemSound(TSystemSound::Buzzer); }
void PlayItemSound() { PlaySystemSound(TSystemSound::ItemUse); }

}  // namespace qav
