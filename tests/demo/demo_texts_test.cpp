// Every message of the demo fits its window: each line, as the message window lays it out
// with the real 12-pixel font (6 pixels a byte: half-width glyphs 6, full-width 12), ends
// inside the window's frame, and no message has more lines than the window shows.
#include <gtest/gtest.h>

#include <string>

#include "player/data/LD_Player.h"
#include "player/ui/CodePage.h"
#include "tests/demo/DemoGame.h"

namespace qav {
namespace {

constexpr int kGlyphStep = 6;          // pixels a byte of text advances
constexpr int kTextWidth = 320 - 16;   // inside the frame, 8 pixels on each side
constexpr int kFaceTextWidth = 320 - 8 - 80;  // with a face, the text starts 80 pixels in
constexpr int kWindowLines = 4;
constexpr int kNumberDigits = 4;       // \V[n] of the demo counts talks and races

// The width in pixels of `line` once its control codes are laid out: colour and speed
// codes take no room, \N[n] is actor n's name, \V[n] a number of kNumberDigits, "\\" one
// backslash, "\_" half a glyph.
int LineWidth(const std::string& line, const TLcfPlayer& actors) {
  int bytes = 0, halves = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '\\' || i + 1 >= line.size()) {
      const TextChar c = CharAt(950, line, i);
      bytes += static_cast<int>(c.Bytes.size());
      i += c.Bytes.size() - 1;
      continue;
    }
    const char code = static_cast<char>(std::toupper(static_cast<unsigned char>(line[i + 1])));
    ++i;
    int number = 0;
    if (i + 1 < line.size() && line[i + 1] == '[') {
      size_t close = line.find(']', i + 1);
      if (close == std::string::npos) close = line.size() - 1;
      number = std::atoi(line.substr(i + 2, close - i - 2).c_str());
      i = close;
    }
    if (code == 'N') {
      for (size_t a = 0; a < actors.Count(); ++a)
        if (actors.ItemAt(a)->ID == number) bytes += static_cast<int>(actors.ItemAt(a)->name.size());
    } else if (code == 'V') {
      bytes += kNumberDigits;
    } else if (code == '\\') {
      bytes += 1;
    } else if (code == '_') {
      halves += 1;
    }
  }
  return bytes * kGlyphStep + halves * kGlyphStep / 2;
}

TEST(DemoTexts, EveryMessageLineFitsTheMessageWindow) {
  DemoGame g;
  int checked = 0;
  ForEachList(g, [&](const TLcfEventScriptList& list, const std::string& where) {
    bool face = false;
    int lines = 0;
    for (size_t n = 0; n < list.lines.size(); ++n) {
      const TLcfEventScriptLine& l = list.lines[n];
      if (l.code == 10130) face = !l.text.empty();
      if (l.code == 10110) lines = 0;
      if (l.code != 10110 && l.code != 20110) continue;
      ++lines;
      ++checked;
      const int limit = face ? kFaceTextWidth : kTextWidth;
      EXPECT_LE(LineWidth(l.text, g.db->actors), limit)
          << where << ", line " << n + 1 << (face ? " (with a face)" : "") << ": \"" << l.text << "\"";
      EXPECT_LE(lines, kWindowLines) << where << ", line " << n + 1 << ": the message has more lines than the window";
    }
  });
  EXPECT_GT(checked, 50);
}

// The main menu's party window shows each actor's name from x 64 and title from x 152 up to
// the window's frame 70 pixels further on.
TEST(DemoTexts, EveryActorsNameAndTitleFitTheMenusColumns) {
  DemoGame g;
  constexpr int kNameColumn = 152 - 64, kTitleColumn = 70;
  ASSERT_GT(g.db->actors.Count(), 0u);
  for (size_t a = 0; a < g.db->actors.Count(); ++a) {
    const TLcfPlayerItem* actor = g.db->actors.ItemAt(a);
    EXPECT_LE(LineWidth(actor->name, g.db->actors), kNameColumn) << "actor " << actor->ID;
    EXPECT_LE(LineWidth(actor->title, g.db->actors), kTitleColumn) << "actor " << actor->ID << "'s title";
  }
}

}  // namespace
}  // namespace qav
