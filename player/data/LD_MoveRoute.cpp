// Move route record and its command block encoding.
#include "player/data/LD_MoveRoute.h"

#include <algorithm>

namespace qav {

namespace {

// The commands are held decoded and stored as their encoded block and its size.
int32_t RouteSize(const TLcfMoveRoute& r) { return static_cast<int32_t>(EncodeMoveRoute(r.commands).size()); }
// Encodes the commands afresh, as RouteSize does, so the written size and block agree even when
// routeSize still holds an older value.
std::vector<uint8_t> RouteBlock(const TLcfMoveRoute& r) { return EncodeMoveRoute(r.commands); }
// The size read before bounds the decoding: never more than the block holds.
void LoadRoute(TLcfMoveRoute& r, std::span<const uint8_t> block) {
  // A negative size becomes 0 before the cast, which would otherwise turn -1 into a huge count.
  // With a 6-byte block, routeSize 10 gives 6 and routeSize 4 leaves the last two bytes undecoded.
  size_t n = std::min<size_t>(static_cast<size_t>(std::max(r.routeSize, 0)), block.size());
  DecodeMoveRoute(block.first(n), r.commands);
}

}  // namespace

const TFieldTable& TLcfMoveRoute::Fields() {
  using R = TLcfMoveRoute;
  // Field 11 has to be read before field 12, because LoadRoute takes its limit from routeSize;
  // with a size of 0 the route decodes as empty.
  static const TFieldTable table{TFieldRows{{
      ConvertField<&R::routeSize, &RouteSize>(11, "routeSize", 0),
      ConvertField<&LoadRoute, &RouteBlock>(12, "routeBlock", kWriteEmpty).With(TFieldHint::MoveRoute),
      BoolField<&TLcfMoveRoute::repeat>(21, "repeat", true),
      BoolField<&TLcfMoveRoute::skip>(22, "skip", false),
  }}};
  return table;
}

void TLcfMoveRoute::Clear() {
  TTableRecord::Clear();
  // No row binds commands directly, only through the conversion functions, so the list is emptied
  // here.
  commands.clear();
}

void TLcfMoveRoute::Assign(const TCatalogBaseItem& source) {
  // A source of another type leaves this route unchanged, without an error.
  if (auto* r = dynamic_cast<const TLcfMoveRoute*>(&source)) *this = *r;
}

bool TLcfMoveRoute::SameCommands(const TLcfMoveRoute& other) const {
  // Parameters are ignored: two switch-on commands with switchId 1 and 7 count as the same. The
  // four-iterator form also compares the lengths.
  return std::equal(commands.begin(), commands.end(), other.commands.begin(), other.commands.end(),
                    [](const TLcfMoveRouteItem& a, const TLcfMoveRouteItem& b) { return a.code == b.code; });
}

void TLcfMoveRoute::SetFromBlock(std::span<const uint8_t> block) {
  // Decoding into a local list keeps the old commands intact if the block ends too early and the
  // read throws.
  std::vector<TLcfMoveRouteItem> decoded;
  DecodeMoveRoute(block, decoded);
  commands = std::move(decoded);
}

void DecodeMoveRoute(std::span<const uint8_t> block, std::vector<TLcfMoveRouteItem>& out) {
  // When a read throws, out has already lost its old content and holds the commands completed so
  // far.
  out.clear();
  TReadStream s(block);
  while (!s.AtLimit()) {
    TLcfMoveRouteItem m;
    m.code = ReadCompressedInt(s);
    switch (m.code) {
      case kMoveSwitchOn:
      case kMoveSwitchOff: m.switchId = ReadCompressedInt(s); break;
      case kMoveChangeGraphic:
        m.name = ReadCompressedString(s);
        m.index = ReadCompressedInt(s);
        break;
      case kMovePlaySound:
        m.name = ReadCompressedString(s);
        m.volume = ReadCompressedInt(s);
        m.tempo = ReadCompressedInt(s);
        m.balance = ReadCompressedInt(s);
        break;
      // Any other code is taken to have no parameters. A new code with parameters needs a case
      // here and in EncodeMoveRoute, or its parameters would be read as further codes.
      default: break;
    }
    out.push_back(std::move(m));
  }
}

std::vector<uint8_t> EncodeMoveRoute(const std::vector<TLcfMoveRouteItem>& commands) {
  TWriteStream w;
  for (const auto& m : commands) {
    // The order of writes must mirror the reads in DecodeMoveRoute: switch-on for switch 5 is 32,
    // then 5.
    WriteCompressedInt(w, m.code);
    switch (m.code) {
      case kMoveSwitchOn:
      case kMoveSwitchOff: WriteCompressedInt(w, m.switchId); break;
      case kMoveChangeGraphic:
        WriteCompressedString(w, m.name);
        WriteCompressedInt(w, m.index);
        break;
      case kMovePlaySound:
        WriteCompressedString(w, m.name);
        WriteCompressedInt(w, m.volume);
        WriteCompressedInt(w, m.tempo);
        WriteCompressedInt(w, m.balance);
        break;
      default: break;
    }
  }
  return w.Take();
}

}  // namespace qav
