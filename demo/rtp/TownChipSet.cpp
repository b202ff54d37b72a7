// The "Town" chipset: grass, paths, water, trees, houses with roofs, doors and windows, and furniture.
#include <string>

#include "demo/rtp/Assets.h"
#include "demo/rtp/ChipSetPainter.h"
#include "demo/rtp/Tiles.h"

namespace qav::demo {
namespace {

// Paints the village tile set as 8-bit palette indices on one canvas, using code instead of image
// data. Colours are first turned into indices, which the texture functions then return for any
// pixel coordinate. Build hands those textures to the chipset painter for water, animated cells
// and terrain, then draws the single lower and upper tiles at origins looked up from their
// enumerators. Within a tile, later drawing covers earlier drawing, so backgrounds come first and
// outlines last. Objects two tiles high are drawn whole on a scratch canvas and then cut in half.
struct Colours {
  uint8_t ink, grass, grassDark, grassLight, grassDeep, dirt, dirtDark, dirtLight, sand, sandDark, sandLight;
  uint8_t water, waterDark, waterLight, foam, deep, leaf, leafDark, leafLight, trunk, trunkDark;
  uint8_t stone, stoneDark, stoneLight, wood, woodDark, woodLight, plaster, plasterDark, red, redDark, redLight;
  uint8_t blue, blueDark, blueLight, glass, glassLight, black, gold, white, flowerR, flowerY, flowerW, carpet,
      carpetDark, brick, brickDark, soil, sprout, cloth, clothDark;
};

// Looks up one palette index per named colour. The indices mean something only together with the
// palette passed in, which is why the scratch canvases further down are built with the same
// palette. A field added to the struct but not assigned here stays 0 because of the empty braces.
Colours MakeColours(Palette& p) {
  Colours c{};
  c.ink = p(40, 32, 36);
  c.grass = p(96, 168, 72);
  c.grassDark = p(72, 140, 56);
  c.grassLight = p(136, 196, 96);
  c.grassDeep = p(56, 112, 52);
  c.dirt = p(184, 144, 96);
  c.dirtDark = p(150, 110, 70);
  c.dirtLight = p(208, 172, 120);
  c.sand = p(228, 208, 150);
  c.sandDark = p(204, 180, 120);
  c.sandLight = p(244, 232, 188);
  c.water = p(64, 128, 208);
  c.waterDark = p(48, 100, 184);
  c.waterLight = p(140, 192, 240);
  c.foam = p(228, 240, 250);
  c.deep = p(32, 64, 148);
  c.leaf = p(56, 132, 60);
  c.leafDark = p(36, 92, 48);
  c.leafLight = p(104, 172, 80);
  c.trunk = p(120, 80, 44);
  c.trunkDark = p(84, 54, 32);
  c.stone = p(156, 156, 164);
  c.stoneDark = p(108, 108, 122);
  c.stoneLight = p(196, 196, 204);
  c.wood = p(172, 116, 66);
  c.woodDark = p(128, 82, 44);
  c.woodLight = p(204, 150, 92);
  c.plaster = p(236, 224, 188);
  c.plasterDark = p(204, 188, 148);
  c.red = p(188, 68, 56);
  c.redDark = p(136, 42, 40);
  c.redLight = p(220, 108, 88);
  c.blue = p(72, 100, 172);
  c.blueDark = p(48, 66, 124);
  c.blueLight = p(112, 140, 204);
  c.glass = p(120, 176, 224);
  c.glassLight = p(200, 228, 248);
  c.black = p(16, 12, 20);
  c.gold = p(232, 192, 64);
  c.white = p(248, 248, 240);
  c.flowerR = p(232, 72, 88);
  c.flowerY = p(248, 216, 72);
  c.flowerW = p(244, 240, 250);
  c.carpet = p(168, 48, 64);
  c.carpetDark = p(120, 32, 48);
  c.brick = p(168, 88, 64);
  c.brickDark = p(120, 60, 48);
  c.soil = p(120, 84, 56);
  c.sprout = p(120, 184, 64);
  c.cloth = p(96, 132, 200);
  c.clothDark = p(64, 92, 156);
  return c;
}

class Town {
public:
  // Members initialise in declaration order, so the canvas reference and the painter are bound
  // before the colours are looked up in the canvas palette. The indices are therefore ready before
  // Build draws anything.
  explicit Town(Canvas& canvas) : cv(canvas), paint(canvas), c(MakeColours(canvas.Pal())) {}

