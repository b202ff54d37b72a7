// Random maps: building both layers of a map whose generate flag is set, on every entry.
#pragma once
#include <cstdint>
#include <optional>

#include "player/data/AutotileEdges.h"
#include "player/data/MapGeneratorTypes.h"

namespace qav {

class TLcfMap;
class TLcfMapTree;

// The settings of `map` for one pass: the upper pass takes generator tiles 0, 2 and
// 6..17, the lower pass tiles 0..5 (the others 0).
TGeneratorSettings GeneratorSettings(const TLcfMap& map, bool upperPass);
// The map's events and the vehicles that start on it (the tree's start positions).
TGeneratorAnchors GeneratorAnchors(const TLcfMap& map, const TLcfMapTree& tree);

// Generates the upper layer, then the lower one with the party's arrival tile as an
// anchor. A map too small for random anchors (narrower than 3 or lower than 4 tiles)
// stays as stored, noted in the play log; false then. Never writes the map file.
bool GenerateMap(TLcfMap& map, const TLcfMapTree& tree, std::optional<TGeneratorPlace> party,
                 const TBlendPartners& partners);

}  // namespace qav
