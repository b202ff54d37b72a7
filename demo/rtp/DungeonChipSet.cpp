// The "Dungeon" chipset: cave floors and walls, underground water, lava, stairs, pillars and torches.
#include <cstdlib>

#include "demo/rtp/Assets.h"
#include "demo/rtp/ChipSetPainter.h"
#include "demo/rtp/Tiles.h"

namespace qav::demo {
namespace {

// Paints a whole cave chipset on one canvas. The constructor takes the colours from the canvas's
// palette and keeps their indices, which Build needs for its textures. Build sends water, animated
// tiles and terrain through ChipSetPainter, while Lower and Upper find the corner of a single tile
// and hand it to a drawing callback. The painter and the direct drawing calls write to the same
// canvas, so within a tile later calls cover earlier ones.
class Dungeon {
public:
  explicit Dungeon(Canvas& canvas) : cv(canvas), paint(canvas) {
    Palette& p = canvas.Pal();
    ink = p(20, 16, 24);
    black = p(8, 6, 12);
    floor = p(112, 100, 92);
    floorDark = p(84, 74, 70);
    floorLight = p(140, 128, 116);
    dark = p(64, 60, 72);
    darkLight = p(84, 80, 96);
    wall = p(96, 84, 104);
    wallDark = p(64, 54, 72);
    wallLight = p(128, 116, 136);
    moss = p(84, 120, 72);
    mossDark = p(60, 92, 56);
    brick = p(120, 104, 96);
    brickDark = p(80, 68, 64);
    water = p(40, 84, 140);
    waterDark = p(28, 60, 110);
    waterLight = p(96, 148, 200);
    foam = p(180, 210, 236);
    lava = p(224, 88, 32);
    lavaDark = p(168, 48, 24);
    lavaLight = p(252, 200, 72);
    sand = p(168, 148, 108);
    sandDark = p(136, 118, 84);
    bone = p(228, 220, 196);
    boneDark = p(176, 164, 140);
    fire = p(252, 160, 40);
    fireLight = p(255, 236, 140);
    crystal = p(120, 200, 232);
    crystalDark = p(64, 128, 184);
    crystalLight = p(216, 244, 255);
    wood = p(136, 92, 56);
    woodDark = p(96, 62, 38);
    red = p(156, 40, 48);
    gold = p(220, 180, 64);
    web = p(208, 208, 216);
    grass = p(80, 128, 64);
    grassDark = p(60, 100, 52);
  }

  // Splits the tile into 4 x 4 cells; a hash of cell and seed picks roughly one in three to get a
  // light pixel at (1, 1) and a dark one at (2, 2). The lambda holds copies of the arguments and
  // does not need this object.
  Texture Speckled(uint8_t base, uint8_t d, uint8_t l, uint32_t seed) const {
    return [=](int x, int y) -> uint8_t {
      x &= 15, y &= 15;
      uint32_t h = Hash(static_cast<uint32_t>(x / 4), static_cast<uint32_t>(y / 4), seed);
      int ox = x % 4, oy = y % 4;
      if (h % 3 == 0 && ox == 1 && oy == 1) return l;
      if (h % 3 == 0 && ox == 2 && oy == 2) return d;
      return base;
    };
  }
  Texture Bricks(uint8_t base, uint8_t d, uint8_t l) const {
    return [=](int x, int y) -> uint8_t {
      x &= 15, y &= 15;
      // Odd rows are shifted by half a brick: the upright joint is at x 7 and 15 in row 0, and at
      // x 3 and 11 in row 1. Four rows and two bricks fill the 16 pixels exactly, so the pattern
      // joins across tiles.
      int row = y / 4, sx = (x + (row % 2) * 4) % 8;
      if (y % 4 == 3 || sx == 7) return d;
      if (y % 4 == 0) return l;
      return base;
    };
  }
  Texture Tiles8(uint8_t base, uint8_t d, uint8_t l) const {
    return [=](int x, int y) -> uint8_t {
      int sx = x & 7, sy = y & 7;
      // Dark is tested first, so corner (7, 0) is dark and the joint runs unbroken.
      if (sx == 7 || sy == 7) return d;
      if (sx == 0 || sy == 0) return l;
      return base;
    };
  }
  Texture Solid(uint8_t c) const {
    return [c](int, int) { return c; };
  }
  Texture WallFace() const {
    // Captures this and reads the wall colours at each call, so the texture must not outlive the
    // Dungeon object.
    return [this](int x, int y) -> uint8_t {
      x &= 15, y &= 15;
      // The lower course is shifted by 5: dark joints are at x 0 and 8 above, and at x 3 and 11
      // below.
      int sx = (x + (y / 8) * 5) % 8;
      if (sx == 0 || y % 8 == 7) return wallDark;
      if (sx == 1 || y % 8 == 0) return wallLight;
      return wall;
    };
  }

