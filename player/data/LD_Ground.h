// Terrains of the database (section 16): step damage, encounters, vehicles, backdrops, battle grid.
#pragma once
#include <cstdint>
#include <string>

#include "player/data/FieldTable.h"
#include "player/data/LD_Music.h"

namespace qav {

inline constexpr const char* kTerrainNotFound = "指定的地形為無效。";

class TLcfGroundItem : public TTableRecord<TLcfGroundItem, TCatalogItem> {
public:
  explicit TLcfGroundItem(int32_t id) : TTableRecord(id) { Clear(); }
  static const TFieldTable& Fields();

  std::string name;
  int32_t damage = 0;  // per step; negative heals
  int32_t encounterRate = 100;
  std::string backdrop;  // folder Backdrop
  bool boatPass = false;
  bool shipPass = false;
  bool airshipPass = true;
  bool airshipLand = true;
  uint8_t bushDepth = 0;
  TLcfSound footstep;
  bool footstepOnDamage = false;
  int32_t backgroundKind = 0;  // 0 the backdrop picture, 1 the frame pictures
  std::string frame1;          // folder Frame
  bool frame1ScrollH = false;
  bool frame1ScrollV = false;
  int32_t frame1SpeedH = 0;
  int32_t frame1SpeedV = 0;
  bool frame2Used = false;
  std::string frame2;
  bool frame2ScrollH = false;
  bool frame2ScrollV = false;
  int32_t frame2SpeedH = 0;
  int32_t frame2SpeedV = 0;
  int32_t specialBattles = 0;  // bit 0 first strike, 1 back attack, 2 surround, 3 pincer
  int32_t firstStrikeChance = 15;
  int32_t backAttackChance = 10;
  int32_t surroundChance = 10;
  int32_t pincerChance = 5;
  int32_t unknown45 = 0;
  int32_t gridTop = 120;       // pixels
  int32_t gridAngle = 392;     // thousandths of a radian
  int32_t gridWidth = 16000;   // thousandths
};

class TLcfGround : public TCatalogOf<TLcfGroundItem> {
public:
  TLcfGround() : TCatalogOf(kTerrainNotFound) {}
};

}  // namespace qav