  // Splits the tile into 4 x 4 cells and hashes the cell position, so the scatter looks irregular
  // but is identical on each call. Cells whose hash divides by 3 get a tuft: a light pixel at (1,
  // 1) and dark ones at (0, 2) and (2, 2). The lambda holds its own copy of the colours, so it
  // does not depend on the Town object staying alive.
  Texture Grass() const {
    return [c = c](int x, int y) -> uint8_t {
      // Keeping the low four bits wraps coordinates into 0..15, negative ones included: -1 becomes
      // 15. The divisions and remainders below rely on this, since % on a negative int would give
      // a negative offset.
      x &= 15, y &= 15;
      int cx = x / 4, cy = y / 4, ox = x % 4, oy = y % 4;
      uint32_t h = Hash(static_cast<uint32_t>(cx), static_cast<uint32_t>(cy), 7);
      if (h % 3 == 0) {
        if (oy == 1 && ox == 1) return c.grassLight;
        if (oy == 2 && (ox == 0 || ox == 2)) return c.grassDark;
      }
      return c.grass;
    };
  }
  // Blades stand four pixels apart and shift by two in every other band of four rows. In rows 0 to
  // 2 they fall on x = 1, 5, 9, 13, and in rows 4 to 6 on x = 3, 7, 11, 15. Two bands shift by a
  // full period, so the pattern also meets itself vertically.
  Texture Meadow() const {
    return [c = c](int x, int y) -> uint8_t {
      x &= 15, y &= 15;
      int ox = (x + (y / 4) * 2) % 4, oy = y % 4;
      if (oy == 3) return c.grassDeep;
      if (ox == 1 && oy <= 2) return c.grassDark;
      return c.grass;
    };
  }
  // One hash per 4 x 4 cell decides both pebble pixels, so the dark and the light one appear
  // together, diagonally adjacent, in cells whose hash divides by 4.
  Texture Dirt() const {
    return [c = c](int x, int y) -> uint8_t {
      x &= 15, y &= 15;
      uint32_t h = Hash(static_cast<uint32_t>(x / 4), static_cast<uint32_t>(y / 4), 3);
      int ox = x % 4, oy = y % 4;
      if (h % 4 == 0 && ox == 1 && oy == 1) return c.dirtDark;
      if (h % 4 == 0 && ox == 2 && oy == 2) return c.dirtLight;
      return c.dirt;
    };
  }
  // Two linear remainder tests scatter the grains without a hash. The light test comes first, so a
  // pixel that meets both, such as (0, 0), is light.
  Texture Sand() const {
    return [c = c](int x, int y) -> uint8_t {
      x &= 15, y &= 15;
      if ((x * 5 + y * 3) % 11 == 0) return c.sandLight;
      if ((x * 3 + y * 7) % 13 == 0) return c.sandDark;
      return c.sand;
    };
  }
  // Stones are 8 x 4 pixels including the joint, and odd rows move by half a stone. Both sizes
  // divide 16 and there are four rows, so neighbouring tiles join without a break. The joint test
  // must precede the highlight test, or the top pixel of each vertical joint would turn light.
  Texture Cobble() const {
    return [c = c](int x, int y) -> uint8_t {
      x &= 15, y &= 15;
      int row = y / 4, sx = (x + (row % 2) * 4) % 8, sy = y % 4;
      if (sy == 3 || sx == 7) return c.stoneDark;
      if (sy == 0 || sx == 0) return c.stoneLight;
      return c.stone;
    };
  }
  Texture WoodFloor() const {
    return [c = c](int x, int y) -> uint8_t {
      x &= 15, y &= 15;
      // The butt joint between boards moves with the row: rows 0 to 3 get x = 0, 5, 10 and 15, so
      // joints in adjacent boards do not line up.
      int row = y / 4, sy = y % 4, seam = (row * 5) % 16;
      if (sy == 3 || x == seam) return c.woodDark;
      if (sy == 0) return c.woodLight;
      return c.wood;
    };
  }
  // Measures distance from (8, 8) as dx + dy, which makes the motif a diamond. For example, (8, 4)
  // is at distance 4 and gold, (8, 5) is at 3 and dark, and the corner (0, 0) is at 16 and plain
  // carpet.
  Texture Carpet() const {
    return [c = c](int x, int y) -> uint8_t {
      x &= 15, y &= 15;
      int dx = std::abs(x - 8), dy = std::abs(y - 8);
      if (dx + dy == 4) return c.gold;
      if (dx + dy < 4) return c.carpetDark;
      return c.carpet;
    };
  }
  // Furrows lie on rows 0, 4, 8 and 12, with sprouts two rows below each at x = 1, 5, 9 and 13.
  // The period of 4 in both directions keeps fields continuous across tiles.
  Texture Farm() const {
    return [c = c](int x, int y) -> uint8_t {
      x &= 15, y &= 15;
      if (y % 4 == 0) return c.dirtDark;
      if (y % 4 == 2 && x % 4 == 1) return c.sprout;
      return c.soil;
    };
  }
  Texture Rock() const {
    return [c = c](int x, int y) -> uint8_t {
      x &= 15, y &= 15;
      // Two L-shaped cracks, each made of a vertical and a horizontal stroke. The light pixels
      // tested afterwards sit one column to the right of the vertical strokes and make them look
      // carved in.
      if ((x == 3 && y >= 2 && y <= 5) || (y == 5 && x >= 3 && x <= 6) || (x == 11 && y >= 9 && y <= 13) ||
          (y == 9 && x >= 8 && x <= 11))
        return c.stoneDark;
      if ((x == 4 && y >= 2 && y <= 4) || (x == 12 && y >= 10 && y <= 12)) return c.stoneLight;
      return c.dirtDark;
    };
  }
  Texture StoneFloor() const {
    return [c = c](int x, int y) -> uint8_t {
      // Slabs are 8 x 8, so masking with 7 is enough here; the pattern repeats twice per tile in
      // each direction. The dark joint is tested first and wins at the corners.
      int sx = x & 7, sy = y & 7;
      if (sx == 7 || sy == 7) return c.stoneDark;
      if (sx == 0 || sy == 0) return c.stoneLight;
      return c.stone;
    };
  }
  Texture Forest() const {
    return [c = c](int x, int y) -> uint8_t {
      x &= 15, y &= 15;
      // Two tree crowns per tile, wrapping at the tile edge so the pattern is seamless.
      static const int kCrowns[3][2] = {{4, 4}, {12, 11}, {-4, 11}};
      // Besides the tile itself, the eight neighbouring tile positions are tried, so a crown that
      // crosses an edge continues on the opposite side. Pixel (0, 11) lies 12 left of the crown at
      // (12, 11), but only 4 right of its copy at (-4, 11), and is painted as part of that one.
      for (int dyw = -16; dyw <= 16; dyw += 16)
        for (auto& k : kCrowns) {
          for (int dxw = -16; dxw <= 16; dxw += 16) {
            int dx = x - (k[0] + dxw), dy = y - (k[1] + dyw);
            // Squared distance avoids a square root: up to 4 is the core, up to 20 the rim. Light
            // comes from the upper left, judged by dx + dy. For the crown at (4, 4), pixel (2, 2)
            // gives -4 and is light, while (7, 6) gives 5 and is dark.
            int d = dx * dx + dy * dy;
            if (d <= 4) return (dx < 0 && dy < 0) ? c.leafLight : c.leaf;
            if (d <= 20) return (dx + dy < -2) ? c.leafLight : (dx + dy > 3 ? c.leafDark : c.leaf);
          }
        }
      return c.leafDark;
    };
  }
  // Uses the same half-offset layout as Cobble, but without a highlight, so only mortar and brick
  // colours appear.
  Texture Brick() const {
    return [c = c](int x, int y) -> uint8_t {
      x &= 15, y &= 15;
      int row = y / 4, sx = (x + (row % 2) * 4) % 8;
      if (y % 4 == 3 || sx == 7) return c.brickDark;
      return c.brick;
    };
  }
  // Ignores the coordinates. Build uses it as the surroundings of indoor floors, where black takes
  // the place of grass.
  Texture Solid(uint8_t col) const {
    return [col](int, int) { return col; };
  }

