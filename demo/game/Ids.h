// Numbers of the demo game's maps, switches, variables and database records (also listed in demo/README.md).
#pragma once

namespace qav::demo::ids {

// Maps (map tree node 0 is the root).
enum Map { kVillage = 1, kElderHouse = 2, kInn = 3, kField = 4, kCave = 5, kHollow = 6, kForestArea = 7 };

// Switches.
enum Switch {
  kIntroDone = 1, kQuestStarted = 2, kVillageChest = 3, kHouseChest = 4, kCaveChest = 5, kGolemDefeated = 6,
  // These two gate common events: kCollapse the parallel collapse watch, kEndingPending the
  // automatic ending.
  kCollapse = 7, kEndingPending = 8, kGameCleared = 9, kIslandChest = 10, kBoJoined = 11, kTaoJoined = 12,
  // kSwitchCount bounds the naming loop in Database.cpp, so a new switch needs a higher count and
  // a name in the matching position.
  kRaceOn = 13, kSwitchCount = 13
};

// Variables.
enum Variable { kTalkCount = 1, kSecondsLeft = 2, kRandomLine = 3, kRacesWon = 4, kVariableCount = 4 };

enum Actor { kRin = 1, kTao = 2, kMei = 3, kBo = 4 };
enum Item {
  // Counting runs on from 1, so kBronzeSword is 5 and kPhoenixFeather 13. Add new items at the
  // end: one inserted earlier renumbers those after it. Gear shares this numbering with the other
  // items.
  kPotion = 1, kEther, kHerb, kEmber, kBronzeSword, kOakStaff, kIronClaw, kLeatherShield, kClothArmour,
  kChainMail, kLeatherCap, kLuckyCharm, kPhoenixFeather
};
enum Skill { kPowerSlash = 1, kFire, kHeal, kFocus, kInferno, kCureAll, kEscapeSkill, kWhirlwind };
enum Enemy { kSlime = 1, kBat, kGoblin, kWolf, kSkeleton, kGolem };
enum Troop { kTwoSlimes = 1, kBatAndSlime, kGoblinPack, kSkeletons, kGolemBoss };
// The chipsets store these numbers as the terrain of a tile type, from kGrassland 1 to kIndoors 9.
enum Ground { kGrassland = 1, kRoad, kBeach, kWoods, kShallows, kOcean, kCaveGround, kLavaGround, kIndoors };
enum Attribute { kSword = 1, kBlunt, kFireAttr, kIce, kHoly };
enum State { kKnockedOut = 1, kPoison, kSleep, kGuard };
enum Animation { kSlashAnim = 1, kFireAnim, kHealAnim, kBurstAnim };
enum Common { kEnding = 1, kCollapseWatch = 2, kRestoreParty = 3 };
enum ChipSet { kTownChips = 1, kDungeonChips = 2 };

}  // namespace qav::demo::ids