  void Build() {
    // Also the outer texture of most terrains, so their borders run into the plain floor tile
    // without a seam.
    Texture cave = Speckled(floor, floorDark, floorLight, 11);
    // Kinds 0 and 1 share their open body, so both are lava; kind 1 has a darker crust.
    WaterLook lavaLook{cave, lavaDark, lava, lavaLight, lavaLight, fire};
    paint.Water(0, lavaLook);
    // The fields after the shore are Dark, Body, Light, Foam and Rim, so here two of three edge
    // pixels are fire and the third is lavaDark.
    WaterLook crust{Speckled(dark, black, darkLight, 5), lavaDark, lava, lavaLight, fire, lavaDark};
    paint.Water(1, crust);
    // DeepWater reads only Dark, Body and Light and uses Dark for the open surface, so this gives
    // black water with blue dashes and waterDark corners.
    WaterLook abyss{cave, black, waterDark, water, waterLight, water};
    paint.DeepWater(abyss);

    paint.Animated(dungeon::kTorchWall, [this](Canvas& k, int x, int y, int f) {
      paint.Tile(x, y, WallFace());
      k.Fill(x + 7, y + 8, 2, 6, woodDark);
      int h = 4 + (f % 2);
      k.Ellipse(x + 8, y + 8 - h / 2, 3, h / 2 + 1, fire);
      // The bright core sways with the frame: x + 7, x + 8, x + 9, x + 8.
      k.Ellipse(x + 8 + (f == 2 ? 1 : (f == 0 ? -1 : 0)), y + 8 - h / 2, 1, h / 2, fireLight);
    });
    paint.Animated(dungeon::kCrystal, [this](Canvas& k, int x, int y, int f) {
      // A glowing crystal cluster; a glint runs up its face from frame to frame.
      paint.Tile(x, y, Speckled(floor, floorDark, floorLight, 11));
      for (int j = 1; j < 15; ++j) {
        // Half the width grows from 2 at row 1 to 5 at row 4, stays 5 to row 7, then loses 1 every
        // three rows, down to 2 at row 14.
        int half = j < 5 ? j + 1 : 5 - (j - 5) / 3;
        k.Fill(x + 8 - half, y + j, half * 2, 1, crystal);
        k.Fill(x + 8 - half, y + j, half / 2 + 1, 1, crystalLight);
        k.Set(x + 8 + half - 1, y + j, crystalDark);
      }
      k.Outline(x, y, 16, 16, ink);
      k.Set(x + 6, y + 12 - f * 3, foam);
      k.Set(x + 7, y + 11 - f * 3, foam);
    });
    paint.Animated(dungeon::kLavaFall, [this](Canvas& k, int x, int y, int f) {
      for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 16; ++i) {
          // The pattern falls 4 pixels per frame: what is at row 0 in frame 0 is at row 4 in frame
          // 1. Four frames make 16, the tile height, so the loop closes without a jump.
          int s = (j + 16 - f * 4) & 15;
          k.Set(x + i, y + j, (i % 5 == 2 && s % 8 < 4) ? lavaLight : ((i + s) % 6 == 0 ? lavaDark : lava));
        }
    });

