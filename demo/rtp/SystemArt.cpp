// Window skins ("System", 160 x 80) and the battle skin ("System2", 80 x 96).
#include <string>

#include "demo/rtp/Assets.h"

namespace qav::demo {
namespace {

// Small digits for the timer and battle numbers: 3 x 5 glyphs drawn at double size.
const char* kDigits[10] = {"####.##.##.####", "..#..#..#..#..#", "###..#####..###", "###..####..####",
                           "#.##.####..#..#", "####..###..####", "####..####.####", "###..#..#..#..#",
                           "####.#####.####", "####.####..####"};

void Digit(Canvas& c, int x, int y, int d, uint8_t fill, uint8_t ink) {
  Canvas g(8, 16, c.Pal());
  for (int r = 0; r < 5; ++r)
    for (int col = 0; col < 3; ++col)
      if (kDigits[d][r * 3 + col] == '#') g.Fill(1 + col * 2, 2 + r * 2, 2, 2, fill);
  g.Outline(0, 0, 8, 16, ink);
  c.Blit(g, 0, 0, 8, 16, x, y, true);
}

struct SkinLook {
  Rgb WallTop, WallBottom, Border, BorderLight, BorderDark, Cursor;
};

void WriteSkin(const std::string& path, const SkinLook& look) {
  Palette p(Rgb{0, 0, 0});
  Canvas c(160, 80, p);
  uint8_t ink = p(16, 16, 24);
  // Wallpaper: a vertical gradient in eight even bands.
  for (int j = 0; j < 32; ++j) {
    int t = j / 4;
    auto mix = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a + (b - a) * t / 7); };
    c.Fill(0, j, 32, 1, p(mix(look.WallTop.R, look.WallBottom.R), mix(look.WallTop.G, look.WallBottom.G),
                           mix(look.WallTop.B, look.WallBottom.B)));
  }
  // Border: a light ring inside a dark one; the middle stays clear for the arrows.
  uint8_t b = p(look.Border), bl = p(look.BorderLight), bd = p(look.BorderDark);
  c.Frame(32, 0, 32, 32, bd);
  c.Frame(33, 1, 30, 30, bl);
  c.Frame(34, 2, 28, 28, b);
  c.Frame(35, 3, 26, 26, bd);
  for (int k : {0, 24})
    for (int m : {0, 24}) c.Fill(32 + k + 2, m + 2, 4, 4, bl), c.Fill(32 + k + 3, m + 3, 2, 2, b);
  c.Fill(40, 8, 16, 16, 0);
  // Scroll arrows.
  for (int r = 0; r < 4; ++r) {
    c.Fill(48 - r - 1, 10 + r, 2 * r + 2, 1, bl);
    c.Fill(48 - (3 - r) - 1, 18 + r, 2 * (3 - r) + 2, 1, bl);
  }
  // Cursor frames: a bright rounded outline; the second frame is dimmer so it pulses.
  for (int f = 0; f < 2; ++f) {
    Rgb col = f == 0 ? look.Cursor : Rgb{static_cast<uint8_t>(look.Cursor.R * 3 / 4), static_cast<uint8_t>(look.Cursor.G * 3 / 4),
                                         static_cast<uint8_t>(look.Cursor.B * 3 / 4)};
    uint8_t cc = p(col);
    int x = 64 + 32 * f;
    c.Frame(x + 1, 1, 30, 30, cc);
    c.Frame(x + 2, 2, 28, 28, cc);
    for (int k : {1, 30})
      for (int m : {1, 30}) c.Set(x + k, m, 0);
  }
  // Shop icons: rows up (green), down (red), same (white), equipped (gold); frames bob.
  uint8_t green = p(96, 224, 96), red = p(232, 80, 72), white = p(240, 240, 240), gold = p(240, 200, 72);
  for (int kind = 0; kind < 4; ++kind)
    for (int f = 0; f < 4; ++f) {
      int x = 128 + 8 * f, y = 8 * kind, bob = (f == 1 || f == 2) ? 1 : 0;
      Canvas icon(8, 8, p);
      if (kind == 0) for (int r = 0; r < 3; ++r) icon.Fill(3 - r, 1 + r + bob, 2 * r + 2, 1, green), icon.Fill(3, 4 + bob, 2, 3 - bob, green);
      if (kind == 1) for (int r = 0; r < 3; ++r) icon.Fill(3 - r, 6 - r - bob, 2 * r + 2, 1, red), icon.Fill(3, 1, 2, 3 - bob, red);
      if (kind == 2) icon.Fill(1, 2 + bob, 6, 1, white), icon.Fill(1, 5 - bob, 6, 1, white);
      if (kind == 3) icon.Fill(1, 1, 6, 6, gold), icon.Fill(2 + bob, 2, 2, 2, white);
      icon.Outline(0, 0, 8, 8, ink);
      c.Blit(icon, 0, 0, 8, 8, x, y, true);
    }
  // Background colour pixel and text shadow pixel.
  c.Set(0, 32, p(0, 0, 0));
  c.Set(16, 32, p(24, 24, 32));
  for (int d = 0; d < 10; ++d) Digit(c, 32 + 8 * d, 32, d, white, ink);
  c.Fill(115, 37, 2, 2, white), c.Fill(115, 42, 2, 2, white);
  // Vehicle shadow: two soft layers.
  c.Ellipse(136, 44, 7, 3, p(40, 40, 48));
  c.Ellipse(152, 44, 5, 2, p(24, 24, 32));
  // Twenty text colours, each a top-to-bottom gradient over the glyph rows.
  static const Rgb kText[20] = {{248, 248, 248}, {160, 200, 248}, {248, 176, 88}, {152, 152, 160}, {128, 232, 128},
                                {248, 112, 112}, {248, 224, 96},  {216, 152, 248}, {128, 232, 232}, {248, 160, 200},
                                {200, 200, 120}, {96, 160, 248},  {232, 120, 56},  {112, 112, 120}, {80, 192, 96},
                                {208, 64, 64},   {224, 192, 48},  {176, 112, 232}, {64, 200, 200},  {248, 248, 200}};
  for (int n = 0; n < 20; ++n) {
    int x = n < 10 ? 16 * n : 16 * (n - 10), y = n < 10 ? 48 : 64;
    for (int r = 0; r < 16; ++r) {
      int d = -(std::max(0, r - 4) / 2) * 10;
      Rgb t = kText[n];
      auto f = [d](uint8_t v) { return static_cast<uint8_t>(std::max(0, v + d)); };
      c.Fill(x, y + r, 16, 1, p(f(t.R), f(t.G), f(t.B)));
    }
  }
  SaveCanvas(c, path);
}

