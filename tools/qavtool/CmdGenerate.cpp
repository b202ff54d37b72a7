// qavtool generate GAME MAP SEED OUT.png: lays out a map with its random generator
// settings, as entering it in the game would, and draws both layers to a picture.
#include <charconv>
#include <ostream>

#include "platform/common/Files.h"
#include "player/core/Assets.h"
#include "player/core/Paths.h"
#include "player/core/Random.h"
#include "player/data/DataBaseObj.h"
#include "player/data/LD_Map.h"
#include "player/data/LD_MapTree.h"
#include "player/data/MapGenerator.h"
#include "player/graphics/NimbraBitmap.h"
#include "player/graphics/NimbraPng.h"
#include "player/world/GR_ChipSet.h"
#include "tools/qavtool/Command.h"

namespace qav::tool {
namespace {

template <typename T>
bool ParseNumber(const std::string& text, T& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

// The side of a tile in the picture: 16 pixels, halved until the picture fits the
// limit on picture sizes; 0 when even 1 pixel per tile does not.
int TileSide(int32_t w, int32_t h) {
  for (int side = 16; side >= 1; side /= 2)
    if (uint64_t(w) * side * uint64_t(h) * side <= ImagePixelLimit()) return side;
  return 0;
}

int Run(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  std::vector<std::string> words;
  std::string rtp;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--rtp" && i + 1 < args.size())
      rtp = args[++i];
    else
      words.push_back(args[i]);
  }
  int32_t mapId = 0;
  uint64_t seed = 0;
  if (words.size() != 4 || !ParseNumber(words[1], mapId) || mapId < 1 || !ParseNumber(words[2], seed))
    return UsageError(*FindCommand("generate"), err);
  const std::string& game = words[0];
  const std::string& output = words[3];
  if (!rtp.empty()) SetRuntimePackageOverride(rtp);

  TLcfMap map;
  TLcfChipSetGraphic chips;
  try {
    SetGameFolder(game);
    DataBase().LoadDatabase(GameFolder());
    MapTree().LoadMapTree(GameFolder());
    map.chipsets = &DataBase().chipsets;
    map.LoadMap(GameFolder(), mapId);
    chips.SetChipSet(&DataBase().chipsets.ById(map.chipsetId));
    chips.SetTransparent(true);  // as on the field: colour 0 of a tile shows what lies below
  } catch (const std::exception& e) {
    err << "qavtool generate: " << e.what() << '\n';
    return kExitFailure;
  }
  if (!map.generate) err << "qavtool generate: note: map " << mapId << " is not marked for generation\n";
  // The party stands where the game starts it when that is on this map.
  const TLcfMapStartPosition& start = MapTree().startPositions;
  std::optional<TGeneratorPlace> party;
  if (start.MapId(TLcfMapStartPosition::kParty) == mapId)
    party = TGeneratorPlace{start.X(TLcfMapStartPosition::kParty), start.Y(TLcfMapStartPosition::kParty)};
  SeedRandom(seed);
  if (!GenerateMap(map, MapTree(), party, chips.BlendPartners()))
    err << "qavtool generate: note: the map is too small to generate; drawn as stored\n";

  const int side = TileSide(map.lower.Width(), map.lower.Height());
  if (side == 0) {
    err << "qavtool generate: the map is too large to draw\n";
    return kExitFailure;
  }
  TNimbraBoard board(map.lower.Width() * side, map.lower.Height() * side);
  board.ClearBoard();
  for (int32_t y = 0; y < map.lower.Height(); ++y)
    for (int32_t x = 0; x < map.lower.Width(); ++x) {
      chips.DrawTile(board, x * side, y * side, map.lower.Tile(x, y), 0, side);
      chips.DrawTile(board, x * side, y * side, map.upper.Tile(x, y), 0, side);
    }
  std::string why;
  try {
    if (!platform::WriteFileAtomic(output, TNimbraPng::Save(BoardToBitmap(board)), &why)) {
      err << output << ": error: " << why << '\n';
      return kExitFailure;
    }
  } catch (const std::exception& e) {
    err << output << ": error: " << e.what() << '\n';
    return kExitFailure;
  }
  out << output << ": map " << mapId << ", " << map.lower.Width() << 'x' << map.lower.Height() << " tiles, seed "
      << seed << '\n';
  return kExitOk;
}

const Registrar kGenerate{{"generate", "GAME MAP SEED OUT.png [--rtp DIR]",
                           "lay out map MAP of the game folder GAME with its random generator settings and "
                           "seed SEED, as entering it would, and draw it to a PNG picture (the chipset is "
                           "looked up in GAME, then in the run-time package)",
                           Run}};

}  // namespace
}  // namespace qav::tool
