// The current map's run-time state: camera, substitutions, overrides and cell tests.
#include "player/world/LGD_Map.h"

#include <algorithm>

#include "player/data/DataBaseObj.h"
#include "player/data/LD_Map.h"
#include "player/data/LD_MapTree.h"
#include "player/data/MapGenerator.h"
#include "platform/Errors.h"
#include "player/world/LGD_Character.h"
#include "player/world/LGD_Panorama.h"
#include "player/world/WorldLinks.h"

namespace qav {

namespace {

// Keeps the run-time state of the current map: the camera, the tile substitutions, and the
// overrides laid over the map file's chipset, panorama and encounter rate. EnterMap resets all
// this, loads or generates the map, places the camera and rebuilds the events, while
// LoadFromStream reads saved state and reapplies it to the attached map. Attach has to supply the
// map file before EnterMap, which throws without one. Scrolling goes through SetScrollX and
// SetScrollY, which wrap or clamp, and the panorama and field link are told only when the camera
// changed. Cell tests read tiles through LowerTile and UpperTile, so substitutions affect
// passability too.
int64_t FloorMod(int64_t a, int64_t m) {
  int64_t r = a % m;
  // The remainder takes the sign of a, so -3 with m = 20 gives -3 and is lifted to 17.
  return r < 0 ? r + m : r;
}

// Lower edge variants (tile id mod 50) that open a wall-type cell under a star tile.
bool OpensWallEdge(int32_t lower) {
  switch (lower % 50) {
    case 20: case 21: case 22: case 23: case 33: case 34: case 35: case 36: case 37:
    case 42: case 43: case 45: case 46:
      return true;
    default:
      return false;
  }
}

}  // namespace

TLcfgMap::TLcfgMap() { Clear(); }

const TFieldTable& TLcfgMap::Fields() {
  static const TFieldTable table{TFieldRows{{
      IntField<&TLcfgMap::cameraX>(1, "cameraX", 0),
      IntField<&TLcfgMap::cameraY>(2, "cameraY", 0),
      IntField<&TLcfgMap::encounterOverride>(3, "encounterSteps", -1),
      IntField<&TLcfgMap::chipSetOverride>(5, "chipSetId", 0),
      BytesField<&TLcfgMap::lowerSubstitution>(21, "lowerSubstitution"),
      BytesField<&TLcfgMap::upperSubstitution>(22, "upperSubstitution"),
      StrField<&TLcfgMap::panoramaOverride>(32, "panoramaName", kOmitEmpty),
      BoolField<&TLcfgMap::panoramaScrollX>(33, "panoramaScrollX", false),
      BoolField<&TLcfgMap::panoramaScrollY>(34, "panoramaScrollY", false),
      BoolField<&TLcfgMap::panoramaAutoX>(35, "panoramaAutoX", false),
      IntField<&TLcfgMap::panoramaSpeedX>(36, "panoramaSpeedX", 0),
      BoolField<&TLcfgMap::panoramaAutoY>(37, "panoramaAutoY", false),
      IntField<&TLcfgMap::panoramaSpeedY>(38, "panoramaSpeedY", 0),
  }}};
  return table;
}

void TLcfgMap::DescribeField(int32_t code, TCatalogVarData& d, bool reading) {
  // Field 11 has no row in the table because the events belong to events_, which supplies its own
  // catalog.
  if (code != 11) {
    TTableRecord::DescribeField(code, d, reading);
    return;
  }
  TCatalog* saved = events_ ? events_->SavedCatalog() : nullptr;
  // Events are described for writing whenever a catalog exists, but for reading only when
  // readSavedEvents is set.
  if (saved && (!reading || readSavedEvents)) {
    d.SetCatalog(*saved);
    d.name = "events";
  }
}

void TLcfgMap::Clear() {
  TTableRecord::Clear();
  for (size_t i = 0; i < lowerSubstitution.size(); ++i) {
    // Each tile starts out standing for itself.
    lowerSubstitution[i] = static_cast<uint8_t>(i);
    upperSubstitution[i] = static_cast<uint8_t>(i);
  }
}

void TLcfgMap::LoadFromStream(TReadStream& s) {
  TTableRecord::LoadFromStream(s);
  // Without an attached map the fields are read, but there is nothing to apply them to.
  if (!mapFile_) return;
  // Substitutions written by another program may hold anything: keep them in the tables.
  for (auto* table : {&lowerSubstitution, &upperSubstitution})
    for (auto& v : *table) v = std::min<uint8_t>(v, 143);
  SetChipSet(ChipSetId());
  ConfigurePanorama(false);
}

void TLcfgMap::Attach(TLcfMap* mapFile, TLcfgPanorama* panorama) {
  mapFile_ = mapFile;
  panorama_ = panorama;
}

void TLcfgMap::EnterMap(const std::string& folder) {
  // Overrides and substitutions of the previous map end here, before the new map's chipset is
  // looked up.
  Clear();
  TPartyPlace party = PartyPlace();
  if (party.mapId == 0) throw Error(kInvalidMapMessage);
  if (!mapFile_) throw Error(kInvalidMapMessage);
  mapFile_->chipsets = &DataBase().chipsets;
  mapFile_->LoadMap(folder, party.mapId);
  if (mapFile_->generate) {
    SetChipSet(ChipSetId());  // the autotile joins follow the chipset picture's blend partners
    GenerateMap(*mapFile_, MapTree(), TGeneratorPlace{party.x, party.y}, chipSetGraphic_.BlendPartners());
  }
  PrepareView(party.x, party.y);
  // Comes after loading and generation, since the events are built from the finished map file.
  if (events_) events_->Rebuild(*mapFile_);
}

void TLcfgMap::PrepareView(int32_t partyX, int32_t partyY) {
  charSetGraphic_.Transparent = true;
  chipSetGraphic_.SetTransparent(true);
  if (partyLink) partyLink->RefreshSprite();
  constexpr int32_t kAnchorX = 2304, kAnchorY = 1792;
  if (partyLink) partyLink->SetCameraAnchor(kAnchorX, kAnchorY);
  // The anchor is the party's distance from the left and top edges of the view. Near the border of
  // a map that doesn't loop, SetScrollX and SetScrollY clamp the result, so the party then stands
  // off the anchor.
  SetScrollX(int64_t{partyX} * kTileUnits - kAnchorX);
  SetScrollY(int64_t{partyY} * kTileUnits - kAnchorY);
  ConfigurePanorama(true);
  SetChipSet(ChipSetId());
}

// Takes 64 bits so that callers can add or subtract before the range is enforced. On a looping
// axis -10 becomes span - 10; otherwise it becomes 0.
void TLcfgMap::SetScrollX(int64_t a) {
  const int64_t span = int64_t{Width()} * kTileUnits;
  if (HorizontalLoop() && span > 0)
    cameraX = static_cast<int32_t>(FloorMod(a, span));
  else  // a map narrower than the screen keeps its camera at 0
    cameraX = static_cast<int32_t>(std::clamp<int64_t>(a, 0, std::max<int64_t>(0, span - kScreenUnitsX)));
}

void TLcfgMap::SetScrollY(int64_t a) {
  const int64_t span = int64_t{Height()} * kTileUnits;
  if (VerticalLoop() && span > 0)
    cameraY = static_cast<int32_t>(FloorMod(a, span));
  else
    cameraY = static_cast<int32_t>(std::clamp<int64_t>(a, 0, std::max<int64_t>(0, span - kScreenUnitsY)));
}

void TLcfgMap::Followed(int32_t dx, int32_t dy) {
  if (panorama_) {
    // The panorama gets the new camera position before it is told of the movement.
    panorama_->SetCamera(cameraX, cameraY);
    if (dx != 0) panorama_->FollowX(dx);
    if (dy != 0) panorama_->FollowY(dy);
  }
  if (fieldLink) fieldLink->CameraMoved(dx, dy);
}

bool TLcfgMap::ScrollRight(int32_t n) {
  const int32_t old = cameraX;
  SetScrollX(int64_t{cameraX} + n);
  // At the edge the clamp gives back the old value, so false tells the caller that nothing
  // scrolled and no one is notified.
  if (cameraX == old) return false;
  Followed(n, 0);
  return true;
}

bool TLcfgMap::ScrollLeft(int32_t n) {
  const int32_t old = cameraX;
  SetScrollX(int64_t{cameraX} - n);
  if (cameraX == old) return false;
  // Steps to the left, and upward in ScrollUp, are passed on as negative amounts.
  Followed(-n, 0);
  return true;
}

bool TLcfgMap::ScrollDown(int32_t n) {
  const int32_t old = cameraY;
  SetScrollY(int64_t{cameraY} + n);
  if (cameraY == old) return false;
  Followed(0, n);
  return true;
}

bool TLcfgMap::ScrollUp(int32_t n) {
  const int32_t old = cameraY;
  SetScrollY(int64_t{cameraY} - n);
  if (cameraY == old) return false;
  Followed(0, -n);
  return true;
}

int32_t TLcfgMap::LowerTile(int32_t x, int32_t y) const {
  if (!mapFile_) return -1;
  const int32_t id = mapFile_->lower.Tile(x, y);
  if (id < 5000) return id;
  // Ids past the 144 plain tiles are held to the last one.
  return 5000 + lowerSubstitution[static_cast<size_t>(std::min(id - 5000, 143))];
}

int32_t TLcfgMap::UpperTile(int32_t x, int32_t y) const {
  if (!mapFile_) return -1;
  const int32_t id = mapFile_->upper.Tile(x, y);
  if (id < 10000) return id;
  return 10000 + upperSubstitution[static_cast<size_t>(std::min(id - 10000, 143))];
}

// Layer 0 is the lower table, any other value the upper one.
void TLcfgMap::SubstituteTile(int layer, int from, int to) {
  auto& table = layer == 0 ? lowerSubstitution : upperSubstitution;
  const uint8_t value = static_cast<uint8_t>(std::clamp(to, 0, 143));
  // Compares the current values, not the indexes, so substitutions chain: 3 to 5 and then 5 to 8
  // turns both tiles 3 and 5 into 8. Tiles merged this way can't be told apart by a later call.
  for (auto& v : table)
    if (v == from) v = value;
}

bool TLcfgMap::HorizontalLoop() const { return mapFile_ && (mapFile_->looping & kLoopHorizontal) != 0; }
bool TLcfgMap::VerticalLoop() const { return mapFile_ && (mapFile_->looping & kLoopVertical) != 0; }
int32_t TLcfgMap::Width() const { return mapFile_ ? mapFile_->width : 0; }
int32_t TLcfgMap::Height() const { return mapFile_ ? mapFile_->height : 0; }

// A looping axis accepts any coordinate, so callers still need WrapX or WrapY before using it as a
// cell.
bool TLcfgMap::InMap(int32_t x, int32_t y) const {
  return (HorizontalLoop() || (x >= 0 && x < Width())) && (VerticalLoop() || (y >= 0 && y < Height()));
}

// On a looping map 20 wide, -1 becomes 19. Without looping the value comes back unchanged, even
// outside the map.
int32_t TLcfgMap::WrapX(int32_t x) const {
  return HorizontalLoop() && Width() > 0 ? static_cast<int32_t>(FloorMod(x, Width())) : x;
}

int32_t TLcfgMap::WrapY(int32_t y) const {
  return VerticalLoop() && Height() > 0 ? static_cast<int32_t>(FloorMod(y, Height())) : y;
}

// Tells whether the cell's tiles allow direction d. Without a chipset, or with d outside 0..7,
// nothing is passable.
bool TLcfgMap::Passable(int32_t x, int32_t y, int32_t excludedEventId, int d) const {
  if (d < 0 || d > 7 || !chipSet_) return false;
  const int32_t lower = LowerTile(x, y);
  int32_t upper = UpperTile(x, y);
  if (events_) {
    const TLcfgCharacter* shown = nullptr;
    for (size_t i = 0; i < events_->Count(); ++i) {
      const TLcfgCharacter* e = events_->At(i);
      // An event without a sprite name shows a chipset tile, so on the lowest layer it counts as
      // part of the ground. If several match, the last one wins; the excluded id lets a caller
      // leave out one event.
      if (e && e->active && e->x == x && e->y == y && !e->through && e->layer == kLayerBelow &&
          e->spriteName.empty() && e->ID != excludedEventId)
        shown = e;
    }
    if (shown) {
      const int32_t tile = 10000 + std::clamp(shown->spriteIndex, 0, 143);
      // The event's tile replaces the map's upper tile only if it lacks kPassAbove; otherwise the
      // map's own tile still decides.
      if ((chipSet_->UpperFlagsOfTile(tile) & kPassAbove) == 0) upper = tile;
    }
  }
  const uint8_t fl = chipSet_->LowerFlagsOfTile(lower);
  const uint8_t fu = chipSet_->UpperFlagsOfTile(upper);
  // A straight direction tests its own bit; a diagonal is satisfied by any one of the
  // kPassDirections bits.
  const uint8_t mask = d < 4 ? static_cast<uint8_t>(1u << d) : kPassDirections;
  if ((fu & mask) == 0) return false;
  // An upper tile that isn't drawn above decides alone. Under one that is, the lower tile must
  // agree too, or be a wall type with an open edge: 4070 % 50 = 20 is such a variant.
  if ((fu & kPassAbove) == 0) return true;
  if ((fl & mask) != 0) return true;
  return (fl & kPassWall) != 0 && lower >= 0 && OpensWallEdge(lower);
}

// Returns 0 when no event is there and the last match when there are several. Inactive events
// count as well.
int32_t TLcfgMap::EventIdAt(int32_t x, int32_t y) const {
  int32_t id = 0;
  if (events_)
    for (size_t i = 0; i < events_->Count(); ++i)
      if (const TLcfgCharacter* e = events_->At(i); e && e->x == x && e->y == y) id = e->ID;
  return id;
}

namespace {

// The vehicles standing on the party's map, in vehicle order.
std::array<TLcfgCharacter*, 3> VehiclesHere(const TLcfgMap& map, int32_t partyMap) {
  // Matches are packed to the front and the rest stays null: with only vehicle 3 here, it is entry
  // 0. Character relies on this for its indexes.
  std::array<TLcfgCharacter*, 3> list{};
  size_t n = 0;
  for (int v = 1; v <= 3; ++v)
    if (TLcfgCharacter* c = map.VehicleCharacter(v); c && c->mapId == partyMap) list[n++] = c;
  return list;
}

}  // namespace

// Must agree with the order in Character: events, then the party, then the vehicles on its map.
// Without a party the vehicles are left out.
size_t TLcfgMap::CharacterCount() const {
  size_t n = events_ ? events_->Count() : 0;
  TLcfgCharacter* party = PartyCharacter();
  if (!party) return n;
  for (TLcfgCharacter* v : VehiclesHere(*this, party->mapId)) n += v ? 1 : 0;
  return n + 1;
}

TLcfgCharacter* TLcfgMap::Character(size_t index) const {
  const size_t events = events_ ? events_->Count() : 0;
  if (index < events) return events_->At(index);
  TLcfgCharacter* party = PartyCharacter();
  if (!party) return nullptr;
  if (index == events) return party;
  // With 5 events, index 5 is the party and 6 to 8 are the vehicle slots; a slot with no vehicle
  // gives null.
  const size_t v = index - events - 1;
  return v < 3 ? VehiclesHere(*this, party->mapId)[v] : nullptr;
}

int32_t TLcfgMap::EncounterSteps() const {
  // Only -1 means "no override", so 0 is a real setting and is returned as such.
  if (encounterOverride != -1) return encounterOverride;
  const TLcfMapTreeItem* node = mapFile_ ? MapTree().Find(mapFile_->ID) : nullptr;
  return node ? node->encounterRate : 0;
}

void TLcfgMap::SetChipSet(int32_t id) {
  // The id is stored as the override, so reapplying ChipSetId() pins the map's own chipset there.
  // An id of 0 removes the override, which is why the next line looks up ChipSetId() and not id.
  chipSetOverride = id;
  chipSet_ = &DataBase().chipsets.ById(ChipSetId());
  chipSetGraphic_.SetChipSet(chipSet_);
}

int32_t TLcfgMap::ChipSetId() const {
  if (chipSetOverride != 0) return chipSetOverride;
  return mapFile_ ? mapFile_->chipsetId : 0;
}

void TLcfgMap::SetPanorama(const std::string& name, bool scrollX, bool scrollY, bool autoX, int32_t speedX,
                           bool autoY, int32_t speedY) {
  // The name in force is compared before and after, so the picture is reloaded only if it really
  // changes. An empty name returns to the map's own panorama and settings.
  const std::string before = PanoramaName();
  panoramaOverride = name;
  panoramaScrollX = scrollX;
  panoramaScrollY = scrollY;
  panoramaAutoX = autoX;
  panoramaSpeedX = speedX;
  panoramaAutoY = autoY;
  panoramaSpeedY = speedY;
  ConfigurePanorama(PanoramaName() != before);
}

std::string TLcfgMap::PanoramaName() const {
  if (!panoramaOverride.empty()) return panoramaOverride;
  return mapFile_ ? mapFile_->panoramaName : std::string();
}
bool TLcfgMap::PanoramaUsed() const { return !panoramaOverride.empty() || (mapFile_ && mapFile_->panorama); }
bool TLcfgMap::PanoramaScrollX() const {
  return !panoramaOverride.empty() ? panoramaScrollX : mapFile_ && mapFile_->panoramaLoopX;
}
bool TLcfgMap::PanoramaScrollY() const {
  return !panoramaOverride.empty() ? panoramaScrollY : mapFile_ && mapFile_->panoramaLoopY;
}
// The names are shifted between the two sources: the map file's panoramaScrollX matches
// panoramaAutoX here, and its panoramaLoopX matches panoramaScrollX.
bool TLcfgMap::PanoramaAutoX() const {
  return !panoramaOverride.empty() ? panoramaAutoX : mapFile_ && mapFile_->panoramaScrollX;
}
bool TLcfgMap::PanoramaAutoY() const {
  return !panoramaOverride.empty() ? panoramaAutoY : mapFile_ && mapFile_->panoramaScrollY;
}
int32_t TLcfgMap::PanoramaSpeedX() const {
  return !panoramaOverride.empty() ? panoramaSpeedX : mapFile_ ? mapFile_->panoramaSpeedX : 0;
}
int32_t TLcfgMap::PanoramaSpeedY() const {
  return !panoramaOverride.empty() ? panoramaSpeedY : mapFile_ ? mapFile_->panoramaSpeedY : 0;
}

void TLcfgMap::ConfigurePanorama(bool reload) {
  if (!panorama_) return;
  // Each pair is passed with the vertical value first, height before width; a swap would still
  // compile.
  panorama_->Configure(PanoramaName(), PanoramaUsed(), Height(), Width(), PanoramaSpeedY(), PanoramaSpeedX(), true,
                       false, VerticalLoop(), HorizontalLoop(), PanoramaAutoY(), PanoramaAutoX(), PanoramaScrollY(),
                       PanoramaScrollX());
  if (reload) panorama_->LoadPanorama();
  panorama_->SetCamera(cameraX, cameraY);
  panorama_->SetOffsetX(cameraX);
  panorama_->SetOffsetY(cameraY);
  panorama_->Parallax();
}

}  // namespace qav