  // The first texture given to Terrain is the ground itself and the second what surrounds it.
  // Outdoor kinds are set in grass, wood and stone floors in black, and carpet in wood floor, so a
  // carpet belongs inside a wooden room. The enumerators are also the kinds behind TerrainId, so
  // reordering them changes map ids: kPath is 1 and gives 4050.
  void Build() {
    Texture grass = Grass(), sand = Sand();
    WaterLook sea{sand, c.waterDark, c.water, c.waterLight, c.foam, c.waterLight};
    paint.Water(0, sea);
    WaterLook pond{grass, c.waterDark, c.water, c.waterLight, c.foam, c.grassDeep};
    paint.Water(1, pond);
    // The deep look moves one shade down from the sea: the deep colour stands where the sea has
    // dark water, and dark water where the sea has its normal one. Both keep the same sand texture
    // and foam.
    WaterLook deep{sand, c.deep, c.waterDark, c.waterLight, c.foam, c.waterLight};
    paint.DeepWater(deep);
    Animateds();

    paint.Terrain(town::kGrass, grass, grass, 0);
    paint.Terrain(town::kPath, Dirt(), grass, c.dirtDark);
    paint.Terrain(town::kSand, sand, grass, c.sandDark);
    paint.Terrain(town::kMeadow, Meadow(), grass, c.grassDeep);
    paint.Terrain(town::kCobble, Cobble(), grass, c.stoneDark);
    paint.Terrain(town::kWoodFloor, WoodFloor(), Solid(c.black), c.woodDark);
    paint.Terrain(town::kCarpet, Carpet(), WoodFloor(), c.gold);
    paint.Terrain(town::kFarm, Farm(), grass, c.dirtDark);
    paint.Terrain(town::kRock, Rock(), grass, c.stoneDark);
    paint.Terrain(town::kStoneFloor, StoneFloor(), Solid(c.black), c.stoneDark);
    paint.Terrain(town::kForest, Forest(), grass, c.leafDark);
    paint.Terrain(town::kBrick, Brick(), grass, c.brickDark);
    Lowers();
    Uppers();
  }

private:
  // Held by reference, so the canvas must outlive this object. The painter is built on the same
  // canvas, which lets drawing through either one be layered in the same tile.
  Canvas& cv;
  ChipSetPainter paint;
  Colours c;

  void Animateds() {
    paint.Animated(town::kWaterfall, [this](Canvas& k, int x, int y, int f) {
      for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 16; ++i) {
          // Subtracting four rows per frame makes the pattern fall: what frame 0 shows in row 0,
          // frame 1 shows in row 4. The mask wraps it at 16 rows, so a shift of four frames would
          // match frame 0 again.
          int s = (j + 16 - f * 4) & 15;
          uint8_t col = (i % 5 == 1 && s % 8 < 4) ? c.foam : ((i + s) % 7 == 0 ? c.waterLight : c.water);
          k.Set(x + i, y + j, col);
        }
    });
    paint.Animated(town::kFlowerBed, [this](Canvas& k, int x, int y, int f) {
      paint.Tile(x, y, Grass());
      static const int kSpots[4][2] = {{3, 4}, {11, 3}, {7, 10}, {13, 12}};
      for (int n = 0; n < 4; ++n) {
        // The flower number is added to the frame, so the flowers do not move in step. Flower 0
        // stands straight in frame 0, leans right in frame 1, straightens in frame 2 and leans
        // left in frame 3.
        int sway = ((f + n) % 4 == 1) ? 1 : ((f + n) % 4 == 3 ? -1 : 0);
        int fx = x + kSpots[n][0] + sway, fy = y + kSpots[n][1];
        // Taking the sway back out keeps the stem pixel fixed while the head moves. The spots
        // leave room for this: the rightmost head reaches 13 + 1 + 1 = 15, the last column of the
        // cell.
        k.Set(fx - sway, fy + 2, c.grassDeep);
        uint8_t petal = n % 2 ? c.flowerR : c.flowerY;
        k.Set(fx - 1, fy, petal), k.Set(fx + 1, fy, petal), k.Set(fx, fy - 1, petal), k.Set(fx, fy + 1, petal);
        k.Set(fx, fy, c.white);
      }
    });
    paint.Animated(town::kFountain, [this](Canvas& k, int x, int y, int f) {
      paint.Tile(x, y, Cobble());
      k.Ellipse(x + 8, y + 9, 7, 6, c.stoneDark);
      k.Ellipse(x + 8, y + 9, 6, 5, c.water);
      k.Fill(x + 7, y + 4, 2, 6, c.stoneLight);
      // The jet is two pixels high plus one on odd frames, and its start moves up by the same
      // amount. Even frames fill rows 1 to 3 and odd frames rows 0 to 3, so its foot stays just
      // above the stone column at row 4.
      int h = 2 + (f % 2);
      k.Fill(x + 7, y + 1 + (2 - h), 2, h + 1, c.foam);
      k.Set(x + 5 - (f % 2), y + 3 + f % 2, c.waterLight);
      k.Set(x + 10 + (f % 2), y + 3 + f % 2, c.waterLight);
      k.Set(x + 4 + f, y + 10, c.waterLight);
    });
  }