    using namespace dungeon;
    // Same texture inside and out and rim 0, so this autotile shows no border.
    paint.Terrain(kCaveFloor, cave, cave, 0);
    paint.Terrain(kDarkFloor, Speckled(dark, black, darkLight, 5), cave, black);
    paint.Terrain(kRubble, Speckled(floorDark, dark, floorLight, 9), cave, dark);
    paint.Terrain(kMoss, Speckled(moss, mossDark, grass, 3), cave, mossDark);
    paint.Terrain(kBrickFloor, Bricks(brick, brickDark, floorLight), cave, brickDark);
    paint.Terrain(kDirtFloor, Speckled(sandDark, floorDark, sand, 2), cave, floorDark);
    paint.Terrain(kCarpet, Speckled(red, lavaDark, red, 1), Tiles8(brick, brickDark, floorLight), gold);
    paint.Terrain(kSandFloor, Speckled(sand, sandDark, bone, 4), cave, sandDark);
    paint.Terrain(kRockWall, WallFace(), cave, wallDark);
    paint.Terrain(kTiles, Tiles8(brick, brickDark, floorLight), Solid(black), brickDark);
    paint.Terrain(kPit, Solid(black), cave, ink);
    paint.Terrain(kGrass, Speckled(grass, grassDark, moss, 6), cave, grassDark);

    Lower(kFloor, [&](int x, int y) { paint.Tile(x, y, cave); });
    Lower(kFloorCracked, [&](int x, int y) {
      paint.Tile(x, y, cave);
      cv.Line(x + 2, y + 3, x + 7, y + 8, floorDark), cv.Line(x + 7, y + 8, x + 6, y + 13, floorDark);
      cv.Line(x + 7, y + 8, x + 13, y + 10, floorDark);
    });
    Lower(kWallFace, [&](int x, int y) { paint.Tile(x, y, WallFace()); });
    Lower(kWallFaceLow, [&](int x, int y) {
      paint.Tile(x, y, WallFace());
      cv.Fill(x, y + 13, 16, 3, wallDark);
    });
    Lower(kWallTop, [&](int x, int y) {
      cv.Fill(x, y, 16, 16, dark);
      cv.Fill(x, y + 14, 16, 2, darkLight);
    });
    Lower(kVoid, [&](int x, int y) { cv.Fill(x, y, 16, 16, black); });
    auto stairs = [&](int x, int y, bool up) {
      for (int j = 0; j < 16; ++j) {
        // Going up, each 4-row step runs light, plain, plain, dark; going down, each begins with a
        // black row and the steps from row 8 on are darker.
        uint8_t col = up ? ((j % 4 == 0) ? floorLight : (j % 4 == 3 ? floorDark : floor))
                         : ((j % 4 == 0) ? black : (j / 4 > 1 ? floorDark : floor));
        cv.Fill(x, y + j, 16, 1, col);
      }
      cv.Fill(x, y, 2, 16, wallDark), cv.Fill(x + 14, y, 2, 16, wallDark);
    };
    Lower(kStairsUp, [&](int x, int y) { stairs(x, y, true); });
    Lower(kStairsDown, [&](int x, int y) { stairs(x, y, false); });
    Lower(kBrickWall, [&](int x, int y) { paint.Tile(x, y, Bricks(wall, wallDark, wallLight)); });
    Lower(kBrickWallBars, [&](int x, int y) {
      paint.Tile(x, y, Bricks(wall, wallDark, wallLight));
      cv.Fill(x + 3, y + 3, 10, 9, black);
      for (int i = 4; i < 13; i += 3) cv.Fill(x + i, y + 3, 1, 9, darkLight);
    });
    Lower(kDoorway, [&](int x, int y) {
      paint.Tile(x, y, Bricks(wall, wallDark, wallLight));
      cv.Fill(x + 3, y + 2, 10, 14, black);
      cv.Ellipse(x + 8, y + 3, 5, 2, black);
    });
    Lower(kBridgeH, [&](int x, int y) {
      cv.Fill(x, y, 16, 16, black);
      // Dark gaps at columns 3, 7, 11 and 15 repeat across tiles, as 16 is a multiple of 4; the
      // two rows above and below the planks stay black.
      for (int i = 0; i < 16; ++i) cv.Fill(x + i, y + 2, 1, 12, i % 4 == 3 ? woodDark : wood);
    });
    Lower(kBridgeV, [&](int x, int y) {
      cv.Fill(x, y, 16, 16, black);
      for (int j = 0; j < 16; ++j) cv.Fill(x + 2, y + j, 12, 1, j % 4 == 3 ? woodDark : wood);
    });
    Lower(kPillarBase, [&](int x, int y) {
      paint.Tile(x, y, cave);
      // Shaft columns 3 to 12, shaded from 9, match the shaft of the tall pillar further down, so
      // the pieces line up when stacked.
      cv.Fill(x + 3, y, 10, 14, wallLight);
      cv.Fill(x + 9, y, 4, 14, wall);
      cv.Fill(x + 2, y + 12, 12, 3, wallDark);
    });
    Lower(kAltar, [&](int x, int y) {
      paint.Tile(x, y, Tiles8(brick, brickDark, floorLight));
      cv.Fill(x + 2, y + 4, 12, 10, wallLight);
      cv.Fill(x + 2, y + 4, 12, 2, bone);
      cv.Fill(x + 6, y + 8, 4, 3, red);
    });
    Lower(kSwitchFloor, [&](int x, int y) {
      paint.Tile(x, y, cave);
      cv.Fill(x + 3, y + 3, 10, 10, wallDark);
      cv.Fill(x + 4, y + 4, 8, 8, crystalDark);
      cv.Fill(x + 5, y + 5, 3, 3, crystal);
    });

