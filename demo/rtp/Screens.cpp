// Full-screen pictures: the title, game over, panoramas, event pictures and the screen frame.
#include <cmath>
#include <string>

#include "demo/rtp/Assets.h"
#include "demo/rtp/PixelFont.h"

namespace qav::demo {
namespace {

// Vertical gradient in bands of `band` pixels between two colours.
void Sky(Canvas& c, int y0, int y1, Rgb top, Rgb bottom, int band) {
  Palette& p = c.Pal();
  // At least one band, even when the range is shorter than `band`.
  int n = std::max(1, (y1 - y0) / band);
  for (int j = y0; j < y1; ++j) {
    // Rows left over after the last whole band join that band instead of running past the bottom
    // colour.
    int t = std::min(n - 1, (j - y0) / band);
    // The bytes widen to int, so a falling channel works as well. Band 0 gets `a` exactly and the
    // last band `b`: red from 24 to 232 over 20 bands is 24 + 208 * 10 / 19 = 133 at band 10. The
    // inner max avoids dividing by zero when there is a single band.
    auto mix = [&](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a + (b - a) * t / std::max(1, n - 1)); };
    c.Fill(0, j, c.Width(), 1, p(mix(top.R, bottom.R), mix(top.G, bottom.G), mix(top.B, bottom.B)));
  }
}

// A mountain range: a ridge made of overlapping slopes.
void Ridge(Canvas& c, int base, int height, int period, int phase, uint8_t col, uint8_t snow) {
  for (int x = 0; x < c.Width(); ++x) {
    // h is a triangle wave, rising from 0 to half the period and falling back. The phase slides
    // the peaks sideways and must not be negative, or the remainder could be too.
    int u = (x + phase) % period, h = u < period / 2 ? u : period - u;
    // With height 70 and period 140, h = 70 lifts the ridge its full 70 pixels above base. Every
    // thirteenth column stands one pixel higher to roughen the line.
    int top = base - height * 2 * h / period - ((x * 7 + phase) % 13 == 0 ? 1 : 0);
    // The column is filled down to the canvas edge, so far ridges must be painted before near ones
    // and the ground after both.
    for (int y = top; y < c.Height(); ++y) c.Set(x, y, col);
    // Snow covers the top three pixels where the slope exceeds three quarters of the height. Index
    // 0 means no snow, so it cannot serve as a snow colour.
    if (snow && h * 2 * height / period > height * 3 / 4)
      for (int y = top; y < top + 3; ++y) c.Set(x, y, snow);
  }
}

// Layers go from back to front: a shadow offset by the letter scale, eight copies shifted by one
// pixel to form the outline, then the fill. Any other order would cover the letters.
void Shadowed(Canvas& c, int x, int y, const std::string& text, int scale, uint8_t fill, uint8_t edge, uint8_t shadow) {
  DrawPixelText(c, x + scale, y + scale, text, scale, shadow);
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      if (dx || dy) DrawPixelText(c, x + dx, y + dy, text, scale, edge);
  DrawPixelText(c, x, y, text, scale, fill);
}

// Expects text narrower than the canvas; wider text would start at a negative x.
void Centered(Canvas& c, int y, const std::string& text, int scale, uint8_t fill, uint8_t edge, uint8_t shadow) {
  Shadowed(c, (c.Width() - TextWidth(text, scale)) / 2, y, text, scale, fill, edge, shadow);
}

// Painted from back to front, each layer hiding part of the one before: the ridges cut off the low
// sun, and the vale floor covers the feet of the ridges.
void Title(const std::string& path) {
  Palette p;
  Canvas c(320, 240, p);
  Sky(c, 0, 240, {24, 20, 64}, {232, 132, 88}, 12);
  uint8_t star = p(248, 244, 220);
  for (int i = 0; i < 40; ++i) {
    // One hash supplies both coordinates, with y taken from bit 9 upwards. Its range of 0 to 89
    // keeps the stars above the ridges, which peak near 120.
    uint32_t h = Hash(static_cast<uint32_t>(i), 17);
    c.Set(static_cast<int>(h % 320), static_cast<int>((h >> 9) % 90), star);
  }
  c.Disc(250, 150, 22, p(252, 196, 120));
  c.Disc(250, 150, 18, p(255, 224, 160));
  Ridge(c, 190, 70, 140, 30, p(72, 56, 96), p(200, 190, 220));
  Ridge(c, 205, 40, 90, 10, p(48, 40, 72), 0);
  // The vale: a dark green floor with a winding river of ember light.
  c.Fill(0, 200, 320, 40, p(28, 36, 48));
  uint8_t ember = p(248, 160, 64), emberL = p(255, 220, 140);
  for (int y = 200; y < 240; ++y) {
    // The river swings up to 24 pixels either side of the middle and widens from 4 to 18 pixels
    // towards the viewer.
    int cx = 160 + static_cast<int>(24 * std::sin((y - 200) / 7.0));
    int w = 2 + (y - 200) / 5;
    c.Fill(cx - w, y, 2 * w, 1, ember);
    // The bright core takes about a third of the river's width.
    c.Fill(cx - w / 3, y, std::max(1, 2 * w / 3), 1, emberL);
  }
  // Houses with lit windows.
  uint8_t house = p(20, 20, 32), lit = p(255, 208, 96);
  for (int i = 0; i < 5; ++i) {
    // The remainders stagger the houses sideways and in height, so the row does not look ruled.
    int hx = 30 + i * 56 + (i % 2) * 10, hy = 196 - (i % 3) * 3;
    c.Fill(hx, hy, 18, 12, house);
    // The roof narrows by a pixel on each side per row, from 22 wide down to 12.
    for (int r = 0; r < 6; ++r) c.Fill(hx - 2 + r, hy - 1 - r, 22 - 2 * r, 1, house);
    c.Fill(hx + 5, hy + 4, 3, 3, lit);
    c.Fill(hx + 11, hy + 4, 3, 3, lit);
  }
  uint8_t gold = p(255, 216, 96), edge = p(120, 40, 24), shadow = p(16, 8, 24);
  Centered(c, 40, "EMBER VALE", 5, gold, edge, shadow);
  Centered(c, 86, "A TALE OF THE LAST LANTERN", 1, p(240, 232, 216), shadow, shadow);
  SaveCanvas(c, path);
}

void GameOver(const std::string& path) {
  Palette p;
  Canvas c(320, 240, p);
  Sky(c, 0, 240, {8, 4, 12}, {72, 12, 20}, 16);
  uint8_t blade = p(180, 180, 196), hilt = p(120, 80, 40), ground = p(24, 12, 16);
  c.Fill(0, 200, 320, 40, ground);
  // Drawn after the ground, so the blade's lowest six rows show in front of it.
  c.Fill(158, 150, 4, 56, blade);
  c.Fill(148, 146, 24, 4, hilt);
  c.Fill(158, 132, 4, 14, hilt);
  Centered(c, 70, "GAME OVER", 4, p(224, 48, 48), p(80, 8, 16), p(0, 0, 0));
  SaveCanvas(c, path);
}

void SkyPanorama(const std::string& path) {
  Palette p;
  Canvas c(320, 240, p);
  Sky(c, 0, 240, {72, 128, 216}, {176, 212, 244}, 16);
  uint8_t cloud = p(248, 248, 252), cloudD = p(212, 224, 240);
  for (int i = 0; i < 7; ++i) {
    // Multiplying by fixed numbers scatters the clouds the same way on every run, with y between
    // 30 and 199.
    int x = (i * 97) % 320, y = 30 + (i * 53) % 170;
    for (int k = 0; k < 4; ++k) {
      // Four overlapping puffs, with radii alternating between 9 and 13, make one cloud.
      int cx = x + k * 12 - 18, r = 9 + (k % 2) * 4;
      // The darker ellipse goes first, larger and two pixels lower, so a shaded rim shows under
      // the white one.
      c.Ellipse(cx, y + 2, r + 1, r / 2 + 2, cloudD);
      c.Ellipse(cx, y, r, r / 2 + 1, cloud);
      // The panorama loops, so clouds wrap at the edges.
      c.Ellipse(cx + (cx < 40 ? 320 : -320), y, r, r / 2 + 1, cloud);
    }
  }
  SaveCanvas(c, path);
}

void CavePanorama(const std::string& path) {
  Palette p;
  Canvas c(320, 240, p);
  Sky(c, 0, 240, {12, 10, 20}, {40, 28, 48}, 24);
  uint8_t rock = p(56, 44, 64), glow = p(120, 200, 232);
  for (int i = 0; i < 14; ++i) {
    int x = (i * 61) % 320, len = 20 + (i * 37) % 50;
    // Each stalactite narrows by two pixels every six rows. At length 50 it starts 17 wide and
    // ends in a single-pixel tip.
    for (int j = 0; j < len; ++j) c.Fill(x - (len - j) / 6, j, 2 * ((len - j) / 6) + 1, 1, rock);
  }
  // The glowing specks start at row 120, well below the longest stalactite, which ends at row 68.
  for (int i = 0; i < 30; ++i) c.Set((i * 113) % 320, 120 + (i * 71) % 110, glow);
  SaveCanvas(c, path);
}

void Pictures(const std::string& root) {
  {
    Palette p;
    Canvas c(64, 64, p);
    c.Disc(32, 32, 30, p(248, 176, 64));
    c.Disc(32, 32, 24, p(252, 216, 96));
    c.Disc(32, 32, 16, p(255, 244, 180));
    for (int k = 0; k < 8; ++k) {
      // Eight rays 45 degrees apart, from radius 18 to 29, so they stay inside the outer disc of
      // radius 30.
      double a = k * 3.14159 / 4;
      c.Line(32 + static_cast<int>(18 * std::cos(a)), 32 + static_cast<int>(18 * std::sin(a)),
             32 + static_cast<int>(29 * std::cos(a)), 32 + static_cast<int>(29 * std::sin(a)), p(255, 255, 255));
    }
    SaveCanvas(c, root + "/Picture/Sun.png");
  }
  {
    Palette p;
    Canvas c(160, 120, p);
    uint8_t paper = p(232, 212, 164), paperD = p(196, 168, 116), ink = p(84, 56, 40), sea = p(120, 168, 200),
            land = p(160, 184, 112), red = p(200, 48, 48);
    c.Fill(0, 0, 160, 120, paper);
    c.Frame(0, 0, 160, 120, paperD);
    c.Frame(3, 3, 154, 114, ink);
    c.Fill(4, 4, 152, 112, sea);
    c.Ellipse(60, 60, 44, 34, land);
    c.Ellipse(120, 40, 22, 16, land);
    c.Line(40, 70, 80, 50, ink), c.Line(80, 50, 118, 42, ink);
    // The red cross is centred on 118, 42, where the inked route ends.
    c.Line(114, 38, 122, 46, red), c.Line(122, 38, 114, 46, red);
    DrawPixelText(c, 10, 100, "VALE", 1, ink);
    SaveCanvas(c, root + "/Picture/Map.xyz");
  }
  {
    Palette p;
    Canvas c(96, 96, p);
    uint8_t glow = p(255, 200, 96), core = p(255, 248, 200), frame = p(120, 80, 40);
    c.Fill(36, 16, 24, 8, frame);
    c.Fill(30, 24, 36, 52, frame);
    // Leaves a border of 4 pixels of the frame on every side of the glass.
    c.Fill(34, 28, 28, 44, glow);
    c.Ellipse(48, 50, 8, 14, core);
    c.Fill(36, 76, 24, 6, frame);
    SaveCanvas(c, root + "/Picture/Lantern.png");
  }
  {
    // The opening's caption: the vale's name on a dark plate with a gilt edge.
    Palette p;
    Canvas c(136, 40, p);
    uint8_t plate = p(36, 28, 52), edge = p(168, 120, 56), inner = p(92, 64, 40), gold = p(255, 216, 96),
            shadow = p(16, 8, 24), pale = p(236, 224, 200);
    // The two overlapping fills leave just the four corner pixels unpainted, which rounds the
    // plate.
    c.Fill(1, 0, 134, 40, plate);
    c.Fill(0, 1, 136, 38, plate);
    c.Frame(1, 1, 134, 38, edge);
    c.Frame(3, 3, 130, 34, inner);
    Centered(c, 8, "EMBER VALE", 2, gold, edge, shadow);
    Centered(c, 27, "THE LAST LANTERN", 1, pale, shadow, shadow);
    SaveCanvas(c, root + "/Picture/Caption.png");
  }
}

void ScreenFrame(const std::string& path) {
  Palette p;
  Canvas c(320, 240, p);
  uint8_t wood = p(120, 80, 44), woodL = p(168, 120, 72), gold = p(232, 192, 72);
  // Nested one-pixel frames build the border, with gold as the third ring; nothing is painted
  // inside it but the corner studs.
  for (int i = 0; i < 6; ++i) c.Frame(i, i, 320 - 2 * i, 240 - 2 * i, i == 2 ? gold : (i % 2 ? woodL : wood));
  for (int k : {0, 1})
    for (int m : {0, 1}) c.Disc(k ? 310 : 9, m ? 230 : 9, 6, gold);
  SaveCanvas(c, path);
}

}  // namespace

// The folders under root must exist before this runs.
void WriteScreens(const std::string& root) {
  Title(root + "/Title/EmberVale.png");
  GameOver(root + "/GameOver/Fallen.png");
  SkyPanorama(root + "/Panorama/Sky.png");
  CavePanorama(root + "/Panorama/Cavern.xyz");
  Pictures(root);
  ScreenFrame(root + "/Frame/Wooden.png");
}

}  // namespace qav::demo