  // Turns an enumerator, without the kLower offset, into a pixel origin and runs the drawing
  // function at once. Because nothing is stored, callers may capture locals and loop counters by
  // reference.
  void Lower(int n, const std::function<void(int x, int y)>& draw) {
    int x, y;
    ChipSetPainter::LowerOrigin(n, x, y);
    draw(x, y);
  }
  void Upper(int n, const std::function<void(int x, int y)>& draw) {
    int x, y;
    ChipSetPainter::UpperOrigin(n, x, y);
    draw(x, y);
  }

  // Only the left and bottom edges are dark. A row of walls then shows a single one-pixel joint
  // between tiles instead of a doubled one.
  void Wall(int x, int y, uint8_t base, uint8_t dark) {
    cv.Fill(x, y, 16, 16, base);
    cv.Fill(x, y + 15, 16, 1, dark);
    cv.Fill(x, y, 1, 16, dark);
    cv.Set(x + 5, y + 6, dark), cv.Set(x + 11, y + 11, dark), cv.Set(x + 12, y + 3, dark);
  }
  void LogWall(int x, int y) {
    for (int j = 0; j < 16; ++j) cv.Fill(x, y + j, 16, 1, j % 4 == 3 ? c.woodDark : (j % 4 == 0 ? c.woodLight : c.wood));
  }
  // Meant to go over a finished wall. The glass is inset by one pixel to leave a frame, and the
  // highlight is painted before the bars so that they cross it. The sill is wider than the frame
  // and fills rows 12 and 13.
  void Window(int x, int y) {
    cv.Fill(x + 3, y + 3, 10, 9, c.woodDark);
    cv.Fill(x + 4, y + 4, 8, 7, c.glass);
    cv.Fill(x + 4, y + 4, 3, 2, c.glassLight);
    cv.Fill(x + 7, y + 4, 2, 7, c.woodDark);
    cv.Fill(x + 4, y + 7, 8, 1, c.woodDark);
    cv.Fill(x + 2, y + 12, 12, 2, c.woodLight);
  }
  void Door(int x, int y) {
    cv.Fill(x + 2, y + 1, 12, 15, c.trunkDark);
    cv.Fill(x + 3, y + 2, 10, 14, c.wood);
    // Board lines fall on columns 5, 8 and 11. The handle also sits in column 11, so it has to be
    // drawn after them.
    for (int i = 5; i < 13; i += 3) cv.Fill(x + i, y + 2, 1, 14, c.woodDark);
    cv.Set(x + 11, y + 9, c.gold), cv.Set(x + 11, y + 10, c.gold);
  }
  // The column is 0 for the left end, 1 for the middle and 2 for the right end. Shingles are laid
  // first and the ink edges go over them, so middle pieces can repeat sideways between two ends.
  void Roof(int x, int y, int col, bool top, uint8_t base, uint8_t dark, uint8_t light) {
    // Shingles in rows of 4 pixels; the ends of the roof get a dark verge, the top row a ridge.
    for (int j = 0; j < 16; ++j)
      for (int i = 0; i < 16; ++i) {
        int sx = (i + ((j / 4) % 2) * 4) % 8;
        uint8_t v = (j % 4 == 3) ? dark : (sx == 0 ? dark : (j % 4 == 0 ? light : base));
        cv.Set(x + i, y + j, v);
      }
    // The comma keeps both fills under the one condition: three ink rows, then the dark colour
    // over the middle one. Lower pieces get a two-row ink eave instead.
    if (top) cv.Fill(x, y, 16, 3, c.ink), cv.Fill(x, y + 1, 16, 1, dark);
    if (!top) cv.Fill(x, y + 14, 16, 2, c.ink);
    if (col == 0) cv.Fill(x, y, 2, 16, c.ink);
    if (col == 2) cv.Fill(x + 14, y, 2, 16, c.ink);
  }