    {
      // A two-tile figure is drawn on its own 16 x 32 canvas, with the same palette so the indices
      // stay valid, and then cut in half, because its tiles have separate places in the chipset.
      // Outline gets both halves at once.
      Canvas t(16, 32, cv.Pal());
      t.Fill(3, 0, 10, 32, wallLight);
      t.Fill(9, 0, 4, 32, wall);
      t.Fill(2, 0, 12, 3, wallDark);
      // Bands fall on rows 6, 14, 22 and 30; after the cut the lower tile also has them on rows 6
      // and 14, so the spacing of 8 holds across stacked pieces.
      for (int j = 6; j < 32; j += 8) t.Fill(3, j, 10, 1, wallDark);
      t.Outline(0, 0, 16, 32, ink);
      int x, y;
      ChipSetPainter::UpperOrigin(kPillarTop, x, y);
      cv.Blit(t, 0, 0, 16, 16, x, y);
      ChipSetPainter::UpperOrigin(kPillarMid, x, y);
      cv.Blit(t, 0, 16, 16, 16, x, y);
    }
    {
      Canvas t(16, 32, cv.Pal());
      t.Disc(8, 6, 4, wallLight);
      t.Fill(5, 10, 6, 12, wallLight);
      t.Fill(3, 12, 10, 4, wallLight);
      t.Fill(9, 10, 2, 12, wall);
      t.Set(7, 5, ink), t.Set(9, 5, ink);
      t.Fill(2, 22, 12, 9, wall);
      t.Fill(2, 22, 12, 2, wallLight);
      t.Outline(0, 0, 16, 32, ink);
      int x, y;
      ChipSetPainter::UpperOrigin(kStatueTop, x, y);
      cv.Blit(t, 0, 0, 16, 16, x, y);
      ChipSetPainter::UpperOrigin(kStatueBottom, x, y);
      cv.Blit(t, 0, 16, 16, 16, x, y);
    }
    Upper(kStalagmite, [&](int x, int y) {
      for (int j = 0; j < 13; ++j) {
        int half = 1 + j / 3;
        cv.Fill(x + 8 - half, y + 2 + j, half * 2, 1, wall);
        cv.Fill(x + 8 - half, y + 2 + j, half / 2 + 1, 1, wallLight);
      }
      cv.Outline(x, y, 16, 16, ink);
    });
    Upper(kRocks, [&](int x, int y) {
      cv.Ellipse(x + 5, y + 11, 4, 3, wall), cv.Ellipse(x + 11, y + 9, 4, 4, wall);
      cv.Ellipse(x + 10, y + 8, 2, 2, wallLight), cv.Ellipse(x + 4, y + 10, 2, 1, wallLight);
      cv.Outline(x, y, 16, 16, ink);
    });
    Upper(kBones, [&](int x, int y) {
      cv.Line(x + 2, y + 12, x + 12, y + 8, bone), cv.Line(x + 3, y + 6, x + 13, y + 13, boneDark);
      cv.Disc(x + 2, y + 12, 1, bone), cv.Disc(x + 12, y + 8, 1, bone);
    });
    Upper(kTorch, [&](int x, int y) {
      cv.Fill(x + 7, y + 7, 2, 8, woodDark);
      cv.Ellipse(x + 8, y + 5, 3, 4, fire);
      cv.Ellipse(x + 8, y + 6, 1, 2, fireLight);
      cv.Outline(x, y, 16, 16, ink);
    });
    Upper(kCrateD, [&](int x, int y) {
      cv.Fill(x + 2, y + 3, 12, 12, wood);
      cv.Frame(x + 2, y + 3, 12, 12, woodDark);
      cv.Line(x + 3, y + 4, x + 12, y + 13, woodDark);
      cv.Outline(x, y, 16, 16, ink);
    });
    Upper(kUrn, [&](int x, int y) {
      cv.Ellipse(x + 8, y + 10, 5, 5, sand);
      cv.Fill(x + 5, y + 3, 6, 3, sand);
      cv.Fill(x + 4, y + 9, 8, 1, red);
      cv.Ellipse(x + 6, y + 9, 1, 2, bone);
      cv.Outline(x, y, 16, 16, ink);
    });
    Upper(kWeb, [&](int x, int y) {
      cv.Line(x, y, x + 15, y + 15, web), cv.Line(x + 15, y, x, y + 15, web);
      cv.Line(x + 8, y, x + 8, y + 15, web);
      cv.Frame(x + 4, y + 4, 8, 8, web);
    });
    Upper(kSkull, [&](int x, int y) {
      cv.Disc(x + 8, y + 8, 4, bone);
      cv.Fill(x + 6, y + 11, 5, 3, bone);
      cv.Set(x + 6, y + 8, ink), cv.Set(x + 10, y + 8, ink), cv.Set(x + 8, y + 12, boneDark);
      cv.Outline(x, y, 16, 16, ink);
    });
    Upper(kChains, [&](int x, int y) {
      // Links alternate by one pixel sideways; four of them fill the 16 rows, so a chain continues
      // from tile to tile.
      for (int j = 0; j < 16; j += 4) cv.Frame(x + 6 + (j / 4) % 2, y + j, 3, 4, darkLight);
    });
    Upper(kMushrooms, [&](int x, int y) {
      cv.Fill(x + 5, y + 9, 2, 5, bone), cv.Fill(x + 10, y + 11, 2, 3, bone);
      cv.Ellipse(x + 6, y + 8, 4, 2, crystal), cv.Ellipse(x + 11, y + 10, 3, 2, crystalDark);
      cv.Outline(x, y, 16, 16, ink);
    });
    Upper(kCrystalBig, [&](int x, int y) {
      cv.Line(x + 8, y + 1, x + 3, y + 9, crystal), cv.Line(x + 8, y + 1, x + 13, y + 9, crystal);
      for (int j = 2; j < 15; ++j) {
        // Half the width grows from 1 at row 2 to 5 at row 8, stays 5 to row 10, then narrows to 1
        // at row 14.
        int half = j < 9 ? j * 5 / 8 : 5 - (j - 9) * 5 / 6;
        cv.Fill(x + 8 - half, y + j, half * 2, 1, crystal);
        cv.Fill(x + 8 - half, y + j, half, 1, crystalLight);
      }
      cv.Outline(x, y, 16, 16, ink);
    });
  }

private:
  Canvas& cv;
  ChipSetPainter paint;
  // Palette indices, not colours; they have meaning only with the palette of cv.
  uint8_t ink, black, floor, floorDark, floorLight, dark, darkLight, wall, wallDark, wallLight, moss, mossDark, brick,
      brickDark, water, waterDark, waterLight, foam, lava, lavaDark, lavaLight, sand, sandDark, bone, boneDark, fire,
      fireLight, crystal, crystalDark, crystalLight, wood, woodDark, red, gold, web, grass, grassDark;

  // Runs draw before returning, so callbacks may capture locals by reference. The callbacks given
  // here cover the full 16 x 16 block.
  void Lower(int n, const std::function<void(int, int)>& draw) {
    int x, y;
    ChipSetPainter::LowerOrigin(n, x, y);
    draw(x, y);
  }
  // Upper drawings lay down no background: pixels they leave alone keep what the canvas held
  // before.
  void Upper(int n, const std::function<void(int, int)>& draw) {
    int x, y;
    ChipSetPainter::UpperOrigin(n, x, y);
    draw(x, y);
  }
};

}  // namespace

void PaintDungeonChipSet(Canvas& canvas) { Dungeon(canvas).Build(); }

}  // namespace qav::demo
