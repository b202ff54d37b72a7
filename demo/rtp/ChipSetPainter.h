// Paints the parts of a 480 x 256 chipset picture: water, animated tiles, terrain autotiles and single tiles.
#pragma once
#include <functional>

#include "demo/rtp/Canvas.h"

namespace qav::demo {

// A seamless 16 x 16 texture: colour index for a pixel (coordinates taken mod 16).
using Texture = std::function<uint8_t(int x, int y)>;

struct WaterLook {
  Texture Shore;          // what lies outside the water at its edges
  uint8_t Dark, Body, Light, Foam, Rim;
};

class ChipSetPainter {
public:
  explicit ChipSetPainter(Canvas& canvas) : c_(canvas) {}

  // Water kind 0 or 1 edge pieces (three frames) and, for kind 0, the shared body and deep corners.
  void Water(int kind, const WaterLook& look);
  // The body and deep corners of water kind 2.
  void DeepWater(const WaterLook& look);
  // Animated tile column `kind` (0..2): four 16 x 16 frames stacked downwards.
  void Animated(int kind, const std::function<void(Canvas&, int x, int y, int frame)>& paint);
  // Terrain autotile `kind`: `inner` inside, `outer` around it, `rim` along its edge (0: none).
  void Terrain(int kind, const Texture& inner, const Texture& outer, uint8_t rim);
  // Top-left corner of plain lower tile n and of upper tile n.
  static void LowerOrigin(int n, int& x, int& y);
  static void UpperOrigin(int n, int& x, int& y);
  // Fills a 16 x 16 block with a texture.
  void Tile(int x, int y, const Texture& t);

private:
  Canvas& c_;
};

}  // namespace qav::demo
