// System settings of the database: vehicles, system pictures, the initial party,
// menu commands, system music and sounds, transitions and the battle-test party.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "player/data/FieldTable.h"
#include "player/data/LD_Music.h"

namespace qav {

// One member of the battle-test party.
class TLcfTestPlayerItem : public TTableRecord<TLcfTestPlayerItem, TCatalogItem> {
public:
  explicit TLcfTestPlayerItem(int32_t id) : TTableRecord(id) { Clear(); }
  static const TFieldTable& Fields();
  // Equipment slot 0..4 (weapon, shield, armour, helmet, accessory); 0 outside.
  uint16_t Equipment(int slot) const;

  int32_t actorId;
  int32_t level;
  uint16_t weapon, shield, armour, helmet, accessory;  // item IDs
};

class TLcfTestPlayer : public TCatalogOf<TLcfTestPlayerItem> {};

// Main-menu command numbers (code 27).
inline constexpr int16_t kMenuItems = 1, kMenuSkills = 2, kMenuEquipment = 3, kMenuSave = 4, kMenuStatus = 5,
                         kMenuRow = 6, kMenuOrder = 7, kMenuBattleMode = 8;

class TLcfSystem : public TTableRecord<TLcfSystem> {
public:
  TLcfSystem() { Clear(); }
  static const TFieldTable& Fields();
  void Clear() override;

  // Entry i of the initial party / the menu commands; 0 when i is outside
  // 0 .. count - 1 or beyond the entries the block holds.
  int32_t PartyMember(int i) const;
  int32_t MenuCommand(int i) const;
  // The counts, bounded by the entries the blocks hold.
  int32_t PartyCount() const;
  int32_t MenuCommandCount() const;

  int32_t formatVersion;  // 10, not read by the player
  std::string boatName, shipName, airshipName;
  int32_t boatIndex, shipIndex, airshipIndex;
  std::string titlePicture, gameOverPicture, systemGraphic, battleSystemGraphic;
  int32_t partySize;
  std::vector<uint8_t> party;  // 16-bit actor IDs
  int32_t menuCount;
  std::vector<uint8_t> menu;   // 16-bit command numbers
  TLcfMusic titleMusic, battleMusic, victoryMusic, innMusic, boatMusic, shipMusic, airshipMusic, gameOverMusic;
  TLcfSound cursorSound, decisionSound, cancelSound, buzzerSound, battleStartSound, escapeSound,
      enemyAttackSound, enemyDamagedSound, allyDamagedSound, evasionSound, enemyDefeatedSound, itemUseSound;
  uint8_t teleportErase, teleportShow, battleStartErase, battleStartShow, battleEndErase, battleEndShow;
  int32_t windowTiling;  // 0 stretch the skin's background, otherwise tile it
  int32_t messageFont;
  int32_t unknown81;
  uint8_t unknown82;
  std::string battleTestBackground;
  TLcfTestPlayer battleTestParty;
  int32_t saveCount;
  int32_t unknown94, unknown95, unknown96;
  int32_t usabilityByClass;
  int32_t unknown98;
  int32_t showFrame;
  std::string framePicture;
  bool animationsFollowFacing;
};

}  // namespace qav
