// Record tables of the battler animation sets, poses, weapon pictures and battler data.
#include "player/data/LD_BattleMyCharacter.h"

#include <array>

namespace qav {

const TLcfCBADataItem* ActorBattlerData(const TLcfCBAData& data, int actorId) {
  if (actorId < 1 || static_cast<size_t>(actorId) > data.Count()) return nullptr;
  return data.Find(actorId);
}

const TFieldTable& TLcfCBADataItem::Fields() {
  using T = TLcfCBADataItem;
  static const TFieldTable table{TFieldRows{{
      IntField<&T::unknown2>(2, "unknown2", 0),
      IntField<&T::weaponDisplay>(3, "weaponDisplay", 0),
      IntField<&T::weaponPicture>(4, "weaponPicture", 0),
      IntField<&T::movement>(5, "movement", 0),
      IntField<&T::afterimage>(6, "afterimage", 0),
      IntField<&T::extraStrikes>(7, "extraStrikes", 0),
      BoolField<&T::ranged>(8, "ranged", false),
      IntField<&T::projectilePicture>(9, "projectilePicture", 0),
      IntField<&T::projectileSpeed>(12, "projectileSpeed", 0),
      IntField<&T::battleAnimation>(13, "battleAnimation", 1),
      IntField<&T::pose>(14, "pose", 3),
  }}};
  return table;
}

const TFieldTable& TLcfBattleMyCharacterItem::Fields() {
  using T = TLcfBattleMyCharacterItem;
  static const TFieldTable table{TFieldRows{{
      StrField<&T::name>(1, "name", kOmitEmpty),
      StrField<&T::fileName>(2, "fileName", kOmitEmpty),
      IntField<&T::stripIndex>(3, "stripIndex", 0),
      IntField<&T::kind>(4, "kind", 0),
      IntField<&T::battleAnimation>(5, "battleAnimation", 1),
  }}};
  return table;
}

const TFieldTable& TLcfCBAWeaponItem::Fields() {
  using T = TLcfCBAWeaponItem;
  static const TFieldTable table{TFieldRows{{
      StrField<&T::name>(1, "name", kOmitEmpty),
      StrField<&T::fileName>(2, "fileName", kOmitEmpty),
      IntField<&T::stripIndex>(3, "stripIndex", 0),
  }}};
  return table;
}

const TFieldTable& TLcfAnimation2Item::Fields() {
  using T = TLcfAnimation2Item;
  static const TFieldTable table{TFieldRows{{
      StrField<&T::name>(1, "name", kOmitEmpty),
      IntField<&T::speed>(2, "speed", 20),
      CatalogField<&T::poses>(10, "poses"),
      CatalogField<&T::weapons>(11, "weapons"),
  }}};
  return table;
}

namespace {

// The names the program gives the first twelve poses of a new set, as code page 950 bytes:
// standing, right-hand attack, left-hand attack, skill, dead, damaged, bad state,
// defending, walking left, walking right, victory, item.
const std::array<const char*, 12> kPoseNames = {
    "\xB0\xF2\xA5\xBB\xB0\xCA\xA7@(\xAB\xDD\xBE\xF7)",  // 基本動作(待機)
    "\xA5k\xA4\xE2\xA7\xF0\xC0\xBB",                    // 右手攻擊
    "\xA5\xAA\xA4\xE2\xA7\xF0\xC0\xBB",                 // 左手攻擊
    "\xAFS\xAE\xED\xA7\xDE\xAF\xE0",                    // 特殊技能
    "\xA6\xBA\xA4`",                                    // 死亡
    "\xB6\xCB\xAE`",                                    // 傷害
    "\xB2\xA7\xB1`\xAA\xAC\xBA" "A",                    // 異常狀態
    "\xA8\xBE\xBFm",                                    // 防禦
    "\xA8" "B\xA6\xE6(\xA5\xAA)",                       // 步行(左)
    "\xA8" "B\xA6\xE6(\xA5k)",                          // 步行(右)
    "\xB3\xD3\xA7Q",                                    // 勝利
    "\xAA\xAB\xAB~",                                    // 物品
};

}  // namespace

void TLcfAnimation2Item::Clear() {
  TTableRecord::Clear();
  poses.Resize(kPoseCount);
  for (size_t i = 0; i < kPoseNames.size(); ++i) poses.ItemAt(i)->name = kPoseNames[i];
  weapons.Resize(kWeaponPictureCount);
}

}  // namespace qav
