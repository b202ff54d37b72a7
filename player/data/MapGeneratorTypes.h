// The inputs of random map generation: the generator settings of a map and the places
// that must stay reachable.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace qav {

struct TGeneratorPlace {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const TGeneratorPlace&) const = default;
};

// Layout modes (any other value carves nothing).
inline constexpr int32_t kLayoutCorridors = 0, kLayoutRooms = 1, kLayoutMaze = 2, kLayoutOpen = 3;

// Generator tile roles (index into TGeneratorSettings::tiles).
inline constexpr size_t kGenSolid = 0, kGenWall = 1, kGenUpperWall = 2, kGenFloor = 3, kGenDecoration1 = 4,
                        kGenDecoration2 = 5, kGenObject1 = 6, kGenObject2 = 10, kGenObject3 = 14;

struct TGeneratorSettings {
  int32_t mode = kLayoutCorridors;
  int32_t wide = 0;  // above 0: carved areas one tile wider to the left and upwards
  int32_t roomWidth = 4;
  int32_t roomHeight = 2;
  bool clearOuterRing = true;
  bool tallWalls = true;
  bool decoration1 = true;
  bool decoration2 = true;
  bool object2 = true;
  bool object3 = true;
  std::array<uint16_t, 18> tiles{};
};

struct TGeneratorAnchors {
  std::vector<TGeneratorPlace> events;  // in catalog order
  // Boat, ship and airship when they start on this map.
  std::array<std::optional<TGeneratorPlace>, 3> vehicles;
  std::optional<TGeneratorPlace> party;  // the lower layer's arrival tile
};

}  // namespace qav
