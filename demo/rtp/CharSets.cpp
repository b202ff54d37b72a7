// Character sheets: people, animals, objects and vehicles, 3 walking patterns x 4 directions each.
#include <functional>
#include <string>

#include "demo/rtp/Assets.h"

namespace qav::demo {
namespace {

// Draws sheets of 24 x 32 cells and saves each one as an image. Functions such as Human or Beast
// return a closure that paints one cell for a given direction and pattern, and Sheet calls it for
// the 4 x 3 grid of each character. A drawer paints back to front on a scratch canvas of its own,
// then copies that into the sheet with blank pixels skipped. The scratch canvas shares the sheet's
// palette, so indices carry over unchanged. Side views are painted facing right and flipped during
// the copy for left. The order of these values is the row order in the sheet, and some objects
// read the row as a state instead of a direction.
enum Dir { kUp, kRight, kDown, kLeft };

// The defaults describe a complete plain figure, so callers set only what differs. Extra is a
// single colour shared by apron, cape and beard, so a figure with two of these gets both in the
// same colour.
struct Person {
  Rgb Skin{240, 196, 160}, Hair{96, 60, 36}, Top{64, 112, 200}, Bottom{80, 72, 96};
  int HairStyle = 0;  // 0 short, 1 long, 2 spiky, 3 bald, 4 bun
  bool Skirt = false;
  Rgb Hat{0, 0, 0};
  bool HasHat = false, Helmet = false, Beard = false, Apron = false, Cape = false, Spear = false;
  Rgb Extra{255, 255, 255};  // apron, cape or beard colour
};

// Registers the common dark colours in the sheet's palette. It is built anew for every cell, which
// costs no extra slots because the palette returns the existing index for a known colour.
struct Ink {
  Palette& p;
  uint8_t ink, eye, shoe;
  explicit Ink(Palette& pal) : p(pal), ink(pal(36, 28, 36)), eye(pal(28, 24, 40)), shoe(pal(72, 48, 36)) {}
};

// Adds d to each channel and clamps to 0..255, so strong shading flattens instead of wrapping
// round. Skin {240, 196, 160} with -36 becomes {204, 160, 124}.
Rgb Shade(Rgb c, int d) {
  auto f = [d](int v) { return static_cast<uint8_t>(std::max(0, std::min(255, v + d))); };
  return {f(c.R), f(c.G), f(c.B)};
}

// One person in the 24 x 32 cell at (x, y).
void DrawPerson(Canvas& cv, int x, int y, int dir, int pat, const Person& who) {
  Palette& p = cv.Pal();
  Ink k(p);
  uint8_t skin = p(who.Skin), skinD = p(Shade(who.Skin, -36)), hair = p(who.Hair), hairL = p(Shade(who.Hair, 40));
  uint8_t top = p(who.Top), topD = p(Shade(who.Top, -40)), bottom = p(who.Bottom), bottomD = p(Shade(who.Bottom, -30));
  // These colours take palette slots even when the figure has no hat, cape, apron or beard, which
  // counts towards the limit of 256 per sheet.
  uint8_t extra = p(who.Extra), hat = p(who.Hat), hatD = p(Shade(who.Hat, -40));
  bool side = dir == kRight || dir == kLeft;
  // Patterns 0 and 2 are the two opposite strides and pattern 1 is the standing pose, so every
  // swing below is zero in the middle column.
  int step = pat == 0 ? -1 : (pat == 2 ? 1 : 0);  // which foot leads

  // Drawing on a separate canvas clips limbs and props at the cell border and lets the outline see
  // this figure alone.
  Canvas c(24, 32, p);
  // Cape behind the body.
  if (who.Cape && dir != kUp) c.Fill(side ? 6 : 7, 18, side ? 6 : 10, 9, extra);
  // Legs and shoes.
  if (!side) {
    // One leg grows by a pixel while the other shrinks. In pattern 0 the left shoe sits on rows 30
    // and 31, the last of the cell, and the right one on rows 28 and 29; standing, both use 29 and
    // 30.
    int l = step < 0 ? 1 : (step > 0 ? -1 : 0), r = -l;
    c.Fill(9, 26, 2, 4 + l, bottomD), c.Fill(9, 29 + l, 2, 2, k.shoe);
    c.Fill(13, 26, 2, 4 + r, bottomD), c.Fill(13, 29 + r, 2, 2, k.shoe);
  } else {
    // Seen from the side the legs slide apart or cross: the darker leg starts at column 8, 10 or
    // 12 for patterns 0, 1 and 2, while the lighter one, painted over it, starts at 14, 12 or 10.
    int a = step * 2;
    c.Fill(10 + a, 26, 2, 4, bottomD), c.Fill(10 + a, 29, 3, 2, k.shoe);
    c.Fill(12 - a, 26, 2, 4, bottom), c.Fill(12 - a, 29, 3, 2, k.shoe);
  }
  // Body.
  c.Fill(8, 18, 8, 8, top);
  c.Fill(7, 19, 10, 6, top);
  c.Fill(8, 24, 8, 2, bottom);
  // Painted after the legs so that it hides their tops; the hem ends at row 27, leaving the shoes
  // visible.
  if (who.Skirt) c.Fill(7, 23, 10, 4, bottom), c.Fill(6, 26, 12, 2, bottomD);
  if (who.Apron && dir != kUp) c.Fill(9, 20, 6, 7, extra);
  // From behind, the cape has to cover the body, so it is painted here; for the other directions
  // it went down before the body and shows only at the edges.
  if (who.Cape && dir == kUp) c.Fill(7, 18, 10, 9, extra), c.Fill(7, 26, 10, 1, p(Shade(who.Extra, -40)));
  // Arms.
  if (!side) {
    // Each arm moves against the leg on its own side: in pattern 0 the left leg reaches down a
    // pixel and the left arm rises by one.
    int sw = step;
    c.Fill(6, 19 + sw, 2, 5, topD), c.Fill(6, 24 + sw, 2, 1, skin);
    c.Fill(16, 19 - sw, 2, 5, topD), c.Fill(16, 24 - sw, 2, 1, skin);
  } else {
    int sw = step * 2;
    c.Fill(11 + sw, 19, 2, 5, topD), c.Fill(11 + sw, 24, 2, 1, skin);
  }
  if (who.Spear) {
    // The shaft changes from column 18 in front view to 5 in back view, which keeps it in the same
    // hand. It is painted before the head, so head and helmet overlap it.
    int sx = dir == kDown ? 18 : (dir == kUp ? 5 : 14);
    c.Fill(sx, 6, 1, 22, p(150, 110, 70));
    c.Fill(sx - 1, 3, 3, 4, p(200, 204, 216));
  }
  // Head.
  c.Ellipse(12, 12, 6, 6, skin);
  c.Fill(7, 16, 10, 1, skinD);
  // Hair by direction and style.
  auto hairTop = [&]() {
    c.Ellipse(12, 9, 6, 3, hair);
    c.Fill(7, 6, 10, 2, hair);
    c.Fill(9, 6, 3, 1, hairL);
  };
  if (who.HairStyle != 3) {
    if (dir == kUp) {
      // This repeats the ellipse of the head, so no skin or chin shadow remains when the figure is
      // seen from behind.
      c.Ellipse(12, 12, 6, 6, hair);
      c.Fill(10, 8, 3, 1, hairL);
      if (who.HairStyle == 1) c.Fill(7, 13, 10, 6, hair);
    } else if (dir == kDown) {
      hairTop();
      c.Fill(6, 10, 2, 4, hair), c.Fill(16, 10, 2, 4, hair);
      if (who.HairStyle == 1) c.Fill(5, 10, 2, 9, hair), c.Fill(17, 10, 2, 9, hair);
    } else {
      hairTop();
      // The figure faces right here, so the hair mass lies on the left part of the head and the
      // face stays free.
      c.Fill(6, 9, 5, 7, hair);
      if (who.HairStyle == 1) c.Fill(6, 12, 4, 8, hair);
    }
    if (who.HairStyle == 2) {
      // Four tufts start at columns 7, 10, 13 and 16, with tops alternating between rows 4 and 5
      // for a jagged edge.
      for (int i = 0; i < 4; ++i) c.Fill(7 + i * 3, 4 + (i % 2), 2, 3, hair);
    }
    if (who.HairStyle == 4) c.Disc(12, 5, 2, hair);
  } else {
    c.Fill(9, 7, 6, 1, p(Shade(who.Skin, 20)));
  }
  if (who.Beard && dir != kUp) {
    if (dir == kDown) c.Fill(9, 15, 6, 4, extra), c.Fill(10, 19, 4, 1, extra);
    else c.Fill(12, 15, 5, 3, extra);
  }
  if (who.HasHat) {
    // Headgear follows the hair so that brim and helmet cover it; a bun or spikes may still show
    // above.
    c.Fill(5, 8, 14, 2, hat);
    c.Ellipse(12, 6, 5, 3, hat);
    c.Fill(7, 7, 10, 1, hatD);
  }
  if (who.Helmet) {
    uint8_t steel = p(176, 180, 196), steelD = p(120, 124, 144);
    c.Ellipse(12, 9, 7, 5, steel);
    c.Fill(5, 9, 14, 3, steel);
    c.Fill(5, 11, 14, 1, steelD);
    c.Fill(11, 3, 2, 3, p(200, 60, 60));
    if (dir == kUp) c.Fill(6, 12, 12, 4, steelD);
  }
  // Face.
  if (dir == kDown) {
    // Eyes come after hair and helmet because the helmet's ellipse reaches down over rows 12 and
    // 13, where it would otherwise hide them.
    c.Fill(9, 12, 1, 2, k.eye), c.Fill(14, 12, 1, 2, k.eye);
    c.Set(12, 15, skinD);
  } else if (side) {
    c.Fill(15, 12, 1, 2, k.eye);
    c.Set(18, 13, skin);
  }
  // Has to follow the last body part, since the outline fills only pixels that are still empty
  // around the finished silhouette.
  c.Outline(0, 0, 24, 32, k.ink);
  cv.Blit(c, 0, 0, 24, 32, x, y, true, dir == kLeft);
}

// A sheet of eight characters, each drawn by `draw` for every direction and pattern.
void Sheet(const std::string& path, Palette& p,
           const std::vector<std::function<void(Canvas&, int, int, int, int)>>& draws) {
  // The size is 4 characters of 3 x 24 pixels across and 2 of 4 x 32 down. Character 5 facing down
  // in pattern 1 lands at x = 72 + 24 = 96, y = 128 + 64 = 192.
  Canvas cv(288, 256, p);
  // Fewer than eight drawers leave the remaining blocks transparent; entries past the eighth are
  // ignored.
  for (size_t n = 0; n < draws.size() && n < 8; ++n)
    for (int dir = 0; dir < 4; ++dir)
      for (int pat = 0; pat < 3; ++pat)
        draws[n](cv, static_cast<int>(n % 4) * 72 + pat * 24, static_cast<int>(n / 4) * 128 + dir * 32, dir, pat);
  // Saving comes last because drawers add colours to the palette as they run, and the file takes
  // the palette as it stands now.
  SaveCanvas(cv, path);
}

std::function<void(Canvas&, int, int, int, int)> Human(Person who) {
  // The closure runs after this function has returned, so it must hold its own copy of the person.
  return [who](Canvas& cv, int x, int y, int dir, int pat) { DrawPerson(cv, x, y, dir, pat, who); };
}

// A four-legged animal (dog, cat, sheep) seen from the side, front or back.
std::function<void(Canvas&, int, int, int, int)> Beast(Rgb fur, Rgb dark, int kind) {
  return [=](Canvas& cv, int x, int y, int dir, int pat) {
    Palette& p = cv.Pal();
    Ink k(p);
    // The pale tone halves the fur colour and lifts it by 120; the highest result is 127 + 120 =
    // 247, so it cannot overflow a byte. Fur of 236 gives 238.
    uint8_t f = p(fur), d = p(dark), w = p(fur.R / 2 + 120, fur.G / 2 + 120, fur.B / 2 + 120);
    Canvas c(24, 32, p);
    bool side = dir == kRight || dir == kLeft;
    int step = pat == 0 ? -1 : (pat == 2 ? 1 : 0);
    if (side) {
      // The first and third legs move with the step and the second and fourth against it: columns
      // 3, 9, 13, 18 in pattern 0 and 5, 7, 15, 16 in pattern 2.
      c.Fill(4 + step, 24, 2, 6, d), c.Fill(8 - step, 24, 2, 6, d);
      c.Fill(14 + step, 24, 2, 6, d), c.Fill(17 - step, 24, 2, 6, d);
      c.Ellipse(11, 22, 8, 4, f);
      // Kind 2 gets a larger pale fleece over the body, and its head is then painted in the dark
      // colour on top.
      if (kind == 2) c.Ellipse(11, 21, 9, 5, w);
      c.Ellipse(18, 16, 4, 4, kind == 2 ? d : f);
      c.Fill(20, 17, 3, 2, kind == 2 ? d : f);
      c.Fill(17, 11, 2, 3, d);
      if (kind == 1) c.Fill(19, 11, 2, 3, d);
      c.Set(19, 15, k.eye);
      c.Fill(2, 18 + (pat % 2), 2, 3, kind == 2 ? w : d);
    } else {
      // The comparisons add 0 or 1, so pattern 2 lowers the left leg, pattern 0 the right one, and
      // pattern 1 keeps them level.
      c.Fill(8, 25 + (step > 0), 2, 5, d), c.Fill(14, 25 + (step < 0), 2, 5, d);
      c.Ellipse(12, 22, 6, 5, kind == 2 ? w : f);
      c.Ellipse(12, 15, 5, 5, kind == 2 ? d : f);
      c.Fill(7, 9, 2, 4, d), c.Fill(15, 9, 2, 4, d);
      if (dir == kDown) {
        c.Set(10, 15, k.eye), c.Set(14, 15, k.eye);
        c.Fill(11, 17, 3, 1, d);
      } else {
        // The back view shows a tail where the front view has a face.
        c.Fill(11, 24, 2, 5, d);
      }
    }
    c.Outline(0, 0, 24, 32, k.ink);
    cv.Blit(c, 0, 0, 24, 32, x, y, true, dir == kLeft);
  };
}

std::function<void(Canvas&, int, int, int, int)> Chicken() {
  return [](Canvas& cv, int x, int y, int dir, int pat) {
    Palette& p = cv.Pal();
    Ink k(p);
    uint8_t w = p(244, 240, 232), g = p(200, 196, 188), red = p(220, 48, 48), beak = p(240, 176, 48);
    Canvas c(24, 32, p);
    // Patterns 0 and 2 share this value, so they look identical and the walk alternates between
    // two poses: one leg lifted with the head lowered, or both at rest.
    int bob = pat == 1 ? 0 : 1;
    c.Fill(10, 26, 1, 4, beak), c.Fill(13, 26 - bob, 1, 4, beak);
    c.Ellipse(12, 22, 6, 5, w);
    c.Ellipse(dir == kDown || dir == kUp ? 12 : 15, 16 + bob, 3, 3, w);
    c.Fill(8, 21, 5, 3, g);
    int hx = dir == kDown || dir == kUp ? 12 : 15;
    c.Fill(hx - 1, 12 + bob, 2, 2, red);
    if (dir != kUp) {
      // From the front the beak sits in the middle between eyes at hx - 2 and hx + 2; from the
      // side it moves 3 pixels forward and one eye remains.
      c.Set(hx + (dir == kDown ? 0 : 3), 17 + bob, beak);
      c.Set(hx - (dir == kDown ? 2 : 0), 16 + bob, k.eye);
      if (dir == kDown) c.Set(hx + 2, 16 + bob, k.eye);
    }
    c.Outline(0, 0, 24, 32, k.ink);
    cv.Blit(c, 0, 0, 24, 32, x, y, true, dir == kLeft);
  };
}

// A treasure chest: direction rows show it closed, opening, open and open-and-empty.
std::function<void(Canvas&, int, int, int, int)> Chest(Rgb body, Rgb trim) {
  // The pattern is ignored, so the three columns of a row are equal. The row is a state, which is
  // why the final copy never mirrors, not even for row 3.
  return [=](Canvas& cv, int x, int y, int dir, int) {
    Palette& p = cv.Pal();
    Ink k(p);
    uint8_t b = p(body), bd = p(Shade(body, -40)), t = p(trim), in = p(40, 24, 24), gold = p(248, 216, 72);
    Canvas c(24, 32, p);
    c.Fill(3, 18, 18, 12, b);
    c.Fill(3, 18, 18, 1, bd);
    c.Fill(3, 23, 18, 1, bd);
    c.Fill(3, 18, 2, 12, t), c.Fill(19, 18, 2, 12, t);
    int open = dir;  // 0 closed .. 3 open
    if (open == 0) {
      c.Fill(3, 12, 18, 7, b);
      c.Fill(4, 11, 16, 1, b);
      c.Fill(3, 12, 2, 7, t), c.Fill(19, 12, 2, 7, t);
      c.Fill(11, 16, 2, 4, t);
      // The closed lid reaches down to row 18 and has just covered the dark seam there, so the
      // seam is painted again.
      c.Fill(3, 18, 18, 1, bd);
    } else {
      // The raised lid stands on row 18 and grows upwards: rows 14 to 17 when opening, 10 to 17 in
      // the last two states. Those two differ only in the gold.
      int lid = open == 1 ? 4 : 8;
      c.Fill(4, 18, 16, 3, in);
      c.Fill(3, 18 - lid, 18, lid, bd);
      c.Fill(3, 18 - lid, 2, lid, t), c.Fill(19, 18 - lid, 2, lid, t);
      if (open == 2) c.Fill(9, 17, 6, 2, gold), c.Set(11, 16, p(255, 255, 255));
    }
    c.Outline(0, 0, 24, 32, k.ink);
    cv.Blit(c, 0, 0, 24, 32, x, y, true);
  };
}

// A door in a wall: direction rows show it closed, ajar, half open and open.
std::function<void(Canvas&, int, int, int, int)> Door(Rgb wood) {
  return [=](Canvas& cv, int x, int y, int dir, int) {
    Palette& p = cv.Pal();
    Ink k(p);
    uint8_t w = p(wood), wd = p(Shade(wood, -40)), dark = p(16, 12, 20), gold = p(232, 192, 64);
    Canvas c(24, 32, p);
    c.Fill(4, 16, 16, 16, dark);
    // The leaf shrinks towards the left side with the row: 16, 11, 6, then 1 column, uncovering
    // the dark opening painted before it.
    int width = 16 - dir * 5;
    if (width > 0) {
      c.Fill(4, 16, width, 16, w);
      // Plank joints start at column 7 and repeat every 4 columns as far as the leaf reaches, so a
      // leaf of 11 columns has joints at 7 and 11.
      for (int i = 4 + 3; i < 4 + width; i += 4) c.Fill(i, 16, 1, 16, wd);
      if (dir == 0) c.Fill(16, 24, 2, 2, gold);
    }
    // The frame serves as the border here in place of an ink outline. It also covers the single
    // column left of a fully open leaf, so that state shows only the dark opening.
    c.Frame(4, 16, 16, 16, wd);
    (void)k;
    cv.Blit(c, 0, 0, 24, 32, x, y, true);
  };
}

// A glowing crystal on a pedestal that marks a save point; the patterns pulse.
std::function<void(Canvas&, int, int, int, int)> SaveCrystal() {
  // The direction is ignored, so all four rows are equal and only the pattern animates.
  return [](Canvas& cv, int x, int y, int, int pat) {
    Palette& p = cv.Pal();
    Ink k(p);
    uint8_t cr = p(96, 200, 240), crL = p(216, 248, 255), crD = p(48, 120, 200), stone = p(150, 150, 170),
            glow = p(180, 236, 255);
    Canvas c(24, 32, p);
    c.Fill(6, 26, 12, 5, stone);
    c.Fill(6, 26, 12, 1, crL);
    int lift = pat == 1 ? 1 : 0;
    for (int j = 0; j < 16; ++j) {
      // The half width grows from 0 to 6 over the first seven rows, then tapers to 1: row 10 gives
      // 6 - 24 / 10 = 4 in integer division. At the tip the body has no width, and the highlight
      // and shadow pixels alone form it.
      int half = j < 6 ? j : 6 - (j - 6) * 6 / 10;
      c.Fill(12 - half, 6 + j - lift, half * 2, 1, cr);
      c.Fill(12 - half, 6 + j - lift, std::max(1, half / 2), 1, crL);
      c.Fill(12 + half - 1, 6 + j - lift, 1, 1, crD);
    }
    c.Outline(0, 0, 24, 32, k.ink);
    // The sparks are set after the outline so that they get no dark border; pattern 1 has none.
    if (pat == 0) c.Set(18, 6, glow), c.Set(5, 12, glow);
    if (pat == 2) c.Set(4, 7, glow), c.Set(19, 14, glow);
    cv.Blit(c, 0, 0, 24, 32, x, y, true);
  };
}

std::function<void(Canvas&, int, int, int, int)> Campfire() {
  return [](Canvas& cv, int x, int y, int, int pat) {
    Palette& p = cv.Pal();
    Ink k(p);
    uint8_t log = p(110, 70, 40), fire = p(248, 140, 40), fireL = p(255, 232, 120), red = p(220, 60, 40);
    Canvas c(24, 32, p);
    c.Line(5, 29, 18, 25, log), c.Line(5, 28, 18, 24, log), c.Line(6, 25, 19, 29, log), c.Line(6, 24, 19, 28, log);
    // The flame grows only upwards: height 7 spans rows 18 to 26 and height 9 spans rows 16 to 26,
    // so its foot stays on the logs.
    int h = 7 + (pat == 1 ? 2 : 0);
    c.Ellipse(12, 25 - h / 2, 4, h / 2 + 1, red);
    // The inner flame leans one pixel left, stays centred, or leans right with patterns 0, 1 and
    // 2.
    c.Ellipse(12 + (pat - 1), 25 - h / 2, 3, h / 2, fire);
    c.Ellipse(12, 25 - h / 3, 1, h / 3, fireL);
    c.Outline(0, 0, 24, 32, k.ink);
    cv.Blit(c, 0, 0, 24, 32, x, y, true);
  };
}

std::function<void(Canvas&, int, int, int, int)> Lever() {
  return [](Canvas& cv, int x, int y, int dir, int) {
    Palette& p = cv.Pal();
    Ink k(p);
    Canvas c(24, 32, p);
    c.Fill(6, 24, 12, 6, p(120, 120, 136));
    c.Fill(6, 24, 12, 1, p(180, 180, 196));
    // Row 0 shows the lever thrown left and the other three rows show it thrown right. The knob is
    // painted over the end of the stick.
    int tip = dir == 0 ? 6 : 18;
    c.Line(12, 25, tip, 14, p(110, 80, 50));
    c.Disc(tip, 14, 2, p(220, 50, 50));
    c.Outline(0, 0, 24, 32, k.ink);
    cv.Blit(c, 0, 0, 24, 32, x, y, true);
  };
}

// Vehicles: a rowing boat, a sailing ship and an airship, drawn per direction.
std::function<void(Canvas&, int, int, int, int)> Vehicle(int kind) {
  return [kind](Canvas& cv, int x, int y, int dir, int pat) {
    Palette& p = cv.Pal();
    Ink k(p);
    uint8_t hull = p(140, 90, 50), hullD = p(96, 60, 32), hullL = p(184, 132, 80), sail = p(244, 240, 228),
            sailD = p(200, 196, 184), red = p(200, 56, 56), metal = p(150, 156, 176), balloon = p(220, 180, 72),
            balloonD = p(176, 132, 48), foam = p(220, 236, 250);
    Canvas c(24, 32, p);
    bool side = dir == kRight || dir == kLeft;
    int bob = pat == 1 ? 1 : 0;
    if (kind == 2) {  // airship: balloon above, gondola below, propeller turning
      c.Ellipse(12, 10 + bob, side ? 11 : 8, 7, balloon);
      c.Fill(side ? 2 : 5, 9 + bob, side ? 20 : 14, 1, balloonD);
      c.Fill(side ? 2 : 5, 12 + bob, side ? 20 : 14, 1, balloonD);
      c.Line(7, 16 + bob, 8, 21 + bob, hullD), c.Line(17, 16 + bob, 16, 21 + bob, hullD);
      c.Fill(side ? 5 : 7, 21 + bob, side ? 14 : 10, 5, hull);
      c.Fill(side ? 5 : 7, 21 + bob, side ? 14 : 10, 1, hullL);
      // The side blade shortens from 4 to 3 to 2 pixels with its lower end fixed to the gondola,
      // which reads as turning; otherwise a short blade moves across columns 8, 11 and 14.
      if (side) c.Fill(1, 20 + bob + pat, 2, 4 - pat, metal);
      else c.Fill(8 + pat * 3, 27 + bob, 3, 1, metal);
    } else {
      // Half the hull length. With 11 the bow piece would cover columns 23 and 24, and the cell
      // border clips the second.
      int len = kind == 0 ? 8 : 11;
      if (side) {
        c.Fill(12 - len, 24 + bob, len * 2, 5, hull);
        c.Fill(12 - len + 1, 29 + bob, len * 2 - 2, 1, hullD);
        c.Fill(12 + len, 23 + bob, 2, 3, hull);
        c.Fill(12 - len, 24 + bob, len * 2, 1, hullL);
      } else {
        c.Ellipse(12, 24 + bob, kind == 0 ? 5 : 7, 7, hull);
        c.Ellipse(12, 24 + bob, kind == 0 ? 3 : 5, 5, hullD);
        if (kind == 0) c.Fill(9, 22 + bob, 6, 1, hullL);
      }
      if (kind == 1) {
        // The mast goes first so that the sail hangs in front of it and only its ends show.
        c.Fill(11, 4 + bob, 2, 22, hullD);
        if (side) {
          c.Fill(6, 6 + bob, 11, 13, sail), c.Fill(6, 18 + bob, 11, 1, sailD);
          c.Fill(11, 3 + bob, 5, 2, red);
        } else {
          c.Fill(4, 7 + bob, 16, 11, sail), c.Fill(4, 17 + bob, 16, 1, sailD);
          c.Fill(11, 3 + bob, 5, 2, red);
        }
      } else if (side) {
        c.Line(8, 22 + bob, 4 + pat * 2, 30, hullD);  // an oar
      } else {
        c.Line(6, 24 + bob, 2, 22 + pat * 2, hullD), c.Line(18, 24 + bob, 22, 22 + pat * 2, hullD);
      }
      // The foam does not follow bob, so the hull rises and sinks against a fixed waterline on row
      // 30. The airship branch has none.
      c.Fill(2, 30, 20, 1, foam);
    }
    c.Outline(0, 0, 24, 32, k.ink);
    cv.Blit(c, 0, 0, 24, 32, x, y, true, dir == kLeft);
  };
}

// A monster on the map: a slime, a bat, a skeleton and a stone golem.
std::function<void(Canvas&, int, int, int, int)> MapMonster(int kind) {
  return [kind](Canvas& cv, int x, int y, int dir, int pat) {
    Palette& p = cv.Pal();
    Ink k(p);
    Canvas c(24, 32, p);
    int step = pat == 0 ? -1 : (pat == 2 ? 1 : 0);
    bool side = dir == kRight || dir == kLeft;
    if (kind == 0) {
      uint8_t g = p(88, 196, 96), gl = p(180, 240, 176), gd = p(48, 140, 64);
      // Patterns 0 and 2 make the body wider and flatter. The centre drops as the height shrinks
      // (24 + 6 and 25 + 5), so the underside stays on row 30.
      int squash = pat == 1 ? 0 : 1;
      c.Ellipse(12, 24 + squash, 8 + squash, 6 - squash, g);
      c.Fill(5 - squash, 25 + squash, 14 + 2 * squash, 4, g);
      c.Ellipse(9, 21 + squash, 2, 1, gl);
      c.Fill(4, 29, 16, 1, gd);
      if (dir != kUp) c.Set(side ? 15 : 10, 24, k.eye), c.Set(side ? 17 : 14, 24, k.eye);
    } else if (kind == 1) {
      uint8_t b = p(100, 72, 136), bd = p(64, 44, 96), red = p(240, 60, 60);
      int flap = pat == 1 ? 0 : (pat == 0 ? -3 : 3);
      c.Ellipse(12, 14, 4, 4, b);
      c.Fill(9, 9, 2, 3, b), c.Fill(13, 9, 2, 3, b);
      for (int i = 0; i < 8; ++i) {
        // The swing fades from wing tip to shoulder: with flap -3 the tip column moves up 3
        // pixels, while for i = 7 the term -3 * 1 / 8 truncates to 0. The i / 3 part slopes the
        // wing down towards the body.
        c.Fill(3 + i, 12 + flap * (8 - i) / 8 + i / 3, 1, 4, bd);
        c.Fill(20 - i, 12 + flap * (8 - i) / 8 + i / 3, 1, 4, bd);
      }
      if (dir != kUp) c.Set(11, 14, red), c.Set(13, 14, red);
    } else if (kind == 2) {
      // The skeleton reuses the human figure with bone colours and the bald style; the front view
      // then gets dark sockets and a mouth on top.
      Person bones;
      bones.Skin = {230, 226, 210};
      bones.Hair = {230, 226, 210};
      bones.HairStyle = 3;
      bones.Top = {200, 196, 180};
      bones.Bottom = {170, 166, 150};
      DrawPerson(c, 0, 0, dir == kLeft ? kRight : dir, pat, bones);
      if (dir == kDown) c.Fill(9, 12, 2, 2, k.ink), c.Fill(13, 12, 2, 2, k.ink), c.Fill(10, 15, 4, 1, k.ink);
    } else {
      uint8_t s = p(136, 128, 120), sd = p(96, 88, 84), sl = p(176, 168, 156), eye = p(255, 200, 64);
      c.Fill(7 + step, 24, 4, 7, sd), c.Fill(13 - step, 24, 4, 7, sd);
      c.Fill(4, 11, 16, 14, s);
      c.Fill(4, 11, 16, 2, sl);
      // The arms rise and fall in opposite directions, and in pattern 0 the left arm rises as the
      // left leg moves outwards.
      c.Fill(1, 13 + step, 4, 10, sd), c.Fill(19, 13 - step, 4, 10, sd);
      c.Fill(8, 4, 8, 8, s);
      c.Fill(8, 4, 8, 1, sl);
      if (dir != kUp) c.Fill(side ? 13 : 9, 7, 2, 2, eye), c.Fill(side ? 15 : 13, 7, side ? 1 : 2, 2, eye);
    }
    // The skeleton already carries an outline from DrawPerson. Ink pixels do not count as painted
    // here, so it does not get a second border.
    c.Outline(0, 0, 24, 32, k.ink);
    cv.Blit(c, 0, 0, 24, 32, x, y, true, dir == kLeft && kind != 2);
  };
}

}  // namespace

void WriteCharSets(const std::string& root) {
  const std::string dir = root + "/CharSet/";
  {
    // Each sheet has its own palette, so the colour limit applies per file, and the block keeps
    // the palette alive until Sheet has saved it.
    Palette p;
    Person hero;  // Rin: red-haired swordswoman
    hero.Hair = {200, 72, 48}, hero.Top = {56, 104, 196}, hero.Bottom = {64, 56, 80}, hero.HairStyle = 1;
    Person tao;  // Tao: spiky-haired monk
    tao.Hair = {40, 36, 44}, tao.Top = {224, 148, 56}, tao.Bottom = {120, 72, 40}, tao.HairStyle = 2;
    Person mei;  // Mei: healer in white
    mei.Hair = {236, 208, 120}, mei.Top = {244, 244, 236}, mei.Bottom = {96, 168, 208}, mei.Skirt = true, mei.HairStyle = 4;
    Person bo;  // Bo: old mage with a hat and beard
    bo.Hair = {200, 200, 210}, bo.Top = {104, 64, 152}, bo.Bottom = {72, 44, 112}, bo.HasHat = true, bo.Hat = {88, 52, 136},
    bo.Beard = true, bo.Extra = {232, 232, 236};
    Person knight;
    knight.Top = {150, 156, 176}, knight.Bottom = {96, 100, 120}, knight.Helmet = true, knight.Cape = true,
    knight.Extra = {176, 40, 48};
    Person ranger;
    ranger.Hair = {120, 80, 40}, ranger.Top = {72, 128, 64}, ranger.Bottom = {96, 80, 56}, ranger.HasHat = true,
    ranger.Hat = {64, 104, 56};
    Person princess;
    princess.Hair = {240, 200, 96}, princess.Top = {232, 120, 168}, princess.Bottom = {232, 120, 168}, princess.Skirt = true,
    princess.HairStyle = 1;
    Person rogue;
    rogue.Hair = {72, 72, 80}, rogue.Top = {64, 64, 72}, rogue.Bottom = {48, 48, 56}, rogue.Cape = true,
    rogue.Extra = {96, 40, 40};
    Sheet(dir + "Heroes.png", p, {Human(hero), Human(tao), Human(mei), Human(bo), Human(knight), Human(ranger),
                                  Human(princess), Human(rogue)});
  }
  {
    Palette p;
    Person elder;
    elder.Hair = {220, 220, 224}, elder.HairStyle = 3, elder.Beard = true, elder.Extra = {236, 236, 240},
    elder.Top = {140, 110, 80}, elder.Bottom = {110, 86, 60};
    Person woman;
    woman.Hair = {140, 72, 40}, woman.HairStyle = 4, woman.Top = {200, 96, 96}, woman.Bottom = {120, 88, 136}, woman.Skirt = true;
    Person girl;
    girl.Hair = {240, 176, 80}, girl.HairStyle = 1, girl.Top = {248, 200, 80}, girl.Bottom = {224, 96, 120}, girl.Skirt = true;
    Person boy;
    boy.Hair = {96, 56, 32}, boy.HairStyle = 2, boy.Top = {96, 184, 96}, boy.Bottom = {80, 96, 160};
    Person farmer;
    farmer.Hair = {120, 84, 48}, farmer.HasHat = true, farmer.Hat = {220, 196, 112}, farmer.Top = {184, 80, 64},
    farmer.Bottom = {72, 96, 160};
    Person shopkeeper;
    shopkeeper.Hair = {64, 48, 40}, shopkeeper.Top = {96, 140, 96}, shopkeeper.Bottom = {84, 68, 52}, shopkeeper.Apron = true,
    shopkeeper.Extra = {240, 236, 220};
    Person innkeeper;
    innkeeper.Hair = {176, 96, 56}, innkeeper.HairStyle = 4, innkeeper.Top = {136, 104, 176}, innkeeper.Bottom = {96, 72, 120},
    innkeeper.Skirt = true, innkeeper.Apron = true, innkeeper.Extra = {248, 244, 232};
    Person priest;
    priest.Hair = {90, 80, 70}, priest.Top = {236, 232, 220}, priest.Bottom = {236, 232, 220}, priest.Cape = true,
    priest.Extra = {216, 176, 64};
    Sheet(dir + "Villagers.png", p, {Human(elder), Human(woman), Human(girl), Human(boy), Human(farmer), Human(shopkeeper),
                                     Human(innkeeper), Human(priest)});
  }
  {
    Palette p;
    Person guard;
    guard.Top = {64, 88, 168}, guard.Bottom = {64, 64, 88}, guard.Helmet = true, guard.Spear = true;
    Person captain;
    captain.Top = {150, 156, 176}, captain.Bottom = {96, 100, 120}, captain.Helmet = true, captain.Cape = true,
    captain.Extra = {40, 80, 176};
    Person king;
    // Beard and cape both take Extra, so the king's cape is as white as his beard.
    king.Hair = {200, 200, 200}, king.Beard = true, king.Extra = {236, 236, 236}, king.HasHat = true, king.Hat = {232, 192, 64},
    king.Top = {168, 40, 56}, king.Bottom = {120, 28, 40}, king.Cape = true;
    Person bandit;
    bandit.Hair = {60, 40, 32}, bandit.Top = {120, 96, 72}, bandit.Bottom = {72, 60, 48}, bandit.HasHat = true,
    bandit.Hat = {160, 40, 40};
    // Four figures fill only the top half; the lower 128 rows stay transparent.
    Sheet(dir + "Soldiers.png", p, {Human(guard), Human(captain), Human(king), Human(bandit)});
  }
  {
    Palette p;
    Sheet(dir + "Animals.png", p, {Beast({200, 150, 90}, {140, 96, 56}, 0), Beast({80, 80, 88}, {48, 48, 56}, 1),
                                   Beast({236, 236, 228}, {80, 72, 72}, 2), Chicken()});
  }
  {
    Palette p;
    Sheet(dir + "Objects.png", p, {Chest({176, 112, 56}, {220, 180, 72}), Chest({72, 104, 184}, {232, 232, 240}), Door({172, 116, 66}),
                                   SaveCrystal(), Campfire(), Lever(), Door({120, 120, 136})});
  }
  {
    Palette p;
    Sheet(dir + "Vehicles.png", p, {Vehicle(0), Vehicle(1), Vehicle(2)});
  }
  {
    Palette p;
    Sheet(dir + "Monsters.png", p, {MapMonster(0), MapMonster(1), MapMonster(2), MapMonster(3)});
  }
}

}  // namespace qav::demo
