// TLcfgMap: the run-time state of the current map (camera, tile substitutions, overrides)
// and the questions moving characters ask of it (inside, passable, who stands where).
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "player/data/FieldTable.h"
#include "player/world/GR_CharSet.h"
#include "player/world/GR_ChipSet.h"

namespace qav {

class TLcfgSystem;

class TLcfMap;
class TLcfChipSetItem;
class TLcfgCharacter;
class TLcfgPanorama;
class TMapEventList;

// Camera units: 1/16 pixel; a tile is 256, the screen 20 x 15 tiles.
inline constexpr int32_t kTileUnits = 256;
inline constexpr int32_t kScreenUnitsX = 20 * kTileUnits;
inline constexpr int32_t kScreenUnitsY = 15 * kTileUnits;
inline constexpr const char* kInvalidMapMessage = "指定的地圖為無效。";

// Passability test directions: the direction bits, and 4 for a test without direction.
inline constexpr int kPassDown = 0, kPassLeft = 1, kPassRight = 2, kPassUp = 3, kPassAny = 4;

class TLcfgMap : public TTableRecord<TLcfgMap> {
public:
  TLcfgMap();
  static const TFieldTable& Fields();
  // Every field to its default, both substitution tables to the identity.
  void Clear() override;
  // Code 11 is the run-time event list (when one is attached that is saved).
  void DescribeField(int32_t code, TCatalogVarData& d, bool reading) override;
  void Reset() { Clear(); }
  // After the chunks of a saved game: the chipset and panorama overrides take effect.
  void LoadFromStream(TReadStream& s) override;

  // The map file (not owned) and the panorama (not owned) this state works with.
  void Attach(TLcfMap* mapFile, TLcfgPanorama* panorama);
  // The system state the map's characters read and change (switches, the frame count,
  // message options); not owned, set by the owner of both. Null: none.
  TLcfgSystem* system = nullptr;
  TLcfMap* MapFile() const { return mapFile_; }
  void SetEventList(TMapEventList* events) { events_ = events; }
  TMapEventList* EventList() const { return events_; }

  // Rebuilds everything for the party's current map (see WorldLinks); loads the map
  // file from `folder`. Raises kInvalidMapMessage for map id 0.
  void EnterMap(const std::string& folder);
  // The graphics part of entering: chipset record, tile and sprite transparency,
  // camera for the party at (partyX, partyY), panorama.
  void PrepareView(int32_t partyX, int32_t partyY);

  void SetScrollX(int64_t units);
  void SetScrollY(int64_t units);
  bool ScrollRight(int32_t units);
  bool ScrollLeft(int32_t units);
  bool ScrollDown(int32_t units);
  bool ScrollUp(int32_t units);
  int32_t ScrollX() const { return cameraX; }
  int32_t ScrollY() const { return cameraY; }

  int32_t LowerTile(int32_t x, int32_t y) const;
  int32_t UpperTile(int32_t x, int32_t y) const;
  void SubstituteTile(int layer, int from, int to);

  bool InMap(int32_t x, int32_t y) const;
  int32_t WrapX(int32_t x) const;
  int32_t WrapY(int32_t y) const;
  bool Passable(int32_t x, int32_t y, int32_t excludedEventId, int direction) const;
  int32_t EventIdAt(int32_t x, int32_t y) const;
  size_t CharacterCount() const;
  TLcfgCharacter* Character(size_t index) const;

  int32_t EncounterSteps() const;
  void SetEncounterSteps(int32_t n) { encounterOverride = n; }
  // Stores the override, looks the record up (raising the chipset lookup's error) and
  // hands it to the tile graphic.
  void SetChipSet(int32_t id);
  int32_t ChipSetId() const;
  const TLcfChipSetItem* ChipSet() const { return chipSet_; }
  void SetPanorama(const std::string& name, bool scrollX, bool scrollY, bool autoX, int32_t speedX, bool autoY,
                   int32_t speedY);

  // Panorama settings in force: the overrides while the override name is set.
  std::string PanoramaName() const;
  bool PanoramaUsed() const;
  bool PanoramaScrollX() const;
  bool PanoramaScrollY() const;
  bool PanoramaAutoX() const;
  bool PanoramaAutoY() const;
  int32_t PanoramaSpeedX() const;
  int32_t PanoramaSpeedY() const;
  // Configures the panorama from the settings in force; reloads its image when asked.
  void ConfigurePanorama(bool reload);

  TLcfChipSetGraphic& ChipSetGraphic() { return chipSetGraphic_; }
  TLcfCharSetGraphic& CharSetGraphic() { return charSetGraphic_; }
  bool HorizontalLoop() const;
  bool VerticalLoop() const;
  int32_t Width() const;
  int32_t Height() const;

  // Persistent fields.
  int32_t cameraX = 0;
  int32_t cameraY = 0;
  int32_t encounterOverride = -1;
  int32_t chipSetOverride = 0;
  std::array<uint8_t, 144> lowerSubstitution{};
  std::array<uint8_t, 144> upperSubstitution{};
  std::string panoramaOverride;
  bool panoramaScrollX = false;
  bool panoramaScrollY = false;
  bool panoramaAutoX = false;
  int32_t panoramaSpeedX = 0;
  bool panoramaAutoY = false;
  int32_t panoramaSpeedY = 0;

  // Not saved: whether a load reads the saved event list (code 11). A save made before
  // the map file changed keeps the events fresh from the file instead.
  bool readSavedEvents = true;

private:
  void Followed(int32_t dx, int32_t dy);

  TLcfMap* mapFile_ = nullptr;
  TLcfgPanorama* panorama_ = nullptr;
  TMapEventList* events_ = nullptr;
  const TLcfChipSetItem* chipSet_ = nullptr;
  TLcfChipSetGraphic chipSetGraphic_;
  TLcfCharSetGraphic charSetGraphic_;
};

}  // namespace qav
