// Record tables of the system settings and the battle-test party.
#include "player/data/LD_System.h"

#include <algorithm>
#include <climits>

namespace qav {

// Maps the codes of the system settings and of a battle-test member to class members through field
// tables, which supply defaults as well as names. Each table is built on the first call to its
// Fields and shared by every record after that. The initial party and the menu commands arrive as
// raw byte blocks with their counts under separate codes, so the accessors at the end check both
// the count and the bytes held before they decode an entry.
const TFieldTable& TLcfTestPlayerItem::Fields() {
  using T = TLcfTestPlayerItem;
  static const TFieldTable table{TFieldRows{{
      IntField<&T::actorId>(1, "actorId", 1),   IntField<&T::level>(2, "level", 1),
      IntField<&T::weapon>(11, "weapon", 0),    IntField<&T::shield>(12, "shield", 0),
      IntField<&T::armour>(13, "armour", 0),    IntField<&T::helmet>(14, "helmet", 0),
      IntField<&T::accessory>(15, "accessory", 0),
  }}};
  return table;
}

uint16_t TLcfTestPlayerItem::Equipment(int slot) const {
  switch (slot) {
    case 0: return weapon;
    case 1: return shield;
    case 2: return armour;
    case 3: return helmet;
    case 4: return accessory;
    default: return 0;
  }
}

const TFieldTable& TLcfSystem::Fields() {
  using S = TLcfSystem;
  // The two blocks are raw bytes, and their counts (codes 21 and 26) are independent fields.
  // Nothing here makes a count agree with its block, so read them through PartyMember, MenuCommand
  // and the bounded counts.
  static const TFieldTable table{TFieldRows{{
      IntField<&S::formatVersion>(10, "formatVersion", 2000),
      StrField<&S::boatName>(11, "boatName", kOmitEmpty),
      StrField<&S::shipName>(12, "shipName", kOmitEmpty),
      StrField<&S::airshipName>(13, "airshipName", kOmitEmpty),
      IntField<&S::boatIndex>(14, "boatIndex", 0),
      IntField<&S::shipIndex>(15, "shipIndex", 0),
      IntField<&S::airshipIndex>(16, "airshipIndex", 0),
      StrField<&S::titlePicture>(17, "titlePicture", kOmitEmpty),
      StrField<&S::gameOverPicture>(18, "gameOverPicture", kOmitEmpty),
      StrField<&S::systemGraphic>(19, "systemGraphic", kOmitEmpty),
      StrField<&S::battleSystemGraphic>(20, "battleSystemGraphic", kOmitEmpty),
      IntField<&S::partySize>(21, "partySize", 1),
      BlobField<&S::party>(22, "party").With(TFieldHint::Words16),
      IntField<&S::menuCount>(26, "menuCount", 1),
      BlobField<&S::menu>(27, "menu").With(TFieldHint::Words16),
      ItemField<&S::titleMusic>(31, "titleMusic"),
      ItemField<&S::battleMusic>(32, "battleMusic"),
      ItemField<&S::victoryMusic>(33, "victoryMusic"),
      ItemField<&S::innMusic>(34, "innMusic"),
      ItemField<&S::boatMusic>(35, "boatMusic"),
      ItemField<&S::shipMusic>(36, "shipMusic"),
      ItemField<&S::airshipMusic>(37, "airshipMusic"),
      ItemField<&S::gameOverMusic>(38, "gameOverMusic"),
      ItemField<&S::cursorSound>(41, "cursorSound"),
      ItemField<&S::decisionSound>(42, "decisionSound"),
      ItemField<&S::cancelSound>(43, "cancelSound"),
      ItemField<&S::buzzerSound>(44, "buzzerSound"),
      ItemField<&S::battleStartSound>(45, "battleStartSound"),
      ItemField<&S::escapeSound>(46, "escapeSound"),
      ItemField<&S::enemyAttackSound>(47, "enemyAttackSound"),
      ItemField<&S::enemyDamagedSound>(48, "enemyDamagedSound"),
      ItemField<&S::allyDamagedSound>(49, "allyDamagedSound"),
      ItemField<&S::evasionSound>(50, "evasionSound"),
      ItemField<&S::enemyDefeatedSound>(51, "enemyDefeatedSound"),
      ItemField<&S::itemUseSound>(52, "itemUseSound"),
      BytesField<&S::teleportErase>(61, "teleportErase", 0),
      BytesField<&S::teleportShow>(62, "teleportShow", 0),
      BytesField<&S::battleStartErase>(63, "battleStartErase", 0),
      BytesField<&S::battleStartShow>(64, "battleStartShow", 0),
      BytesField<&S::battleEndErase>(65, "battleEndErase", 0),
      BytesField<&S::battleEndShow>(66, "battleEndShow", 0),
      IntField<&S::windowTiling>(71, "windowTiling", 0),
      IntField<&S::messageFont>(72, "messageFont", 0),
      IntField<&S::unknown81>(81, "unknown81", 1),
      BytesField<&S::unknown82>(82, "unknown82", 1),
      StrField<&S::battleTestBackground>(84, "battleTestBackground", kOmitEmpty),
      CatalogField<&S::battleTestParty>(85, "battleTestParty"),
      IntField<&S::saveCount>(91, "saveCount", 0),
      IntField<&S::unknown94>(94, "unknown94", 1),
      IntField<&S::unknown95>(95, "unknown95", 0),
      IntField<&S::unknown96>(96, "unknown96", 0),
      IntField<&S::usabilityByClass>(97, "usabilityByClass", 0),
      IntField<&S::unknown98>(98, "unknown98", 0),
      IntField<&S::showFrame>(99, "showFrame", 0),
      StrField<&S::framePicture>(100, "framePicture", kOmitEmpty),
      BoolField<&S::animationsFollowFacing>(101, "animationsFollowFacing", false),
  }}};
  return table;
}

void TLcfSystem::Clear() {
  // The blob rows name no default, so the starting blocks are set after the base call. Each holds
  // one 16-bit entry to match the default counts of 1: party {1, 0} is actor 1, and menu {0, 0} is
  // command 0.
  TTableRecord::Clear();
  party = {1, 0};
  menu = {0, 0};
}

namespace {

// Entry i of a block of 16-bit entries, bounded by the count and the bytes held.
int32_t Entry16(const std::vector<uint8_t>& block, int32_t count, int i) {
  // A count of 0 or below rejects every index, whatever the block holds.
  if (i < 0 || i >= count) return 0;
  size_t at = static_cast<size_t>(i) * 2;
  // Both bytes must be present, so an odd last byte is no entry: with 3 bytes, entry 1 starts at 2
  // and would need 4, which gives 0.
  if (at + 2 > block.size()) return 0;
  // The low byte comes first: the bytes 44, 1 give 44 + 256 = 300.
  return block[at] | (block[at + 1] << 8);
}

int32_t HeldCount(const std::vector<uint8_t>& block, int32_t count) {
  // A count of 5 over a 6-byte block gives 3, and a negative count gives 0. The entries are capped
  // at INT32_MAX before the cast, because clamp needs an upper bound that is not below its lower
  // one.
  return std::clamp<int32_t>(count, 0, static_cast<int32_t>(std::min<size_t>(block.size() / 2, INT32_MAX)));
}

}  // namespace

// Loops should run to this value and not to partySize: for every index below it PartyMember finds
// a stored entry, so a 0 there is the stored value and not a missing one.
int32_t TLcfSystem::PartyCount() const { return HeldCount(party, partySize); }
int32_t TLcfSystem::MenuCommandCount() const { return HeldCount(menu, menuCount); }

int32_t TLcfSystem::PartyMember(int i) const { return Entry16(party, partySize, i); }
int32_t TLcfSystem::MenuCommand(int i) const { return Entry16(menu, menuCount, i); }

}  // namespace qav
