// The database's system record, vocabulary, chipsets, switch and variable names and common events.
#include "demo/game/Database.h"

#include "demo/game/Ids.h"
#include "demo/game/Script.h"
#include "demo/game/Text.h"
#include "demo/rtp/Tiles.h"

namespace qav::demo {
namespace {

// Fills the database record by record through BuildDatabase, which hands each section to a helper
// below and leaves the battle records to BuildBattleData. Records refer to one another by the
// numbers in Ids.h, so a helper may name a hero or switch whose record is created later. Lists
// that the format keeps as raw bytes go through Put16, which empties the block and then stores
// each value as two bytes, low byte first: 300 becomes 44, 1. Texts meant for the player's
// vocabulary pass through T, while file and record names are stored as written.
void Put16(std::vector<uint8_t>& block, std::initializer_list<int> values) {
  block.clear();
  for (int v : values) block.push_back(static_cast<uint8_t>(v)), block.push_back(static_cast<uint8_t>(v >> 8));
}

// Sets the file name and leaves the record's other fields as they were.
void SetMusic(TLcfMusic& m, const char* name) { m.fileName = name; }
void SetSound(TLcfSound& s, const char* name) { s.fileName = name; }

void System(TLcfSystem& s) {
  using namespace ids;
  s.boatName = s.shipName = s.airshipName = "Vehicles";
  // The three vehicles share one graphic name, so these indexes are what tells them apart.
  s.boatIndex = 0, s.shipIndex = 1, s.airshipIndex = 2;
  s.titlePicture = "EmberVale";
  s.gameOverPicture = "Fallen";
  s.systemGraphic = "Blue";
  s.battleSystemGraphic = "Battle";
  // The count is stored apart from the list, so change it together with the next line. Two heroes,
  // kRin 1 and kMei 3, give the four bytes 1, 0, 3, 0.
  s.partySize = 2;
  Put16(s.party, {kRin, kMei});
  // As with the party, this count has to match the number of entries passed to Put16 below: five
  // entries, ten bytes.
  s.menuCount = 5;
  Put16(s.menu, {kMenuItems, kMenuSkills, kMenuEquipment, kMenuStatus, kMenuSave});
  SetMusic(s.titleMusic, "Title");
  SetMusic(s.battleMusic, "Battle");
  SetMusic(s.victoryMusic, "Victory");
  SetMusic(s.innMusic, "Inn");
  SetMusic(s.boatMusic, "Boat");
  SetMusic(s.shipMusic, "Ship");
  SetMusic(s.airshipMusic, "Airship");
  SetMusic(s.gameOverMusic, "GameOver");
  SetSound(s.cursorSound, "Cursor");
  SetSound(s.decisionSound, "Decision");
  SetSound(s.cancelSound, "Cancel");
  SetSound(s.buzzerSound, "Buzzer");
  SetSound(s.battleStartSound, "BattleStart");
  SetSound(s.escapeSound, "Escape");
  SetSound(s.enemyAttackSound, "EnemyAttack");
  SetSound(s.enemyDamagedSound, "EnemyDamaged");
  SetSound(s.allyDamagedSound, "AllyDamaged");
  SetSound(s.evasionSound, "Evasion");
  SetSound(s.enemyDefeatedSound, "EnemyDefeated");
  SetSound(s.itemUseSound, "ItemUse");
  s.windowTiling = 0;
  s.battleTestBackground = "Grassland";
  // The editor's battle test fights with the four heroes at level 3 in their own gear.
  struct TestHero {
    // Weapon and shield are numbers from the Item enum, which starts at 1, so 0 stands for an
    // empty slot.
    int actor, weapon, shield;
  };
  const TestHero testParty[] = {{ids::kRin, ids::kBronzeSword, ids::kLeatherShield},
                                {ids::kTao, ids::kIronClaw, 0},
                                {ids::kMei, ids::kOakStaff, 0},
                                {ids::kBo, ids::kOakStaff, 0}};
  // Append adds to whatever is there, so without this a second build into the same record would
  // list the heroes twice.
  s.battleTestParty.Clear();
  for (const TestHero& h : testParty) {
    TLcfTestPlayerItem& m = s.battleTestParty.Append();
    m.actorId = h.actor;
    m.level = 3;
    m.weapon = static_cast<uint16_t>(h.weapon);
    m.shield = static_cast<uint16_t>(h.shield);
    // Armour is the same for the four heroes and therefore not a column of the table above.
    m.armour = static_cast<uint16_t>(ids::kClothArmour);
    m.helmet = m.accessory = 0;
  }
  s.showFrame = 0;
  s.framePicture = "Wooden";
}

// Looks up the slot for a code and stores the converted text there. A code for which Slot returns
// null is skipped without an error, so a missing text in the game can mean an unknown code here.
// Spaces at the ends of fragments such as "Found " and " EXP gained." are part of the text,
// because a name or amount is joined to them.
void Vocabulary(TLcfVocabulary& v) {
  auto set = [&v](int code, const char* utf8) {
    if (std::string* slot = v.Slot(code)) *slot = T(utf8);
  };
  set(vocab::kFirstStrike, "You strike first!");
  set(vocab::kEscapeFailed, "Could not escape!");
  set(vocab::kVictory, "Victory!");
  set(vocab::kDefeat, "The party has fallen...");
  set(vocab::kExperienceGained, " EXP gained.");
  set(vocab::kGoldFound1, "Found ");
  set(vocab::kGoldFound2, "!");
  set(vocab::kItemFound, " found!");
  set(vocab::kLevelUp, " up!");
  set(vocab::kSkillLearned, " learned!");
  set(vocab::kEncounter, " appeared!");
  set(vocab::kMiss, "Miss");
  set(vocab::kPossession, "Owned");
  set(vocab::kCurrency, "G");
  set(vocab::kFight, "Fight");
  set(vocab::kAuto, "Auto");
  set(vocab::kEscape, "Escape");
  set(vocab::kMenuItems, "Items");
  set(vocab::kMenuSkills, "Skills");
  set(vocab::kMenuEquipment, "Equip");
  set(vocab::kMenuSave, "Save");
  set(vocab::kMenuQuit, "Quit");
  set(vocab::kNewGame, "New Game 新遊戲");
  set(vocab::kContinue, "Continue 繼續");
  set(vocab::kShutdown, "Quit 結束");
  set(vocab::kMenuStatus, "Status");
  set(vocab::kMenuRow, "Row");
  set(vocab::kMenuOrder, "Order");
  set(vocab::kMenuWait, "Wait");
  set(vocab::kMenuActive, "Active");
  set(vocab::kLevel, "Level");
  set(vocab::kHitPoints, "Hit Points");
  set(vocab::kMagicPoints, "Magic Points");
  set(vocab::kNormalCondition, "Normal");
  set(vocab::kExperience, "Exp");
  set(vocab::kLevelShort, "Lv");
  set(vocab::kHitPointsShort, "HP");
  set(vocab::kMagicPointsShort, "MP");
  set(vocab::kMagicCost, "Cost");
  set(vocab::kAttack, "Attack");
  set(vocab::kDefence, "Defence");
  set(vocab::kSpirit, "Spirit");
  set(vocab::kAgility, "Agility");
  set(vocab::kWeapon, "Weapon");
  set(vocab::kShield, "Shield");
  set(vocab::kArmour, "Armour");
  set(vocab::kHelmet, "Helmet");
  set(vocab::kAccessory, "Accessory");
  set(vocab::kSavePrompt, "Save to which file?");
  set(vocab::kLoadPrompt, "Load which file?");
  set(vocab::kSaveSlot, "File");
  set(vocab::kQuitQuestion, "Quit the game?");
  set(vocab::kQuitYes, "Yes");
  set(vocab::kQuitNo, "No");
  // A row is one shop style and a column one fixed message, so the order within a row must be the
  // same in all three. A row with fewer than eleven strings would still compile, but its last
  // pointers would be null when the loop hands them to T.
  const char* shop[3][11] = {
      {"Welcome to the Lantern shop!", "Anything else?", "Buy", "Sell", "Leave", "What would you like?", "How many?",
       "Thank you!", "What will you sell?", "How many?", "A fine deal."},
      {"歡迎光臨！", "還需要什麼嗎？", "買", "賣", "離開", "要買什麼？", "要幾個？", "謝謝惠顧！", "要賣什麼？", "要賣幾個？",
       "成交！"},
      {"Psst. Wares?", "More?", "Buy", "Sell", "Bye", "Which?", "How many?", "Done.", "Which?", "How many?", "Done."}};
  for (int set3 = 0; set3 < 3; ++set3)
    for (int k = 0; k < 11; ++k) v.shops[static_cast<size_t>(set3)].texts[static_cast<size_t>(k)] = T(shop[set3][k]);
  // The first two texts are the halves of one sentence with the price between them: "A night's
  // rest costs ", the amount, " here."
  const char* inn[2][5] = {{"A night's rest costs ", " here.", "Will you stay?", "Stay", "No thanks"},
                           {"住一晚要", "。", "要住宿嗎？", "住宿", "不用了"}};
  for (int set2 = 0; set2 < 2; ++set2)
    for (int k = 0; k < 5; ++k) v.inns[static_cast<size_t>(set2)].texts[static_cast<size_t>(k)] = T(inn[set2][k]);
}

// Passability: every lower tile type (0..161) and upper tile (0..143) of both chipsets.
void ChipSets(TLcfChipSet& chipsets) {
  using namespace ids;
  // In bits, 15 is the lowest four, 0 is none, and 31 is those four plus 16. kAbove thus keeps
  // everything kOpen grants and adds one more flag.
  constexpr uint8_t kOpen = 15, kBlocked = 0, kAbove = 31;
  {
    using namespace town;
    // The inner scope confines the town tile names to this half, so the dungeon half can bring in
    // its own set.
    TLcfChipSetItem& c = chipsets.GetOrCreate(kTownChips);
    c.name = "Town";
    c.picture = "Town";
    // Everything starts open and on grassland, and the lines below write the exceptions. The fills
    // must come first, since a later fill would wipe those out.
    c.lowerFlags.fill(kOpen);
    c.upperFlags.fill(kOpen);
    c.upperFlags[0] = kAbove;
    c.terrain.fill(kGrassland);
    for (int w = 0; w < 3; ++w) c.lowerFlags[static_cast<size_t>(w)] = kBlocked;
    // Types 0 to 2 are blocked above yet still get a terrain, because passability and terrain are
    // separate tables.
    c.terrain[0] = kShallows, c.terrain[1] = kShallows, c.terrain[2] = kOcean;
    c.lowerFlags[3] = c.lowerFlags[5] = kBlocked;  // waterfall and fountain
    // Ground kinds follow the six types 0 to 5, so kind 0 is type 6 and kind 11 is type 17, the
    // last before the single tiles at 18. Both tables are written together so that a kind cannot
    // get one without the other.
    auto terrain = [&](int kind, int terrainId, uint8_t flags) {
      c.terrain[static_cast<size_t>(6 + kind)] = static_cast<uint16_t>(terrainId);
      c.lowerFlags[static_cast<size_t>(6 + kind)] = flags;
    };
    terrain(kPath, kRoad, kOpen);
    terrain(kSand, kBeach, kOpen);
    terrain(kMeadow, kGrassland, kOpen);
    terrain(kCobble, kRoad, kOpen);
    terrain(kWoodFloor, kIndoors, kOpen);
    terrain(kCarpet, kIndoors, kOpen);
    // Rock keeps the default terrain and is called for its flag; kForest below changes both.
    terrain(kRock, kGrassland, kBlocked);
    terrain(kStoneFloor, kIndoors, kOpen);
    terrain(kForest, kWoods, kBlocked);
    terrain(kBrick, kRoad, kOpen);
    // Single lower tiles start at type 18, so tile 0 is type 18 and tile 143 is type 161, the last
    // one. A tile not named here keeps kOpen from the fill, so a new solid tile must be added to
    // this list.
    for (int n : {kWall, kWallWindow, kWallDoor, kLogWall, kLogWindow, kStoneWall, kRoofRedTL, kRoofRedT, kRoofRedTR,
                  kRoofRedBL, kRoofRedB, kRoofRedBR, kRoofBlueTL, kRoofBlueT, kRoofBlueTR, kRoofBlueBL, kRoofBlueB,
                  kRoofBlueBR, kInnerWallTop, kInnerWall, kInnerWallWindow, kVoid, kCounter, kCounterTop, kCliff,
                  kStoneWindow, kWallShopSign, kWallInnSign, kWell, kCrops})
      c.lowerFlags[static_cast<size_t>(18 + n)] = kBlocked;
    c.lowerFlags[static_cast<size_t>(18 + kDoorway)] = kBlocked;
    // Bridges need a terrain but no flag, as the fill has already left them open.
    c.terrain[static_cast<size_t>(18 + kBridgeH)] = kRoad;
    c.terrain[static_cast<size_t>(18 + kBridgeV)] = kRoad;
    // Upper tiles are indexed by their own number, with no offset. Two-tile objects are split
    // between this list and the next: kTreeTrunk is blocked, while kTreeTop gets kAbove.
    for (int n : {kTreeTrunk, kBush, kBoulder, kFenceH, kFenceV, kFencePost, kSign, kBarrel, kCrate, kPot, kBedBottom, kTable,
                  kShelfBottom, kLampPost, kStump, kFlowerPot, kHay, kGrave, kPineTrunk, kPlant, kClock, kFireplace})
      c.upperFlags[static_cast<size_t>(n)] = kBlocked;
    for (int n : {kTreeTop, kBedTop, kShelfTop, kLampTop, kPineTop, kBanner}) c.upperFlags[static_cast<size_t>(n)] = kAbove;
  }
  {
    using namespace dungeon;
    TLcfChipSetItem& c = chipsets.GetOrCreate(kDungeonChips);
    c.name = "Dungeon";
    c.picture = "Dungeon";
    c.lowerFlags.fill(kOpen);
    c.upperFlags.fill(kOpen);
    c.upperFlags[0] = kAbove;
    // Cave ground is the default here, so only the lava types need another terrain. Type 2 is
    // blocked but stays cave ground.
    c.terrain.fill(ids::kCaveGround);
    c.lowerFlags[0] = c.lowerFlags[1] = c.lowerFlags[2] = kBlocked;
    c.terrain[0] = c.terrain[1] = ids::kLavaGround;
    c.lowerFlags[3] = kBlocked;  // the wall torch
    c.lowerFlags[5] = kBlocked;  // the lava fall
    // The offsets are those of the town set, 6 for ground kinds and 18 for single tiles, here
    // written out in place.
    c.lowerFlags[static_cast<size_t>(6 + kRockWall)] = kBlocked;
    c.lowerFlags[static_cast<size_t>(6 + kPit)] = kBlocked;
    for (int n : {kWallFace, kWallFaceLow, kWallTop, kVoid, kBrickWall, kBrickWallBars, kPillarBase, kAltar})
      c.lowerFlags[static_cast<size_t>(18 + n)] = kBlocked;
    for (int n : {kStalagmite, kRocks, kPillarMid, kCrateD, kUrn, kStatueBottom, kSkull, kCrystalBig, kMushrooms})
      c.upperFlags[static_cast<size_t>(n)] = kBlocked;
    for (int n : {kPillarTop, kStatueTop, kWeb, kChains, kTorch}) c.upperFlags[static_cast<size_t>(n)] = kAbove;
  }
}

void Names(TLcfSwitch& switches, TLcfVariable& variables) {
  using namespace ids;
  // Position decides the number: entry 0, "Intro done", names switch 1, kIntroDone, and entry 12,
  // "Race on", names switch 13, kRaceOn. The array needs at least kSwitchCount entries, or the
  // loop below reads past its end.
  const char* switchNames[] = {"Intro done", "Quest started", "Village chest", "House chest", "Cave chest", "Golem defeated",
                               "Cave collapsing", "Ending pending", "Game cleared", "Island chest", "Bo joined", "Tao joined",
                               "Race on"};
  switches.Clear();
  for (int i = 0; i < kSwitchCount; ++i) switches.GetOrCreate(i + 1).name = switchNames[i];
  // The same rule holds for variables: "Talk count" becomes 1 and "Races won" 4, in step with
  // kVariableCount.
  const char* variableNames[] = {"Talk count", "Seconds left", "Random line", "Races won"};
  variables.Clear();
  for (int i = 0; i < kVariableCount; ++i) variables.GetOrCreate(i + 1).name = variableNames[i];
}

// Rebuilds the list with three records, each filled from a Script chain whose Build result becomes
// its command list. The first two are tied to a switch; the third has no condition and waits to be
// called.
void CommonEvents(TLcfCommonEvent& events) {
  using namespace ids;
  events.Clear();
  {  // Autorun while the ending is pending: lantern picture, light, credits.
    TLcfCommonEventItem& e = events.GetOrCreate(kEnding);
    e.name = "Ending";
    e.trigger = kCommonAutoStart;
    e.switchCondition = true;
    e.switchId = kEndingPending;
    // Picture, weather and tint are put back before the end. kEndingPending has to be turned off
    // here too, because an automatic event whose switch stays on still meets its start condition.
    e.commands = Script()
                     .Tint(40, 40, 70, 100, 10, true)
                     .ShowPicture(1, "Lantern", 160, 100, 30, 100)
                     .MovePicture(1, 160, 100, 100, 0, 20, true)
                     .Flash(31, 24, 8, 31, 10, true)
                     .Animation(kBurstAnim, kParty, true)
                     .Weather(2, 2)
                     .Tint(110, 100, 90, 100, 20, true)
                     .Message("The lantern blazes again over Ember Vale.\n餘燼谷的燈火再次燃起。")
                     .Message("Thank you for playing!\n謝謝遊玩！")
                     .ErasePicture(1)
                     .Weather(0, 0)
                     .Tint(100, 100, 100, 100, 10, true)
                     .Switch(kEndingPending, false)
                     .Switch(kGameCleared, true)
                     .Build();
  }
  {  // Parallel while the cave collapses: counts down and ends the game when time runs out.
    // Its switch stays on to the end: turning it off would stop this very event before its
    // message and game over (the game over's return to the title clears it anyway).
    TLcfCommonEventItem& e = events.GetOrCreate(kCollapseWatch);
    e.name = "Collapse watch";
    e.trigger = kCommonParallel;
    e.switchCondition = true;
    e.switchId = kCollapse;
    // The command on kSecondsLeft precedes the test, so the branch judges the value it leaves. The
    // wait stands outside the branch and therefore also spaces the passes while time remains.
    e.commands = Script()
                     .Line(10220, {0, kSecondsLeft, kSecondsLeft, 0, 7, 1})
                     .IfVariable(kSecondsLeft, 2, 0)
                     .Message("The cave collapses around you...\n洞窟崩塌了……")
                     .GameOver()
                     .EndIf()
                     .Wait(5)
                     .Build();
  }
  {  // Called: restores the whole party.
    TLcfCommonEventItem& e = events.GetOrCreate(kRestoreParty);
    e.name = "Restore party";
    e.trigger = kCommonCalled;
    e.commands = Script().FullRecovery().Sound("Heal").Build();
  }
}

}  // namespace

// Clears the chipsets here because ChipSets itself does not, whereas Names and CommonEvents empty
// their own lists.
void BuildDatabase(TLcfDataBase& db) {
  System(db.system);
  Vocabulary(db.vocabulary);
  db.chipsets.Clear();
  ChipSets(db.chipsets);
  Names(db.switches, db.variables);
  CommonEvents(db.commonEvents);
  BuildBattleData(db);
}

}  // namespace qav::demo
