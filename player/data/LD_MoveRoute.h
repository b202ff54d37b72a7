// Move routes: a block of move commands with the repeat and skip flags.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "player/data/FieldTable.h"

namespace qav {

// Move command codes that carry parameters.
inline constexpr int32_t kMoveSwitchOn = 32;
inline constexpr int32_t kMoveSwitchOff = 33;
inline constexpr int32_t kMoveChangeGraphic = 34;
inline constexpr int32_t kMovePlaySound = 35;

struct TLcfMoveRouteItem {
  int32_t code = 0;
  int32_t switchId = 0;  // 32, 33
  std::string name;      // 34 charset name, 35 sound file name
  int32_t index = 0;     // 34 charset index
  int32_t volume = 0;    // 35
  int32_t tempo = 0;     // 35
  int32_t balance = 0;   // 35
  bool operator==(const TLcfMoveRouteItem&) const = default;
};

class TLcfMoveRoute : public TTableRecord<TLcfMoveRoute> {
public:
  TLcfMoveRoute() { Clear(); }
  static const TFieldTable& Fields();

  void Clear() override;
  void Assign(const TCatalogBaseItem& source) override;

  size_t Count() const { return commands.size(); }
  const TLcfMoveRouteItem* Command(size_t i) const { return i < commands.size() ? &commands[i] : nullptr; }
  // The same number of commands with the same codes in the same order.
  bool SameCommands(const TLcfMoveRoute& other) const;
  // Replaces the commands with those decoded from a raw block (EReadError when
  // the block ends inside a command).
  void SetFromBlock(std::span<const uint8_t> block);

  std::vector<TLcfMoveRouteItem> commands;
  bool repeat = true;
  bool skip = false;
  // The route's byte count as the file gave it: it bounds the block's decoding.
  int32_t routeSize = 0;
};

void DecodeMoveRoute(std::span<const uint8_t> block, std::vector<TLcfMoveRouteItem>& out);
std::vector<uint8_t> EncodeMoveRoute(const std::vector<TLcfMoveRouteItem>& commands);

}  // namespace qav