void WriteBattleSkin(const std::string& path) {
  Palette p(Rgb{0, 0, 0});
  Canvas c(80, 96, p);
  uint8_t ink = p(16, 16, 24), white = p(248, 248, 248), gold = p(248, 208, 72), goldD = p(200, 144, 40);
  // Battle cursor: a pointing hand-like arrow that bobs; target cursor: corner brackets that breathe.
  for (int f = 0; f < 3; ++f) {
    Canvas a(16, 16, p);
    int bob = f == 1 ? 1 : (f == 2 ? 2 : 0);
    for (int r = 0; r < 6; ++r) a.Fill(8 - (5 - r), 4 + r + bob, 2 * (5 - r), 1, r < 2 ? white : gold);
    a.Fill(6, 1 + bob, 4, 3, goldD);
    a.Outline(0, 0, 16, 16, ink);
    c.Blit(a, 0, 0, 16, 16, 16 * f, 0, true);
    Canvas t(16, 16, p);
    int in = f;
    for (int k : {0, 1})
      for (int m : {0, 1}) {
        int x = k ? 15 - in - 4 : in, y = m ? 15 - in - 1 : in;
        t.Fill(x, y, 5, 2, white);
        t.Fill(k ? 15 - in - 1 : in, m ? 15 - in - 4 : in, 2, 5, white);
      }
    t.Outline(0, 0, 16, 16, ink);
    c.Blit(t, 0, 0, 16, 16, 16 * f, 16, true);
  }
  // Gauges: HP (green), SP (blue), time (yellow). The bar runs over rows 5..10 of each cell.
  static const Rgb kFill[3][2] = {{{96, 216, 96}, {48, 152, 64}}, {{96, 160, 248}, {48, 96, 200}}, {{248, 216, 72}, {216, 144, 40}}};
  uint8_t frame = p(200, 200, 212), empty = p(40, 40, 56);
  for (int g = 0; g < 3; ++g) {
    int y = 32 + 16 * g;
    c.Fill(13, y + 4, 3, 8, frame), c.Fill(12, y + 5, 1, 6, frame);      // left cap
    c.Fill(16, y + 4, 16, 1, frame), c.Fill(16, y + 11, 16, 1, frame);  // empty bar
    c.Fill(16, y + 5, 16, 6, empty);
    c.Fill(32, y + 4, 3, 8, frame), c.Fill(35, y + 5, 1, 6, frame);      // right cap
    uint8_t hi = p(kFill[g][0]), lo = p(kFill[g][1]);
    for (int x : {48, 64}) {
      c.Fill(x, y + 5, 16, 3, hi);
      c.Fill(x, y + 8, 16, 3, lo);
    }
    c.Fill(48, y + 4, 16, 1, frame), c.Fill(48, y + 11, 16, 1, frame);
    c.Fill(64, y + 4, 16, 1, frame), c.Fill(64, y + 11, 16, 1, frame);
    c.Fill(64, y + 5, 16, 1, white);  // the full bar shines
  }
  for (int d = 0; d < 10; ++d) Digit(c, 8 * d, 80, d, white, ink);
  SaveCanvas(c, path);
}

}  // namespace

void WriteSystemSkins(const std::string& root) {
  WriteSkin(root + "/System/Blue.png", {{40, 64, 152}, {12, 20, 64}, {176, 184, 208}, {236, 240, 248}, {80, 88, 120}, {248, 248, 255}});
  WriteSkin(root + "/System/Wood.xyz", {{104, 68, 40}, {44, 26, 16}, {200, 160, 72}, {248, 224, 144}, {120, 80, 32}, {255, 232, 160}});
  WriteSkin(root + "/System/Night.png", {{24, 24, 40}, {4, 4, 12}, {140, 140, 160}, {220, 220, 236}, {60, 60, 80}, {200, 220, 255}});
  WriteBattleSkin(root + "/System2/Battle.png");
  WriteBattleSkin(root + "/System2/BattleAlt.xyz");
}

}  // namespace qav::demo
