// Face sets: 4 x 4 grids of 48 x 48 portraits of the heroes and villagers.
#include <string>
#include <vector>

#include "demo/rtp/Assets.h"

namespace qav::demo {
namespace {

// Draws portraits from small parameter records and lays them out on two picture sheets. WriteFaces
// fills the records, where unset fields keep the defaults given here, and DrawFace turns each into
// a 48 x 48 picture, painting from back to front on a canvas of its own before copying it into the
// sheet. Hair is the colour and Hair_ the style. Each sheet has its own palette, from which
// DrawFace takes its colour indices.
struct Face {
  Rgb Skin{240, 200, 164}, Hair{96, 60, 36}, Clothes{64, 112, 200}, Eyes{64, 96, 160}, Back{200, 210, 230};
  int Hair_ = 0;  // 0 short, 1 long, 2 spiky, 3 bald, 4 bun
  bool Beard = false, Hat = false, Helmet = false, Smile = true;
  Rgb HatColour{88, 52, 136};
};

Rgb Shade(Rgb c, int d) {
  // Clamps in int before the cast: 240 + 48 gives 255, where a plain cast of 288 would wrap to 32.
  auto f = [d](int v) { return static_cast<uint8_t>(std::max(0, std::min(255, v + d))); };
  return {f(c.R), f(c.G), f(c.B)};
}

void DrawFace(Canvas& cv, int x, int y, const Face& f) {
  Palette& p = cv.Pal();
  uint8_t ink = p(36, 28, 36), skin = p(f.Skin), skinD = p(Shade(f.Skin, -32)), hair = p(f.Hair),
          hairL = p(Shade(f.Hair, 48)), clothes = p(f.Clothes), clothesD = p(Shade(f.Clothes, -40)),
          eye = p(f.Eyes), white = p(252, 252, 252), back = p(f.Back), backD = p(Shade(f.Back, -24)),
          mouth = p(176, 72, 72), blush = p(240, 160, 150);
  // Shares the sheet's palette, so the indices above stay valid after the Blit.
  Canvas c(48, 48, p);
  for (int j = 0; j < 48; ++j) c.Fill(0, j, 48, 1, j < 24 ? back : backD);
  // Shoulders and neck.
  c.Ellipse(24, 50, 20, 10, clothes);
  c.Fill(10, 44, 28, 4, clothesD);
  c.Fill(20, 34, 8, 8, skinD);
  // Long hair goes down before the head, which then covers its middle and leaves the sides
  // showing.
  if (f.Hair_ == 1) c.Fill(9, 14, 30, 26, hair);
  // Head.
  c.Ellipse(24, 24, 13, 14, skin);
  c.Fill(12, 30, 24, 1, skin);
  // Hair.
  if (f.Hair_ != 3) {
    c.Ellipse(24, 15, 14, 8, hair);
    c.Fill(10, 15, 4, 10, hair), c.Fill(34, 15, 4, 10, hair);
    for (int i = 0; i < 5; ++i) c.Fill(13 + i * 5, 18, 3, 3 + (i % 2) * 2, hair);
    c.Fill(16, 9, 8, 2, hairL);
    if (f.Hair_ == 2)
      for (int i = 0; i < 5; ++i) c.Fill(12 + i * 6, 3 + (i % 2) * 2, 4, 6, hair);
    if (f.Hair_ == 4) c.Disc(24, 4, 5, hair);
  } else {
    c.Fill(18, 11, 8, 2, p(Shade(f.Skin, 24)));
  }
  // Hat and helmet come after the hair so that they cover it; with both set, the helmet is painted
  // over the hat.
  if (f.Hat) {
    c.Fill(6, 13, 36, 4, p(f.HatColour));
    c.Ellipse(24, 8, 11, 7, p(f.HatColour));
    c.Fill(14, 12, 20, 1, p(Shade(f.HatColour, -40)));
  }
  if (f.Helmet) {
    uint8_t steel = p(184, 188, 204), steelD = p(120, 124, 144);
    c.Ellipse(24, 15, 15, 10, steel);
    c.Fill(9, 16, 30, 5, steel);
    c.Fill(9, 20, 30, 1, steelD);
    c.Fill(22, 2, 4, 6, p(200, 60, 60));
  }
  // Eyes, brows, nose and mouth.
  for (int side : {-1, 1}) {
    // Mirrors about x 24: the eyes are centred at 18 and 30. Brows use the hair colour, so a bald
    // face has them as well.
    int ex = 24 + side * 6;
    c.Fill(ex - 2, 24, 5, 5, white);
    c.Fill(ex - 1, 25, 3, 4, eye);
    c.Set(ex, 25, white);
    c.Fill(ex - 2, 22, 5, 1, hair);
  }
  c.Set(24, 31, skinD), c.Set(23, 32, skinD);
  if (f.Smile) c.Fill(21, 35, 6, 1, mouth), c.Set(20, 34, mouth), c.Set(27, 34, mouth);
  else c.Fill(22, 35, 4, 1, mouth);
  c.Set(15, 31, blush), c.Set(16, 31, blush), c.Set(32, 31, blush), c.Set(33, 31, blush);
  // The beard covers the mouth, so the mouth is drawn again; the raised corners are not, and a
  // bearded face looks the same with or without Smile.
  if (f.Beard) c.Ellipse(24, 38, 10, 7, p(236, 236, 240)), c.Fill(21, 35, 6, 1, mouth);
  c.Outline(0, 0, 48, 48, ink);
  c.Frame(0, 0, 48, 48, ink);
  cv.Blit(c, 0, 0, 48, 48, x, y);
}

}  // namespace

void WriteFaces(const std::string& root) {
  std::vector<Face> heroes(8), folk(8);
  heroes[0].Hair = {200, 72, 48}, heroes[0].Hair_ = 1, heroes[0].Clothes = {56, 104, 196}, heroes[0].Eyes = {64, 140, 96};
  heroes[1].Hair = {40, 36, 44}, heroes[1].Hair_ = 2, heroes[1].Clothes = {224, 148, 56}, heroes[1].Back = {240, 220, 180};
  heroes[2].Hair = {236, 208, 120}, heroes[2].Hair_ = 4, heroes[2].Clothes = {244, 244, 236}, heroes[2].Eyes = {80, 120, 200},
  heroes[2].Back = {220, 236, 248};
  heroes[3].Hair = {200, 200, 210}, heroes[3].Hat = true, heroes[3].Beard = true, heroes[3].Clothes = {104, 64, 152},
  heroes[3].Back = {216, 200, 236}, heroes[3].Smile = false;
  heroes[4].Helmet = true, heroes[4].Clothes = {150, 156, 176}, heroes[4].Smile = false;
  heroes[5].Hat = true, heroes[5].HatColour = {64, 104, 56}, heroes[5].Clothes = {72, 128, 64};
  heroes[6].Hair = {240, 200, 96}, heroes[6].Hair_ = 1, heroes[6].Clothes = {232, 120, 168}, heroes[6].Back = {248, 220, 232};
  heroes[7].Hair = {72, 72, 80}, heroes[7].Clothes = {64, 64, 72}, heroes[7].Smile = false, heroes[7].Back = {180, 180, 196};
  // Second row of each hero: the same face looking worried.
  folk[0].Hair_ = 3, folk[0].Beard = true, folk[0].Clothes = {140, 110, 80}, folk[0].Skin = {232, 188, 150};
  folk[1].Hair = {140, 72, 40}, folk[1].Hair_ = 4, folk[1].Clothes = {200, 96, 96};
  folk[2].Hair = {240, 176, 80}, folk[2].Hair_ = 1, folk[2].Clothes = {248, 200, 80};
  folk[3].Hair = {96, 56, 32}, folk[3].Hair_ = 2, folk[3].Clothes = {96, 184, 96};
  folk[4].Hat = true, folk[4].HatColour = {220, 196, 112}, folk[4].Clothes = {184, 80, 64};
  folk[5].Hair = {64, 48, 40}, folk[5].Clothes = {96, 140, 96};
  folk[6].Hair = {176, 96, 56}, folk[6].Hair_ = 4, folk[6].Clothes = {136, 104, 176};
  folk[7].Hair = {90, 80, 70}, folk[7].Clothes = {236, 232, 220}, folk[7].Back = {240, 232, 200};
  {
    Palette p;
    Canvas c(192, 192, p);
    for (int i = 0; i < 8; ++i) {
      // Each hero takes two cells, one above the other: hero 5 is at (48, 96), its worried copy at
      // (48, 144).
      DrawFace(c, (i % 4) * 48, (i / 4) * 96, heroes[static_cast<size_t>(i)]);
      Face worried = heroes[static_cast<size_t>(i)];
      // The change is made on a copy. Heroes 3, 4 and 7 have Smile off already, so for them just
      // the darker background differs.
      worried.Smile = false;
      worried.Back = Shade(worried.Back, -60);
      DrawFace(c, (i % 4) * 48, (i / 4) * 96 + 48, worried);
    }
    SaveCanvas(c, root + "/FaceSet/Heroes.png");
  }
  {
    Palette p;
    Canvas c(192, 192, p);
    // One cell per villager, four to a row: number 5 is at (48, 48), and the lower half of the
    // sheet is left unpainted.
    for (int i = 0; i < 8; ++i) DrawFace(c, (i % 4) * 48, (i / 4) * 48, folk[static_cast<size_t>(i)]);
    SaveCanvas(c, root + "/FaceSet/Villagers.xyz");
  }
}

}  // namespace qav::demo
