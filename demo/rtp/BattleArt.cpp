// Battle pictures: backdrops, enemies, animation cells, the heroes' battle poses and weapons.
#include <cmath>
#include <string>

#include "demo/rtp/Assets.h"

namespace qav::demo {
namespace {

// Paints the battle pictures in code and saves them under the given root. Each picture has its own
// palette, and a call such as p(r, g, b) gives the colour index that the drawing calls take.
// WriteBattleArt runs the painters one after another. Effects are drawn straight onto their sheet
// around cell centres, while hero poses and weapons are drawn frame by frame on a small canvas,
// outlined and then copied into the sheet. Later shapes cover earlier ones, so the order of
// drawing calls matters. Shade makes lighter or darker variants by adding one amount to all three
// channels.
Rgb Shade(Rgb c, int d) {
  // Clamps before narrowing to a byte: the slime's green 200 + 70 = 270 becomes 255, where a plain
  // cast would wrap to 14.
  auto f = [d](int v) { return static_cast<uint8_t>(std::max(0, std::min(255, v + d))); };
  return {f(c.R), f(c.G), f(c.B)};
}

// Paints a vertical gradient in flat steps, which keeps the palette small: one colour for each
// band instead of one for each row.
void Bands(Canvas& c, int y0, int y1, Rgb top, Rgb bottom, int band) {
  Palette& p = c.Pal();
  int n = std::max(1, (y1 - y0) / band);
  for (int j = y0; j < y1; ++j) {
    // Rows left over after the last full band join it. From 110 to 240 with bands of 16 there are
    // 130 / 16 = 8 bands, and the last two rows would give index 8 but are held at 7.
    int t = std::min(n - 1, (j - y0) / band);
    // The first band gets exactly the top colour and band n - 1 exactly the bottom one. The max
    // keeps a single band from dividing by zero.
    auto mix = [&](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a + (b - a) * t / std::max(1, n - 1)); };
    c.Fill(0, j, c.Width(), 1, p(mix(top.R, bottom.R), mix(top.G, bottom.G), mix(top.B, bottom.B)));
  }
}

void Backdrops(const std::string& root) {
  {
    Palette p;
    Canvas c(320, 240, p);
    Bands(c, 0, 110, {96, 152, 232}, {200, 224, 248}, 10);
    for (int x = 0; x < 320; ++x) {
      // The ridge is a sine wave of up to 18 pixels plus a zigzag of up to 15, repeating every 90
      // columns. Its top therefore stays between rows 63 and 96, and each column down to row 110
      // has a positive height.
      int top = 96 - static_cast<int>(18 * std::fabs(std::sin(x / 50.0))) - (x % 90 < 45 ? x % 45 : 45 - x % 45) / 3;
      c.Fill(x, top, 1, 110 - top, p(112, 148, 176));
    }
    Bands(c, 110, 240, {120, 184, 88}, {72, 136, 56}, 16);
    uint8_t tuft = p(56, 112, 48);
    for (int i = 0; i < 60; ++i) {
      uint32_t h = Hash(static_cast<uint32_t>(i), 5);
      // One hash value gives both coordinates, with y taken from the higher bits. y falls between
      // 118 and 237, so the tufts stay on the ground below the horizon at 110.
      int x = static_cast<int>(h % 320), y = 118 + static_cast<int>((h >> 10) % 120);
      c.Set(x, y, tuft), c.Set(x + 2, y, tuft), c.Set(x + 1, y - 1, p(152, 208, 112));
    }
    SaveCanvas(c, root + "/Backdrop/Grassland.png");
  }
  {
    Palette p;
    Canvas c(320, 240, p);
    Bands(c, 0, 240, {20, 16, 28}, {76, 64, 72}, 20);
    uint8_t rock = p(52, 44, 60), rockL = p(92, 80, 96);
    for (int i = 0; i < 12; ++i) {
      int x = i * 29 + 8, len = 30 + (i * 41) % 60;
      // Each stalactite is drawn row by row with an odd width, so it stays centred on x. With a
      // length of 30 the first row is 2 * 6 + 1 = 13 pixels wide, and the last five rows are one
      // pixel wide.
      for (int j = 0; j < len; ++j) c.Fill(x - (len - j) / 5, j, 2 * ((len - j) / 5) + 1, 1, rock);
      c.Fill(x, 0, 1, len - 4, rockL);
    }
    c.Fill(0, 170, 320, 70, p(64, 56, 64));
    c.Fill(0, 170, 320, 2, rockL);
    SaveCanvas(c, root + "/Backdrop/Cave.xyz");
  }
  {
    Palette p;
    Canvas c(320, 240, p);
    uint8_t brick = p(96, 80, 88), mortar = p(60, 48, 56), carpet = p(160, 32, 48), gold = p(224, 184, 64);
    // Bricks are 24 wide and 12 high, with the last row of each course as mortar. Every other
    // course is shifted by half a brick: upright joints are at x = 0, 24 and so on in the first
    // course and at 12, 36 and so on in the second.
    for (int y = 0; y < 150; ++y)
      for (int x = 0; x < 320; ++x) c.Set(x, y, (y % 12 == 11 || (x + (y / 12 % 2) * 12) % 24 == 0) ? mortar : brick);
    Bands(c, 150, 240, {120, 104, 96}, {72, 60, 64}, 15);
    c.Fill(120, 150, 80, 90, carpet);
    c.Fill(120, 150, 2, 90, gold), c.Fill(198, 150, 2, 90, gold);
    // Four pillars at x = 30, 110, 190 and 270, each ending at row 150 where the floor begins.
    for (int k = 0; k < 4; ++k) c.Fill(30 + k * 80, 20, 16, 130, p(140, 124, 130)), c.Fill(34 + k * 80, 20, 4, 130, p(176, 160, 168));
    SaveCanvas(c, root + "/Backdrop/Castle.png");
  }
}

// A blob-shaped enemy drawn with shading and an outline.
void Monsters(const std::string& root) {
  // Shared last step of the enemies. The outline must come after all other drawing, so that it
  // follows the finished shape.
  auto save = [&](Canvas& c, const std::string& name) {
    c.Outline(0, 0, c.Width(), c.Height(), c.Pal()(24, 16, 24));
    SaveCanvas(c, root + "/Monster/" + name);
  };
  {
    Palette p;
    Canvas c(64, 48, p);
    Rgb g{96, 200, 104};
    // The dark body is slightly larger and lies a little lower and to the right of the light one
    // drawn over it, which leaves a shaded rim on that side.
    c.Ellipse(32, 30, 26, 16, p(Shade(g, -40)));
    c.Ellipse(31, 28, 24, 15, p(g));
    c.Fill(8, 36, 48, 8, p(g));
    c.Ellipse(28, 12, 6, 6, p(g));
    c.Ellipse(22, 22, 6, 4, p(Shade(g, 70)));
    c.Fill(22, 28, 4, 6, p(20, 20, 30)), c.Fill(38, 28, 4, 6, p(20, 20, 30));
    c.Set(23, 29, p(255, 255, 255)), c.Set(39, 29, p(255, 255, 255));
    c.Fill(28, 37, 8, 2, p(160, 40, 60));
    save(c, "Slime.png");
  }
  {
    Palette p;
    Canvas c(80, 48, p);
    uint8_t wing = p(88, 60, 120), wingD = p(60, 40, 88), body = p(120, 88, 152), eye = p(248, 64, 64);
    for (int i = 0; i < 32; ++i) {
      // Column height is a base of 6, a zigzag of 0 to 4 for the scalloped edge, and i / 3 so that
      // the wing widens towards the body: 6 pixels at i = 0 and 6 + 1 + 10 = 17 at i = 31.
      int h = 6 + (i % 8 < 4 ? i % 8 : 8 - i % 8) + i / 3;
      c.Fill(6 + i, 10 + (32 - i) / 4, 1, h, i % 8 == 0 ? wingD : wing);
      // The second wing mirrors the first: 6 + i and 73 - i always add up to 79, the last column
      // of the canvas.
      c.Fill(73 - i, 10 + (32 - i) / 4, 1, h, i % 8 == 0 ? wingD : wing);
    }
    c.Ellipse(40, 26, 10, 12, body);
    c.Fill(33, 10, 4, 8, body), c.Fill(43, 10, 4, 8, body);
    c.Fill(35, 22, 3, 3, eye), c.Fill(42, 22, 3, 3, eye);
    c.Set(37, 31, p(255, 255, 255)), c.Set(42, 31, p(255, 255, 255));
    save(c, "Bat.xyz");
  }
  {
    Palette p;
    Canvas c(64, 80, p);
    uint8_t skin = p(112, 168, 80), skinD = p(80, 128, 56), cloth = p(136, 96, 56), eye = p(248, 232, 64), club = p(120, 84, 48);
    c.Fill(22, 56, 8, 22, skinD), c.Fill(36, 56, 8, 22, skinD);
    c.Ellipse(32, 46, 16, 16, skin);
    c.Fill(18, 50, 28, 12, cloth);
    c.Ellipse(32, 22, 13, 12, skin);
    c.Line(18, 16, 10, 8, skin), c.Line(46, 16, 54, 8, skin);
    c.Fill(25, 20, 4, 3, eye), c.Fill(36, 20, 4, 3, eye);
    c.Fill(27, 29, 10, 2, p(60, 20, 20));
    c.Fill(48, 30, 6, 28, club), c.Ellipse(51, 26, 6, 8, club);
    c.Fill(10, 40, 6, 16, skinD);
    save(c, "Goblin.png");
  }
  {
    Palette p;
    Canvas c(96, 64, p);
    uint8_t fur = p(136, 136, 152), furD = p(96, 96, 112), furL = p(184, 184, 200), eye = p(255, 200, 48);
    // The legs are drawn first so that the body covers their upper ends.
    c.Fill(16, 40, 8, 22, furD), c.Fill(28, 42, 8, 20, fur), c.Fill(62, 40, 8, 22, furD), c.Fill(72, 42, 8, 20, fur);
    c.Ellipse(46, 36, 32, 14, fur);
    c.Ellipse(46, 30, 28, 6, furL);
    c.Ellipse(18, 26, 14, 12, fur);
    c.Fill(2, 28, 12, 8, fur);
    c.Fill(12, 10, 5, 8, furD), c.Fill(22, 10, 5, 8, furD);
    c.Fill(12, 23, 4, 3, eye);
    c.Fill(2, 33, 10, 2, p(200, 60, 60));
    c.Line(78, 30, 94, 18, furD), c.Line(78, 31, 94, 19, furD);
    save(c, "Wolf.xyz");
  }
  {
    Palette p;
    Canvas c(128, 128, p);
    uint8_t s = p(132, 124, 116), sd = p(92, 84, 80), sl = p(180, 172, 160), moss = p(96, 140, 72), eye = p(255, 120, 40);
    c.Fill(36, 92, 20, 34, sd), c.Fill(72, 92, 20, 34, sd);
    c.Fill(24, 40, 80, 58, s);
    c.Fill(24, 40, 80, 6, sl);
    c.Fill(4, 44, 20, 48, sd), c.Fill(104, 44, 20, 48, sd);
    c.Fill(2, 88, 24, 16, s), c.Fill(102, 88, 24, 16, s);
    c.Fill(44, 8, 40, 34, s);
    c.Fill(44, 8, 40, 4, sl);
    c.Fill(52, 20, 8, 6, eye), c.Fill(68, 20, 8, 6, eye);
    // Moss and cracks are drawn last, on top of the finished stone.
    c.Fill(30, 60, 20, 8, moss), c.Fill(80, 76, 16, 6, moss), c.Fill(48, 8, 12, 4, moss);
    c.Line(60, 50, 70, 80, sd), c.Line(70, 80, 64, 94, sd);
    save(c, "Golem.png");
  }
  {
    Palette p;
    Canvas c(48, 80, p);
    uint8_t bone = p(232, 228, 212), boneD = p(176, 168, 150), ink = p(30, 20, 30), rust = p(150, 90, 60);
    c.Disc(24, 14, 10, bone);
    c.Fill(17, 11, 5, 5, ink), c.Fill(27, 11, 5, 5, ink);
    c.Fill(19, 21, 10, 4, boneD);
    c.Fill(22, 26, 4, 28, bone);
    // Four ribs at rows 30, 35, 40 and 45, each 20 wide and centred on the spine.
    for (int r = 0; r < 4; ++r) c.Fill(14, 30 + r * 5, 20, 2, bone);
    c.Fill(14, 54, 20, 4, boneD);
    c.Fill(16, 58, 4, 20, bone), c.Fill(28, 58, 4, 20, bone);
    c.Line(10, 30, 4, 50, bone), c.Line(38, 30, 44, 44, bone);
    c.Line(44, 44, 44, 10, rust), c.Fill(42, 8, 5, 4, rust);
    save(c, "Skeleton.xyz");
  }
}

// Battle animation cells: 96 x 96, five per row.
void Animations(const std::string& root) {
  {
    Palette p;
    Canvas c(480, 192, p);
    uint8_t white = p(255, 255, 255), blue = p(180, 220, 255), grey = p(140, 160, 200);
    for (int n = 0; n < 10; ++n) {
      // Turns the frame number into a cell centre, five cells to a row: n = 7 is column 2 of row
      // 1, so (240, 144).
      int cx = (n % 5) * 96 + 48, cy = (n / 5) * 96 + 48;
      int len = 10 + n * 8;
      for (int t = -len; t <= len; ++t) {
        // The stroke is 4 pixels thick in the middle and thins towards both ends. With len = 10 it
        // is 2 at t = 5 and would be 0 at t = 10, where the max keeps one pixel.
        int w = std::max(1, 4 - std::abs(t) * 4 / std::max(1, len));
        c.Fill(cx + t - w / 2, cy - t - w / 2, w, w, t > len / 2 ? white : blue);
      }
      // From the sixth frame on, a thin grey line runs over the stroke along the same diagonal.
      if (n >= 5) c.Line(cx - 40, cy + 40, cx + 40, cy - 40, grey);
    }
    SaveCanvas(c, root + "/Battle/Slash.png");
  }
  {
    Palette p;
    Canvas c(480, 192, p);
    uint8_t red = p(224, 64, 32), orange = p(248, 152, 48), yellow = p(255, 232, 120), white = p(255, 255, 240);
    for (int n = 0; n < 10; ++n) {
      // The base is 8 pixels below the cell's middle, as the flames are drawn upwards from it.
      int cx = (n % 5) * 96 + 48, cy = (n / 5) * 96 + 56;
      int r = 8 + n * 4;
      for (int k = 0; k < 5; ++k) {
        // Spreads five tongues from cx - r / 2 to cx + r / 2, the odd ones half as tall again. For
        // r = 8 the offsets are -4, -2, 0, 2, 4 and the heights 8, 12, 8, 12, 8.
        int fx = cx - r / 2 + (k * r) / 4, fh = r + (k % 2) * r / 2;
        c.Ellipse(fx, cy - fh / 3, r / 4 + 2, fh / 2, red);
      }
      // Each inner layer is smaller and is painted over the one before, from red out to white in
      // the core.
      c.Ellipse(cx, cy - r / 4, r * 2 / 3, r * 2 / 3, orange);
      c.Ellipse(cx, cy - r / 6, r / 3, r / 3, yellow);
      c.Disc(cx, cy - r / 8, r / 8 + 1, white);
    }
    SaveCanvas(c, root + "/Battle/Fire.xyz");
  }
  {
    Palette p;
    Canvas c(480, 192, p);
    uint8_t green = p(128, 240, 160), white = p(240, 255, 240), gold = p(255, 232, 120);
    for (int n = 0; n < 10; ++n) {
      int cx = (n % 5) * 96 + 48, cy = (n / 5) * 96 + 48;
      for (int k = 0; k < 8; ++k) {
        // Eight sparkles stand 45 degrees apart. With each frame the ring turns by 0.3 radians,
        // widens by 3 pixels and rises by 2.
        double a = k * 3.14159 / 4 + n * 0.3;
        int r = 10 + n * 3;
        int x = cx + static_cast<int>(r * std::cos(a)), y = cy + static_cast<int>(r * std::sin(a)) - n * 2;
        c.Fill(x - 1, y - 3, 3, 7, k % 2 ? green : gold);
        c.Fill(x - 3, y - 1, 7, 3, k % 2 ? green : gold);
        c.Set(x, y, white);
      }
    }
    SaveCanvas(c, root + "/Battle/Heal.png");
  }
  {  // Large cells (128 x 128, folder Battle2): a shock wave of light that grows and fades.
    Palette p;
    Canvas c(640, 128, p);
    uint8_t rings[3] = {p(255, 248, 200), p(255, 208, 96), p(232, 120, 40)};
    for (int n = 0; n < 5; ++n) {
      int cx = n * 128 + 64, r = 12 + n * 12;
      for (int k = 0; k < 3; ++k) {
        // Three rings, 4 pixels apart, move outwards together: radii 12, 8 and 4 in the first
        // frame, and 60, 56 and 52 in the last.
        int rr = r - k * 4;
        for (int a = 0; a < 360; a += 2) {
          double t = a * 3.14159 / 180;
          // The comparison counts as 0 or 1, so the dots are 3 pixels wide in the first three
          // frames and 2 in the last two, which makes the wave look thinner as it spreads.
          c.Fill(cx + static_cast<int>(rr * std::cos(t)) - 1, 64 + static_cast<int>(rr * std::sin(t)) - 1, 3 - (n > 2), 3 - (n > 2), rings[k]);
        }
      }
      if (n < 2) c.Disc(cx, 64, 8 - n * 3, rings[0]);
    }
    SaveCanvas(c, root + "/Battle2/Burst.xyz");
  }
}

// Battle poses of a hero: strips of three 48 x 48 frames, one strip per pose
// (0 stand, 1 and 2 attack, 3 skill, 4 down, 5 hurt, 6 win, 7 defend, 8 walk, 9 back, 10 victory, 11 item).
void Poses(const std::string& path, Rgb hair, Rgb cloth) {
  Palette p;
  Canvas c(144, 48 * 12, p);
  uint8_t ink = p(36, 28, 36), skin = p(240, 196, 160), h = p(hair), cl = p(cloth), clD = p(Shade(cloth, -40)),
          legs = p(72, 60, 84), blade = p(212, 216, 232);
  for (int pose = 0; pose < 12; ++pose)
    for (int f = 0; f < 3; ++f) {
      // A new canvas for each frame, on the sheet's own palette, so the colour indexes still hold
      // after the copy.
      Canvas k(48, 48, p);
      // The middle frame sits one pixel lower, which gives the standing poses their breathing
      // movement.
      int bob = (f == 1) ? 1 : 0, lean = 0, arm = 0;
      if (pose == 1 || pose == 2) lean = -f * 2, arm = f;
      if (pose == 4) {  // down: lying on the ground
        k.Fill(6, 38, 30, 7, cl);
        k.Disc(38, 40, 6, skin);
        k.Ellipse(40, 37, 6, 3, h);
        k.Fill(2, 40, 8, 4, legs);
      } else {
        int x0 = 24 + lean;
        // The legs start lower by bob and are shorter by the same amount, so the feet stay on the
        // same row: 34 + bob + 12 - bob = 46.
        k.Fill(x0 - 5, 34 + bob, 4, 12 - bob, legs), k.Fill(x0 + 1, 34 + bob, 4, 12 - bob, legs);
        if (pose == 8 || pose == 9) k.Fill(x0 - 7 + f * 2, 34, 4, 12, legs);
        k.Fill(x0 - 7, 20 + bob, 14, 15, cl);
        k.Fill(x0 - 7, 32 + bob, 14, 3, clD);
        // In the hurt pose the head drops two pixels while the hair stays, so it looks bowed.
        k.Disc(x0, 13 + bob + (pose == 5 ? 2 : 0), 7, skin);
        k.Ellipse(x0 + 1, 9 + bob, 8, 4, h);
        k.Fill(x0 + 3, 8 + bob, 5, 9, h);
        k.Fill(x0 - 5, 12 + bob, 2, 2, ink);
        if (pose == 1 || pose == 2) {
          k.Line(x0 - 8, 22, x0 - 14 - arm * 4, 26 - arm * 8, skin);
          // The hand rises while the blade's tip falls. Relative to x0, frame 0 has the hand at
          // (-14, 26) and the tip at (-22, 10), frame 1 has both at height 18, and frame 2 has the
          // hand at (-22, 10) and the tip at (-26, 26).
          k.Line(x0 - 14 - arm * 4, 26 - arm * 8, x0 - 22 - arm * 2, 10 + arm * 8, blade);
        } else if (pose == 3 || pose == 11) {
          k.Fill(x0 - 12, 18 - f * 2, 6, 3, skin);
          // Skill and item share the raised arm, but only the skill has the orb, which grows from
          // radius 2 to 4.
          if (pose == 3) k.Disc(x0 - 16, 16 - f * 2, 2 + f, p(160, 220, 255));
        } else if (pose == 7) {
          k.Fill(x0 - 12, 18, 5, 16, p(150, 150, 170));
        } else if (pose == 6 || pose == 10) {
          k.Fill(x0 - 9, 8 - f, 3, 13, skin);
        } else {
          k.Fill(x0 - 9, 22 + bob, 3, 10, clD);
        }
      }
      // Outlining the small canvas before the copy keeps the work inside this one frame.
      k.Outline(0, 0, 48, 48, ink);
      c.Blit(k, 0, 0, 48, 48, f * 48, pose * 48, true);
    }
  SaveCanvas(c, path);
}

// Weapon pictures: strips of three 64 x 64 frames (a swing from raised to struck).
void Weapons(const std::string& path) {
  Palette p;
  Canvas c(192, 64 * 3, p);
  uint8_t ink = p(24, 20, 28), blade = p(216, 220, 236), bladeD = p(150, 156, 176), hilt = p(176, 128, 56),
          wood = p(140, 96, 56), gem = p(96, 200, 240), axe = p(180, 184, 196);
  for (int w = 0; w < 3; ++w)
    for (int f = 0; f < 3; ++f) {
      Canvas k(64, 64, p);
      double a = -0.9 + f * 0.9;
      int hx = 36, hy = 40;
      // The grip stays at (36, 40) and the angle goes from -0.9 over 0 to 0.9 radians, so the tip
      // swings across the top from right to left: (56, 24), (36, 14), (16, 24).
      int tx = hx + static_cast<int>(-26 * std::sin(a)), ty = hy - static_cast<int>(26 * std::cos(a));
      if (w == 0) {
        k.Line(hx, hy, tx, ty, blade), k.Line(hx + 1, hy, tx + 1, ty, bladeD);
        k.Fill(hx - 3, hy - 1, 7, 3, hilt);
      } else if (w == 1) {
        // The shaft begins 6 pixels below the grip, so it sticks out under the hand.
        k.Line(hx, hy + 6, tx, ty, wood), k.Line(hx + 1, hy + 6, tx + 1, ty, wood);
        k.Disc(tx, ty, 4, gem);
      } else {
        k.Line(hx, hy + 6, tx, ty, wood);
        k.Ellipse(tx, ty, 5, 5, axe);
      }
      k.Outline(0, 0, 64, 64, ink);
      c.Blit(k, 0, 0, 64, 64, f * 64, w * 64, true);
    }
  SaveCanvas(c, path);
}

}  // namespace

void WriteBattleArt(const std::string& root) {
  Backdrops(root);
  Monsters(root);
  Animations(root);
  // The heroes share all their poses and differ only in two colours, first the hair and then the
  // clothes.
  Poses(root + "/BattleCharSet/Rin.png", {200, 72, 48}, {56, 104, 196});
  Poses(root + "/BattleCharSet/Tao.xyz", {40, 36, 44}, {224, 148, 56});
  Poses(root + "/BattleCharSet/Mei.png", {236, 208, 120}, {244, 244, 236});
  Poses(root + "/BattleCharSet/Bo.xyz", {200, 200, 210}, {104, 64, 152});
  Weapons(root + "/BattleWeapon/Weapons.png");
}

}  // namespace qav::demo