  void Lowers() {
    using namespace town;
    // Inside this class, Lower names the member function. The enum of the same name brought in by
    // the using directive is hidden by it, while the enumerators remain visible.
    Lower(kGrassTile, [&](int x, int y) { paint.Tile(x, y, Grass()); });
    Lower(kFlowers, [&](int x, int y) {
      paint.Tile(x, y, Grass());
      // Each head reaches one pixel around its spot, so spots must stay within 1..14 to keep
      // petals out of neighbouring tiles. Colours cycle by index: flowers 0 and 3 are red, 1 and 4
      // yellow, 2 white.
      static const int kSpots[5][2] = {{3, 3}, {10, 2}, {6, 8}, {13, 10}, {3, 13}};
      for (int n = 0; n < 5; ++n) {
        int fx = x + kSpots[n][0], fy = y + kSpots[n][1];
        uint8_t petal = n % 3 == 0 ? c.flowerR : (n % 3 == 1 ? c.flowerY : c.flowerW);
        cv.Set(fx - 1, fy, petal), cv.Set(fx + 1, fy, petal), cv.Set(fx, fy - 1, petal), cv.Set(fx, fy + 1, petal);
        cv.Set(fx, fy, c.gold);
      }
    });
    Lower(kDirt, [&](int x, int y) { paint.Tile(x, y, Dirt()); });
    Lower(kCobbleTile, [&](int x, int y) { paint.Tile(x, y, Cobble()); });
    Lower(kFloorWood, [&](int x, int y) { paint.Tile(x, y, WoodFloor()); });
    Lower(kFloorStone, [&](int x, int y) { paint.Tile(x, y, StoneFloor()); });
    Lower(kWall, [&](int x, int y) { Wall(x, y, c.plaster, c.plasterDark); });
    Lower(kWallWindow, [&](int x, int y) { Wall(x, y, c.plaster, c.plasterDark), Window(x, y); });
    Lower(kWallDoor, [&](int x, int y) { Wall(x, y, c.plaster, c.plasterDark), Door(x, y); });
    Lower(kLogWall, [&](int x, int y) { LogWall(x, y); });
    Lower(kLogWindow, [&](int x, int y) { LogWall(x, y), Window(x, y); });
    Lower(kStoneWall, [&](int x, int y) { paint.Tile(x, y, Cobble()); });
    // Relies on the six roof enumerators of each colour being consecutive, in the order top left,
    // top, top right, then the bottom row. With k = 5, k % 3 is 2 and k < 3 is false, giving the
    // bottom right piece with its right verge and eave.
    for (int k = 0; k < 6; ++k) {
      Lower(kRoofRedTL + k, [&](int x, int y) { Roof(x, y, k % 3, k < 3, c.red, c.redDark, c.redLight); });
      Lower(kRoofBlueTL + k, [&](int x, int y) { Roof(x, y, k % 3, k < 3, c.blue, c.blueDark, c.blueLight); });
    }
    Lower(kInnerWallTop, [&](int x, int y) {
      cv.Fill(x, y, 16, 16, c.woodDark);
      cv.Fill(x, y + 13, 16, 3, c.trunkDark);
    });
    Lower(kInnerWall, [&](int x, int y) {
      for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 16; ++i) cv.Set(x + i, y + j, (i % 4 == 0) ? c.plasterDark : c.plaster);
      cv.Fill(x, y + 12, 16, 4, c.wood);
      cv.Fill(x, y + 12, 16, 1, c.woodLight);
      cv.Fill(x, y + 15, 16, 1, c.woodDark);
    });
    Lower(kInnerWallWindow, [&](int x, int y) {
      for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 16; ++i) cv.Set(x + i, y + j, (i % 4 == 0) ? c.plasterDark : c.plaster);
      cv.Fill(x, y + 12, 16, 4, c.wood);
      cv.Fill(x, y + 12, 16, 1, c.woodLight);
      // Drawn one row higher than on outside walls, so the sill takes rows 11 and 12 and rows 13
      // to 15 of the wood panelling stay visible under it.
      Window(x, y - 1);
    });
    Lower(kVoid, [&](int x, int y) { cv.Fill(x, y, 16, 16, c.black); });
    // Each step is four rows high. Going up, a step starts light and ends dark; going down, this
    // is reversed, with a black first row, and the two lower steps have a darker body. The side
    // strips come last to cover the step ends.
    auto stairs = [&](int x, int y, bool up) {
      for (int j = 0; j < 16; ++j) {
        int step = j / 4;
        uint8_t col = (j % 4 == 0) ? c.stoneLight : (j % 4 == 3 ? c.stoneDark : c.stone);
        if (!up) col = (j % 4 == 3) ? c.stoneLight : (j % 4 == 0 ? c.black : (step > 1 ? c.stoneDark : c.stone));
        cv.Fill(x, y + j, 16, 1, col);
      }
      cv.Fill(x, y, 2, 16, c.stoneDark), cv.Fill(x + 14, y, 2, 16, c.stoneDark);
    };
    Lower(kStairsUp, [&](int x, int y) { stairs(x, y, true); });
    Lower(kStairsDown, [&](int x, int y) { stairs(x, y, false); });
    Lower(kCounter, [&](int x, int y) {
      cv.Fill(x, y, 16, 16, c.wood);
      cv.Fill(x, y, 16, 5, c.woodLight);
      cv.Fill(x, y + 5, 16, 1, c.trunkDark);
      for (int i = 1; i < 16; i += 5) cv.Fill(x + i, y + 7, 1, 9, c.woodDark);
    });
    Lower(kCounterTop, [&](int x, int y) {
      cv.Fill(x, y, 16, 16, c.woodLight);
      cv.Fill(x, y, 16, 1, c.woodDark);
      cv.Fill(x, y + 8, 16, 1, c.wood);
    });
    // The deck covers rows 2 to 13, leaving two rows of water on either side. Planks are four
    // columns wide and the rails run the full width, so pieces join end to end; kBridgeV is the
    // same layout turned by 90 degrees.
    Lower(kBridgeH, [&](int x, int y) {
      cv.Fill(x, y, 16, 16, c.water);
      for (int i = 0; i < 16; ++i) cv.Fill(x + i, y + 2, 1, 12, i % 4 == 3 ? c.woodDark : c.wood);
      cv.Fill(x, y + 2, 16, 1, c.trunkDark), cv.Fill(x, y + 13, 16, 1, c.trunkDark);
    });
    Lower(kBridgeV, [&](int x, int y) {
      cv.Fill(x, y, 16, 16, c.water);
      for (int j = 0; j < 16; ++j) cv.Fill(x + 2, y + j, 12, 1, j % 4 == 3 ? c.woodDark : c.wood);
      cv.Fill(x + 2, y, 1, 16, c.trunkDark), cv.Fill(x + 13, y, 1, 16, c.trunkDark);
    });
    Lower(kCliff, [&](int x, int y) {
      for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 16; ++i) {
          // The lower eight rows are shifted by 5, so the vertical cracks do not line up. Dark
          // edges fall on columns 0 and 8 in the upper half and on 3 and 11 in the lower half,
          // each with a light pixel to its right.
          int sx = (i + (j / 8) * 5) % 8;
          cv.Set(x + i, y + j, sx == 0 ? c.stoneDark : (sx == 1 ? c.stoneLight : (j % 8 == 7 ? c.stoneDark : c.dirtDark)));
        }
    });
    Lower(kCliffTop, [&](int x, int y) {
      paint.Tile(x, y, Grass());
      // The last rows use the same brown as the body of kCliff, so this tile runs on into a cliff
      // face placed below it.
      cv.Fill(x, y + 12, 16, 4, c.dirtDark);
      cv.Fill(x, y + 12, 16, 1, c.grassDeep);
    });
    Lower(kStoneWindow, [&](int x, int y) { paint.Tile(x, y, Cobble()), Window(x, y); });
    auto signWall = [&](int x, int y, bool inn) {
      Wall(x, y, c.plaster, c.plasterDark);
      cv.Fill(x + 2, y + 2, 12, 10, c.woodDark);
      cv.Fill(x + 3, y + 3, 10, 8, c.woodLight);
      if (inn) {  // a bed
        cv.Fill(x + 4, y + 6, 8, 3, c.cloth), cv.Fill(x + 4, y + 5, 3, 2, c.white), cv.Fill(x + 4, y + 9, 1, 1, c.woodDark),
            cv.Fill(x + 11, y + 9, 1, 1, c.woodDark);
      } else {  // a flask
        cv.Fill(x + 7, y + 4, 2, 2, c.stoneLight), cv.Ellipse(x + 8, y + 8, 3, 2, c.flowerR), cv.Set(x + 7, y + 7, c.white);
      }
    };
    Lower(kWallShopSign, [&](int x, int y) { signWall(x, y, false); });
    Lower(kWallInnSign, [&](int x, int y) { signWall(x, y, true); });
    // Has the same frame and opening size as Door, with black in place of the boards, so it can
    // replace a closed door without the outline jumping.
    Lower(kDoorway, [&](int x, int y) {
      Wall(x, y, c.plaster, c.plasterDark);
      cv.Fill(x + 2, y + 1, 12, 15, c.trunkDark);
      cv.Fill(x + 3, y + 2, 10, 14, c.black);
    });
    Lower(kWell, [&](int x, int y) {
      paint.Tile(x, y, Grass());
      cv.Ellipse(x + 8, y + 8, 7, 7, c.stoneDark);
      cv.Ellipse(x + 8, y + 8, 6, 6, c.stone);
      cv.Ellipse(x + 8, y + 8, 4, 4, c.deep);
      cv.Set(x + 7, y + 7, c.waterLight);
    });
    Lower(kCrops, [&](int x, int y) {
      paint.Tile(x, y, Farm());
      // The last head starts at column 14 and is two wide, so it ends exactly at the tile edge.
      for (int i = 2; i < 16; i += 4) cv.Fill(x + i, y + 1, 2, 2, c.gold), cv.Fill(x + i, y + 9, 2, 2, c.gold);
    });
  }

  void Uppers() {
    using namespace town;
    // Tree: crown across two tiles, trunk below; drawn together so the halves fit.
    {
      Palette& p = cv.Pal();
      Canvas t(16, 32, p);
      t.Ellipse(8, 11, 7, 10, c.leaf);
      t.Ellipse(11, 15, 4, 5, c.leafDark);
      t.Ellipse(5, 7, 3, 3, c.leafLight);
      t.Set(10, 5, c.leafLight), t.Set(4, 13, c.leafLight);
      t.Fill(6, 21, 4, 9, c.trunk);
      t.Fill(8, 21, 2, 9, c.trunkDark);
      t.Fill(5, 29, 6, 1, c.trunk);
      // The outline is applied to the full 16 x 32 picture before it is cut. Outlining the halves
      // separately would treat the cut at row 16 as an edge of its own.
      t.Outline(0, 0, 16, 32, c.ink);
      int x, y;
      ChipSetPainter::UpperOrigin(kTreeTop, x, y);
      cv.Blit(t, 0, 0, 16, 16, x, y);
      ChipSetPainter::UpperOrigin(kTreeTrunk, x, y);
      cv.Blit(t, 0, 16, 16, 16, x, y);
    }
    {
      Palette& p = cv.Pal();
      Canvas t(16, 32, p);
      for (int j = 0; j < 22; ++j) {
        // The half width grows from 1 at the tip to 1 + 21 * 7 / 22 = 7 at the bottom, leaving one
        // free column on each side for the outline. Rows 5, 11 and 17 are one narrower, which
        // suggests tiers of branches; row 5 goes from 2 to 1, so the width never reaches zero.
        int half = 1 + j * 7 / 22;
        if ((j % 6) == 5) half -= 1;
        t.Fill(8 - half, 1 + j, half * 2, 1, c.leafDark);
        // Repaints just the left half over the full dark row, giving a lit and a shaded side.
        t.Fill(8 - half, 1 + j, half, 1, c.leaf);
      }
      t.Fill(7, 23, 3, 7, c.trunk);
      t.Outline(0, 0, 16, 32, c.ink);
      int x, y;
      ChipSetPainter::UpperOrigin(kPineTop, x, y);
      cv.Blit(t, 0, 0, 16, 16, x, y);
      ChipSetPainter::UpperOrigin(kPineTrunk, x, y);
      cv.Blit(t, 0, 16, 16, 16, x, y);
    }
    Upper(kBush, [&](int x, int y) {
      cv.Ellipse(x + 8, y + 10, 7, 5, c.leaf);
      cv.Ellipse(x + 6, y + 8, 3, 2, c.leafLight);
      cv.Ellipse(x + 11, y + 12, 3, 2, c.leafDark);
      cv.Outline(x, y, 16, 16, c.ink);
    });
    Upper(kBoulder, [&](int x, int y) {
      cv.Ellipse(x + 8, y + 10, 6, 5, c.stone);
      cv.Ellipse(x + 6, y + 8, 3, 2, c.stoneLight);
      cv.Ellipse(x + 10, y + 12, 3, 2, c.stoneDark);
      cv.Outline(x, y, 16, 16, c.ink);
    });
    Upper(kFenceH, [&](int x, int y) {
      // The rails run the full 16 pixels so that adjacent fence tiles connect; the posts are drawn
      // over them.
      cv.Fill(x, y + 6, 16, 2, c.woodLight), cv.Fill(x, y + 11, 16, 2, c.wood);
      cv.Fill(x + 3, y + 4, 3, 11, c.woodLight), cv.Fill(x + 11, y + 4, 3, 11, c.woodLight);
      cv.Fill(x + 5, y + 5, 1, 10, c.woodDark), cv.Fill(x + 13, y + 5, 1, 10, c.woodDark);
      cv.Outline(x, y, 16, 16, c.ink);
    });
    Upper(kFenceV, [&](int x, int y) {
      cv.Fill(x + 6, y, 4, 16, c.woodLight), cv.Fill(x + 9, y, 1, 16, c.woodDark);
      cv.Outline(x, y, 16, 16, c.ink);
    });
    Upper(kFencePost, [&](int x, int y) {
      cv.Fill(x + 6, y + 3, 4, 12, c.woodLight), cv.Fill(x + 9, y + 3, 1, 12, c.woodDark);
      cv.Outline(x, y, 16, 16, c.ink);
    });
    Upper(kSign, [&](int x, int y) {
      cv.Fill(x + 7, y + 9, 2, 7, c.woodDark);
      cv.Fill(x + 2, y + 2, 12, 8, c.woodLight);
      cv.Fill(x + 4, y + 4, 8, 1, c.woodDark), cv.Fill(x + 4, y + 6, 6, 1, c.woodDark);
      cv.Outline(x, y, 16, 16, c.ink);
    });
    Upper(kBarrel, [&](int x, int y) {
      cv.Fill(x + 3, y + 2, 10, 13, c.wood);
      // A wider block over the middle rows gives the barrel its belly. The shading column comes
      // after the hoops so that it darkens them too.
      cv.Fill(x + 2, y + 4, 12, 9, c.wood);
      cv.Fill(x + 3, y + 2, 10, 2, c.woodLight);
      cv.Fill(x + 2, y + 5, 12, 1, c.stoneDark), cv.Fill(x + 2, y + 11, 12, 1, c.stoneDark);
      cv.Fill(x + 10, y + 4, 2, 10, c.woodDark);
      cv.Outline(x, y, 16, 16, c.ink);
    });
    Upper(kCrate, [&](int x, int y) {
      cv.Fill(x + 2, y + 3, 12, 12, c.woodLight);
      cv.Frame(x + 2, y + 3, 12, 12, c.woodDark);
      cv.Line(x + 3, y + 4, x + 12, y + 13, c.woodDark);
      cv.Line(x + 12, y + 4, x + 3, y + 13, c.woodDark);
      cv.Outline(x, y, 16, 16, c.ink);
    });
    Upper(kPot, [&](int x, int y) {
      cv.Ellipse(x + 8, y + 10, 5, 5, c.brick);
      cv.Fill(x + 5, y + 3, 6, 3, c.brick);
      cv.Fill(x + 6, y + 3, 4, 1, c.brickDark);
      cv.Ellipse(x + 6, y + 9, 1, 2, c.redLight);
      cv.Outline(x, y, 16, 16, c.ink);
    });
    {
      Palette& p = cv.Pal();
      Canvas t(16, 32, p);
      t.Fill(1, 2, 14, 29, c.woodDark);
      t.Fill(2, 4, 12, 26, c.white);
      t.Fill(3, 5, 10, 6, c.flowerW);
      // The blanket covers rows 13 to 29 and so crosses the cut at row 16. Top and bottom tiles
      // must be placed directly above each other for it to look whole.
      t.Fill(2, 13, 12, 17, c.cloth);
      t.Fill(2, 13, 12, 2, c.glassLight);
      t.Fill(2, 28, 12, 2, c.clothDark);
      t.Outline(0, 0, 16, 32, c.ink);
      int x, y;
      ChipSetPainter::UpperOrigin(kBedTop, x, y);
      cv.Blit(t, 0, 0, 16, 16, x, y);
      ChipSetPainter::UpperOrigin(kBedBottom, x, y);
      cv.Blit(t, 0, 16, 16, 16, x, y);
    }
    Upper(kTable, [&](int x, int y) {
      cv.Fill(x + 1, y + 3, 14, 8, c.woodLight);
      cv.Fill(x + 1, y + 10, 14, 2, c.woodDark);
      cv.Fill(x + 2, y + 12, 2, 4, c.woodDark), cv.Fill(x + 12, y + 12, 2, 4, c.woodDark);
      cv.Ellipse(x + 8, y + 6, 2, 1, c.white);
      cv.Outline(x, y, 16, 16, c.ink);
    });
    Upper(kChair, [&](int x, int y) {
      cv.Fill(x + 4, y + 1, 8, 8, c.wood);
      cv.Fill(x + 5, y + 2, 6, 5, c.woodLight);
      cv.Fill(x + 3, y + 9, 10, 3, c.woodLight);
      cv.Fill(x + 4, y + 12, 2, 4, c.woodDark), cv.Fill(x + 10, y + 12, 2, 4, c.woodDark);
      cv.Outline(x, y, 16, 16, c.ink);
    });
    {
      Palette& p = cv.Pal();
      Canvas t(16, 32, p);
      t.Fill(1, 1, 14, 30, c.woodDark);
      uint8_t books[5] = {c.red, c.blue, c.gold, c.leaf, c.redLight};
      for (int shelf = 0; shelf < 3; ++shelf) {
        int sy = 3 + shelf * 9;
        t.Fill(2, sy, 12, 7, c.trunkDark);
        // Odd books start one row lower and are one row shorter, so their feet share the same
        // line, at sy + 6, just above the board. Adding the shelf number starts each shelf one
        // colour later; with six books and five colours, the last repeats the first.
        for (int b = 0; b < 6; ++b) t.Fill(2 + b * 2, sy + 1 + (b % 2), 2, 6 - (b % 2), books[(b + shelf) % 5]);
        t.Fill(2, sy + 7, 12, 1, c.wood);
      }
      t.Outline(0, 0, 16, 32, c.ink);
      int x, y;
      ChipSetPainter::UpperOrigin(kShelfTop, x, y);
      cv.Blit(t, 0, 0, 16, 16, x, y);
      ChipSetPainter::UpperOrigin(kShelfBottom, x, y);
      cv.Blit(t, 0, 16, 16, 16, x, y);
    }
    {
      Palette& p = cv.Pal();
      Canvas t(16, 32, p);
      t.Fill(5, 4, 6, 7, c.ink);
      t.Fill(6, 5, 4, 5, c.gold);
      t.Fill(7, 6, 2, 3, c.white);
      t.Fill(4, 3, 8, 1, c.stoneDark);
      t.Fill(7, 11, 2, 19, c.stoneDark);
      t.Fill(5, 29, 6, 2, c.stoneDark);
      t.Outline(0, 0, 16, 32, c.ink);
      int x, y;
      ChipSetPainter::UpperOrigin(kLampTop, x, y);
      cv.Blit(t, 0, 0, 16, 16, x, y);
      ChipSetPainter::UpperOrigin(kLampPost, x, y);
      cv.Blit(t, 0, 16, 16, 16, x, y);
    }
    Upper(kStump, [&](int x, int y) {
      cv.Fill(x + 3, y + 7, 10, 7, c.trunk);
      cv.Ellipse(x + 8, y + 7, 5, 2, c.woodLight);
      cv.Ellipse(x + 8, y + 7, 2, 1, c.wood);
      cv.Fill(x + 10, y + 9, 2, 5, c.trunkDark);
      cv.Outline(x, y, 16, 16, c.ink);
    });
    Upper(kFlowerPot, [&](int x, int y) {
      cv.Fill(x + 5, y + 10, 6, 5, c.brick);
      cv.Fill(x + 4, y + 9, 8, 2, c.brickDark);
      cv.Ellipse(x + 8, y + 6, 4, 3, c.leaf);
      cv.Set(x + 6, y + 5, c.flowerR), cv.Set(x + 9, y + 4, c.flowerY), cv.Set(x + 10, y + 7, c.flowerR);
      cv.Outline(x, y, 16, 16, c.ink);
    });
    Upper(kHay, [&](int x, int y) {
      cv.Ellipse(x + 8, y + 9, 7, 6, c.gold);
      for (int i = 3; i < 14; i += 3) cv.Line(x + i, y + 5, x + i - 1, y + 13, c.dirtLight);
      cv.Outline(x, y, 16, 16, c.ink);
    });
    Upper(kGrave, [&](int x, int y) {
      cv.Fill(x + 4, y + 3, 8, 12, c.stone);
      cv.Ellipse(x + 8, y + 4, 4, 2, c.stone);
      cv.Fill(x + 7, y + 5, 2, 6, c.stoneDark), cv.Fill(x + 5, y + 7, 6, 2, c.stoneDark);
      cv.Outline(x, y, 16, 16, c.ink);
    });
    Upper(kPlant, [&](int x, int y) {
      cv.Fill(x + 5, y + 11, 6, 4, c.woodDark);
      // The leaves fan out from the pot rim at (8, 11). Their tips alternate between high and low:
      // (3, 2), (6, 5), (7, 2), (10, 5) and (11, 2).
      for (int k = 0; k < 5; ++k) cv.Line(x + 8, y + 11, x + 3 + k * 2 + (k % 2), y + 2 + (k % 2) * 3, c.leaf);
      cv.Outline(x, y, 16, 16, c.ink);
    });
    // Has no ink outline, unlike the other upper tiles drawn here, so it reads as lying flat on
    // the floor.
    Upper(kRug, [&](int x, int y) {
      cv.Fill(x + 1, y + 2, 14, 12, c.carpet);
      cv.Frame(x + 2, y + 3, 12, 10, c.gold);
    });
    Upper(kFireplace, [&](int x, int y) {
      cv.Fill(x + 1, y + 1, 14, 15, c.stone);
      cv.Frame(x + 1, y + 1, 14, 15, c.stoneDark);
      cv.Fill(x + 4, y + 7, 8, 9, c.black);
      cv.Ellipse(x + 8, y + 13, 3, 3, c.flowerR);
      cv.Ellipse(x + 8, y + 13, 1, 2, c.gold);
      cv.Outline(x, y, 16, 16, c.ink);
    });
    Upper(kClock, [&](int x, int y) {
      cv.Fill(x + 4, y + 1, 8, 15, c.woodDark);
      cv.Disc(x + 8, y + 5, 3, c.white);
      cv.Line(x + 8, y + 5, x + 8, y + 3, c.ink), cv.Line(x + 8, y + 5, x + 10, y + 5, c.ink);
      cv.Fill(x + 7, y + 10, 2, 4, c.gold);
      cv.Outline(x, y, 16, 16, c.ink);
    });
    Upper(kStool, [&](int x, int y) {
      cv.Ellipse(x + 8, y + 8, 4, 2, c.woodLight);
      cv.Fill(x + 5, y + 10, 1, 5, c.woodDark), cv.Fill(x + 10, y + 10, 1, 5, c.woodDark);
      cv.Outline(x, y, 16, 16, c.ink);
    });
    Upper(kBanner, [&](int x, int y) {
      cv.Fill(x + 3, y + 1, 10, 1, c.woodDark);
      cv.Fill(x + 4, y + 2, 8, 11, c.blue);
      // Fills columns 4 to 6 and 9 to 11 of the last row, leaving 7 and 8 open as the notch
      // between the two tails.
      cv.Set(x + 4, y + 13, c.blue), cv.Set(x + 11, y + 13, c.blue), cv.Fill(x + 5, y + 13, 2, 1, c.blue), cv.Fill(x + 9, y + 13, 2, 1, c.blue);
      cv.Disc(x + 8, y + 7, 2, c.gold);
      cv.Outline(x, y, 16, 16, c.ink);
    });
  }
};

}  // namespace

// The temporary lives until the end of this statement, so Build finishes before the painter and
// colours go away; the result remains in the caller's canvas.
void PaintTownChipSet(Canvas& canvas) { Town(canvas).Build(); }

}  // namespace qav::demo
