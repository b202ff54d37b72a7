// Actors at run time: the saved fields, new-game state, names and graphics, parameters
// and the equipment-derived flags; the actors catalog.
#include "player/party/LGD_Player.h"

#include <algorithm>

#include "player/data/DataBaseObj.h"
#include "player/party/BattleState.h"

namespace qav {

namespace {

// Keeps the run-time state of each actor on top of its database record. Names, graphics and faces
// are stored only where they differ from the database, and the getters fall back to the database
// record otherwise. Parameters aren't stored: they are worked out on demand from the level curve,
// the saved bonuses and the equipped items, with a class taking over the actor's own curves and
// ranks. Clear builds the new-game state, while LoadFromStream reads saved fields and then bounds
// them by today's database. The catalog at the end keeps an entry for every actor the database
// holds.
constexpr int32_t kAlways = INT32_MAX;

// Writes each value low byte first and keeps only its low 16 bits, so 300 becomes the bytes 0x2C,
// 0x01.
template <class T>
std::vector<uint8_t> PackWords(const std::vector<T>& values) {
  std::vector<uint8_t> out;
  for (T v : values) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
  }
  return out;
}

// Entries of a 16-bit block, as far as both its count field and its bytes reach.
std::vector<int32_t> UnpackWords(const std::vector<uint8_t>& block, int32_t count) {
  // The smaller of the two lengths wins, so a wrong count can't read past the block: a count of 5
  // with 6 bytes gives 3 entries. A negative count gives none, and an odd last byte is ignored.
  size_t n = std::min<size_t>(count < 0 ? 0 : static_cast<size_t>(count), block.size() / 2);
  std::vector<int32_t> out(n);
  for (size_t i = 0; i < n; ++i) out[i] = block[2 * i] | block[2 * i + 1] << 8;
  return out;
}

// The skill and state lists, held as lists and stored as 16-bit words with their
// lengths. LoadFromStream then bounds them by the database.
using P = TLcfgPlayerItem;
int32_t StoredSkillCount(const P& p) { return static_cast<int32_t>(p.skills.size()); }
std::vector<uint8_t> StoredSkills(const P& p) { return PackWords(p.skills); }
// The block is cut to fileSkillCount, so the count must already be in the record when this runs;
// with a count of 0 the list comes out empty.
void LoadSkills(P& p, std::vector<uint8_t> block) { p.skills = UnpackWords(block, p.fileSkillCount); }
int32_t StoredStateCount(const P& p) { return static_cast<int32_t>(p.stateTurns.size()); }
std::vector<uint8_t> StoredStates(const P& p) { return PackWords(p.stateTurns); }
// Needs fileStateCount set beforehand, as LoadSkills does its own count. Assigning by range
// converts each 32-bit entry to the element type of stateTurns.
void LoadStates(P& p, std::vector<uint8_t> block) {
  const auto turns = UnpackWords(block, p.fileStateCount);
  p.stateTurns.assign(turns.begin(), turns.end());
}

// Stands in when an actor ID has no database record, so DbActor can always return a reference.
// Being static, it outlives every caller.
const TLcfPlayerItem& DefaultActor() {
  static const TLcfPlayerItem actor(0);
  return actor;
}

}  // namespace

const TFieldTable& TLcfgPlayerItem::Fields() {
  // Built once, on the first call. The count rows 51 and 81 stand before their blocks 52 and 82
  // because the loaders of the blocks read the counts.
  static const TFieldTable table{TFieldRows{{
      StrField<&P::name>(1, "name", kWriteEmpty, kDatabaseText),
      StrField<&P::title>(2, "title", kWriteEmpty, kDatabaseText),
      StrField<&P::mapGraphic>(11, "mapGraphic", kOmitEmpty),
      IntField<&P::mapGraphicIndex>(12, "mapGraphicIndex", 0),
      IntField<&P::mapGraphicTranslucency>(13, "mapGraphicTranslucency", 0),
      StrField<&P::faceGraphic>(21, "faceGraphic", kOmitEmpty),
      IntField<&P::faceIndex>(22, "faceIndex", 0),
      IntField<&P::level>(31, "level", kAlways),
      IntField<&P::experience>(32, "experience", kAlways),
      IntField<&P::bonusMaxHp>(33, "bonusMaxHp", kAlways),
      IntField<&P::bonusMaxSp>(34, "bonusMaxSp", kAlways),
      IntField<&P::bonusAttack>(41, "bonusAttack", 0),
      IntField<&P::bonusDefense>(42, "bonusDefense", 0),
      IntField<&P::bonusSpirit>(43, "bonusSpirit", 0),
      IntField<&P::bonusAgility>(44, "bonusAgility", 0),
      ConvertField<&P::fileSkillCount, &StoredSkillCount>(51, "skillCount", kAlways),
      ConvertField<&LoadSkills, &StoredSkills>(52, "skills", kWriteEmpty).With(TFieldHint::Words16),
      BytesField<&P::equipment>(61, "equipment").With(TFieldHint::Words16),
      IntField<&P::hp>(71, "hp", kAlways),
      IntField<&P::sp>(72, "sp", kAlways),
      BytesField<&P::battleCommands>(80, "battleCommands", 0xFF).With(TFieldHint::Ints32),
      ConvertField<&P::fileStateCount, &StoredStateCount>(81, "stateCount", 0),
      ConvertField<&LoadStates, &StoredStates>(82, "states", kWriteEmpty).With(TFieldHint::Words16),
      BoolField<&P::commandsChanged>(83, "commandsChanged", false),
      IntField<&P::classId>(90, "class", -1),
      IntField<&P::row>(91, "row", 0),
      BoolField<&P::twoWeapons>(92, "twoWeapons", false),
      BoolField<&P::lockEquipment>(93, "lockEquipment", false),
      BoolField<&P::autoBattle>(94, "autoBattle", false),
      BoolField<&P::mightyGuard>(95, "mightyGuard", false),
      IntField<&P::battleGraphic>(96, "battleGraphic", 0),
  }}};
  return table;
}

// The order matters: bonuses and skills are emptied first, then the level is set, and only then
// come the values that depend on them.
void TLcfgPlayerItem::Clear() {
  TTableRecord::Clear();
  const TLcfPlayerItem& db = DbActor();
  fileSkillCount = fileStateCount = 0;
  // An empty file name means "use the database's graphic", so clearing is enough to restore the
  // initial look.
  mapGraphic.clear();
  faceGraphic.clear();
  mapGraphicIndex = mapGraphicTranslucency = faceIndex = 0;
  bonusMaxHp = bonusMaxSp = bonusAttack = bonusDefense = bonusSpirit = bonusAgility = 0;
  skills.clear();
  battleCommands.fill(-1);
  commandsChanged = false;
  battleGraphic = 0;
  battleItems.clear();
  chosenCommand = designatedCommand = 0;
  repeatCount = 1;
  classChanging_ = false;
  twoWeapons = db.twoWeapons;
  lockEquipment = db.lockEquipment;
  autoBattle = db.autoBattle;
  mightyGuard = db.mightyGuard;
  // Experience, both curves, the maxima and the learned skills below all read the level, so it
  // comes first. An initial level of 0 becomes 1.
  level = static_cast<int32_t>(ClampRange(db.initialLevel, 1, kMaxLevel));
  experience = ExpForLevel(level);
  equipment.fill(0);
  // The bonuses are already zero here, so MaxHp is the bare curve value within its limits: a curve
  // value of 12000 starts the actor at 9999.
  hp = static_cast<int32_t>(ClampRange(Curve(0, level), 0, MaxHp()));
  sp = static_cast<int32_t>(ClampRange(Curve(1, level), 0, MaxSp()));
  LearnForLevels(0, level, false);
  for (int slot = 0; slot < kEquipmentSlots; ++slot) {
    int item = db.InitialEquipment(slot);
    // A slot whose initial item is refused keeps the 0 it was just given, which reads as empty.
    if (!CanEquip(slot, item)) continue;
    equipment[slot] = static_cast<uint16_t>(item);
    if (const TLcfItemItem* rec = EquippedItem(slot)) AddEquipmentStates(*rec);
  }
}

void TLcfgPlayerItem::LoadFromStream(TReadStream& s) {
  TTableRecord::LoadFromStream(s);
  // Lists from the file are bounded by the database and kept ascending without repeats.
  const int skillTotal = static_cast<int>(DataBase().skills.Count());
  // IDs run from 1 to the number of skills, both included.
  std::erase_if(skills, [&](int32_t id) { return id < 1 || id > skillTotal; });
  // std::unique drops only neighbouring repeats, so the list must be sorted first. With 100 skills
  // in the database, {7, 3, 900, 7} loses 900, sorts to {3, 7, 7} and ends as {3, 7}.
  std::sort(skills.begin(), skills.end());
  skills.erase(std::unique(skills.begin(), skills.end()), skills.end());
  // Only ever shortens the list; one shorter than the database's states keeps its length.
  stateTurns.resize(std::min(stateTurns.size(), DataBase().states.Count()));
  // Level and bonuses are bounded before HP and SP, because MaxHp and MaxSp are computed from
  // them.
  level = static_cast<int32_t>(ClampRange(level, 1, kMaxLevel));
  experience = static_cast<int32_t>(ClampRange(experience, 0, kMaxExperience));
  bonusMaxHp = static_cast<int32_t>(ClampRange(bonusMaxHp, -9999, 9999));
  for (int32_t* b : {&bonusMaxSp, &bonusAttack, &bonusDefense, &bonusSpirit, &bonusAgility})
    *b = static_cast<int32_t>(ClampRange(*b, -999, 999));
  // A save made before the database changed may hold HP or SP above today's maxima.
  hp = static_cast<int32_t>(ClampRange(hp, 0, MaxHp()));
  sp = static_cast<int32_t>(ClampRange(sp, 0, MaxSp()));
}

// ---- database record and class ----

const TLcfPlayerItem& TLcfgPlayerItem::DbActor() const {
  // Looked up on each call rather than kept as a pointer, so the result follows the database in
  // use.
  const TLcfPlayerItem* a = DataBase().actors.Find(ID);
  return a ? *a : DefaultActor();
}

const TLcfJobItem* TLcfgPlayerItem::CurrentClass() const {
  // A class the database no longer holds reads as no class.
  return classId > 0 ? DataBase().classes.Find(classId) : nullptr;
}

// The curves are numbered 0 HP, 1 SP, 2 attack, 3 defense, 4 spirit and 5 agility. A class
// replaces the actor's curve entirely; the two are never added.
int TLcfgPlayerItem::Curve(int curve, int lv) const {
  const TLcfJobItem* c = CurrentClass();
  return c ? c->Curve(curve, lv) : DbActor().Curve(curve, lv);
}

// ---- names and graphics ----

std::string TLcfgPlayerItem::GetName() const { return name == kDatabaseText ? DbActor().name : name; }
// A text equal to the database name is stored as the marker instead, so the actor goes on
// following the database if that name changes. SetTitle works the same way.
void TLcfgPlayerItem::SetName(const std::string& text) { name = text == DbActor().name ? kDatabaseText : text; }
std::string TLcfgPlayerItem::GetTitle() const { return title == kDatabaseText ? DbActor().title : title; }
void TLcfgPlayerItem::SetTitle(const std::string& text) { title = text == DbActor().title ? kDatabaseText : text; }

std::string TLcfgPlayerItem::MapGraphic() const { return mapGraphic.empty() ? DbActor().charsetName : mapGraphic; }
int TLcfgPlayerItem::MapGraphicIndex() const {
  // The file name decides for index and translucency too: while it is empty, the stored numbers
  // are ignored.
  return mapGraphic.empty() ? DbActor().charsetIndex : mapGraphicIndex;
}
int TLcfgPlayerItem::MapGraphicTranslucency() const {
  // The database holds a yes or no, the actor a level; 3 is the same level SetMapGraphic stores
  // for translucent.
  if (mapGraphic.empty()) return DbActor().charsetTransparent ? 3 : 0;
  return mapGraphicTranslucency;
}
void TLcfgPlayerItem::SetMapGraphic(const std::string& file, int index, bool translucent) {
  const TLcfPlayerItem& db = DbActor();
  // All three parts must match to drop the override. If only the index differs, the file name is
  // stored as well, since the getters test the name alone.
  if (file == db.charsetName && index == db.charsetIndex && translucent == db.charsetTransparent) {
    mapGraphic.clear();
    mapGraphicIndex = mapGraphicTranslucency = 0;
    return;
  }
  mapGraphic = file;
  mapGraphicIndex = index;
  mapGraphicTranslucency = translucent ? 3 : 0;
}

std::string TLcfgPlayerItem::FaceGraphic() const { return faceGraphic.empty() ? DbActor().faceName : faceGraphic; }
int TLcfgPlayerItem::FaceIndex() const { return faceGraphic.empty() ? DbActor().faceIndex : faceIndex; }
// Follows the rule of SetMapGraphic: file and index are overridden together or not at all.
void TLcfgPlayerItem::SetFace(const std::string& file, int index) {
  const TLcfPlayerItem& db = DbActor();
  if (file == db.faceName && index == db.faceIndex) {
    faceGraphic.clear();
    faceIndex = 0;
    return;
  }
  faceGraphic = file;
  faceIndex = index;
}

int TLcfgPlayerItem::BattleGraphic() const {
  // Zero means no override; the class's animation then comes before the actor's.
  if (battleGraphic != 0) return battleGraphic;
  const TLcfJobItem* c = CurrentClass();
  return c ? c->battlerAnimation : DbActor().battlerAnimation;
}

// ---- parameters ----

namespace {

// Adds one parameter over the slots from firstSlot on. With weaponsToo false only armour counts.
// The 64-bit sum leaves the limits to the caller, so nothing overflows before clamping.
int64_t EquipSum(const TLcfgPlayerItem& a, int32_t TLcfItemItem::*field, int firstSlot, bool weaponsToo) {
  int64_t sum = 0;
  for (int slot = firstSlot; slot < kEquipmentSlots; ++slot)
    if (const TLcfItemItem* it = a.EquippedItem(slot); it && (weaponsToo || it->IsArmour())) sum += it->*field;
  return sum;
}

}  // namespace

int TLcfgPlayerItem::MaxHp() const {
  // The curve value is widened before the addition. A curve of 9800 with a bonus of 500 gives
  // 10300 and is cut to 9999; a large negative bonus still leaves 1.
  return static_cast<int>(ClampRange(int64_t{Curve(0, level)} + bonusMaxHp, 1, 9999));
}
// Unlike HP, the maximum may fall to 0.
int TLcfgPlayerItem::MaxSp() const {
  return static_cast<int>(ClampRange(int64_t{Curve(1, level)} + bonusMaxSp, 0, 999));
}
// Counts the weapons of both hands and leaves out attackChange, which enters in HandAttack.
int TLcfgPlayerItem::BaseAttack() const {
  return static_cast<int>(
      ClampRange(int64_t{Curve(2, level)} + bonusAttack + EquipSum(*this, &TLcfItemItem::attack, 0, true), 1, 999));
}
// defenseChange is added before the limits apply, so the result stays within 1 to 999 whatever the
// change.
int TLcfgPlayerItem::BaseDefense() const {
  return static_cast<int>(ClampRange(int64_t{Curve(3, level)} + defenseChange + bonusDefense +
                                         EquipSum(*this, &TLcfItemItem::defense, 0, true),
                                     1, 999));
}
int TLcfgPlayerItem::BaseSpirit() const {
  return static_cast<int>(ClampRange(int64_t{Curve(4, level)} + spiritChange + bonusSpirit +
                                         EquipSum(*this, &TLcfItemItem::spirit, 0, true),
                                     1, 999));
}
int TLcfgPlayerItem::BaseAgility() const {
  return static_cast<int>(
      ClampRange(int64_t{Curve(5, level)} + bonusAgility + EquipSum(*this, &TLcfItemItem::agility, 0, true), 1, 999));
}

// One hand: slots 2..4, slots 0 and 1 only when they hold armour, and the attacking weapon.
int TLcfgPlayerItem::HandAttack() const {
  const TLcfItemItem* w = AttackingWeapon();
  int64_t sum = int64_t{Curve(2, level)} + attackChange + bonusAttack + EquipSum(*this, &TLcfItemItem::attack, 2, true);
  for (int slot = 0; slot < 2; ++slot)
    if (const TLcfItemItem* it = EquippedItem(slot); it && it->IsArmour()) sum += it->attack;
  // Only the attacking weapon is added. With a curve of 50 and weapons of 30 and 20, an attack
  // with the first gives 80, where BaseAttack gives 100.
  if (w) sum += w->attack;
  // The state effect works on the whole sum before the limit, which is 9999 here rather than the
  // 999 of BaseAttack.
  return static_cast<int>(ClampRange(StateEffect(2, sum), 1, 9999));
}

int TLcfgPlayerItem::HandAgility() const {
  const TLcfItemItem* w = AttackingWeapon();
  int64_t sum =
      int64_t{Curve(5, level)} + agilityChange + bonusAgility + EquipSum(*this, &TLcfItemItem::agility, 2, true);
  for (int slot = 0; slot < 2; ++slot)
    if (const TLcfItemItem* it = EquippedItem(slot); it && it->IsArmour()) sum += it->agility;
  if (w) sum += w->agility;
  // No state effect is applied to agility here, and the limit stays at 999.
  return static_cast<int>(ClampRange(sum, 1, 999));
}

int TLcfgPlayerItem::HandPhysicalDamage(const TLcfgUnitItem& target) const {
  int condition = BattleState().Condition();
  // Integer halves and quarters, floored at 0 before the rates: attack 101 against defense 50
  // gives 50 - 12 = 38.
  int64_t d = std::max<int64_t>(0, HandAttack() / 2 - target.Defense() / 4);
  d = RowBonus(d, condition);
  std::vector<int> attributes;
  if (const TLcfItemItem* w = AttackingWeapon())
    for (int a = 1; a <= static_cast<int>(DataBase().attributes.Count()); ++a)
      if (w->AttributeFlag(a)) attributes.push_back(a);
  // With no attacking weapon the attribute list is empty.
  d = ApplyAttributeRate(d, attributes, target);
  // Comes last and rounds toward zero, so 38 becomes 28. Moving it before the other steps could
  // change the rounding.
  if (RowReduces(target, condition)) d = d * 75 / 100;
  return static_cast<int>(ClampRange(d, INT32_MIN, INT32_MAX));
}

// ---- ranks ----

int TLcfgPlayerItem::AttributeRank(int attribute) const {
  const TLcfJobItem* c = CurrentClass();
  int64_t rank = c ? c->AttributeRank(attribute) : DbActor().AttributeRank(attribute);
  for (int slot = 0; slot < kEquipmentSlots; ++slot)
    if (const TLcfItemItem* it = EquippedItem(slot); it && !it->IsWeapon() && it->AttributeFlag(attribute)) {
      // One matching item is enough: several pieces with the same attribute still raise the rank
      // by just one.
      ++rank;
      break;
    }
  return static_cast<int>(ClampRange(rank, 0, 4));
}

int TLcfgPlayerItem::StateRank(int state) const {
  const TLcfJobItem* c = CurrentClass();
  return c ? c->StateRank(state) : DbActor().StateRank(state);
}

// ---- equipment-derived values ----

const TLcfItemItem* TLcfgPlayerItem::EquippedItem(int slot) const {
  // ID 0 is an empty slot, and an ID without a database record also gives null, so callers must
  // test the pointer.
  int id = Equipment(slot);
  return id ? DataBase().items.Find(id) : nullptr;
}

const TLcfItemItem* TLcfgPlayerItem::AttackingWeapon() const {
  // Outside battle the first hand is assumed. Null means the chosen slot is empty or holds
  // something other than a weapon, which the callers treat as an unarmed hand.
  int hand = BattleState().InBattle() ? BattleState().AttackingHand(*this) : 0;
  const TLcfItemItem* it = EquippedItem(hand == 1 ? 1 : 0);
  return it && it->IsWeapon() ? it : nullptr;
}

bool TLcfgPlayerItem::WeaponHasAttribute(int attribute) const {
  // Looks at both hands, whichever is attacking; HandWeaponHasAttribute asks only about the
  // attacking one.
  for (int slot = 0; slot < 2; ++slot)
    if (const TLcfItemItem* it = EquippedItem(slot); it && it->IsWeapon() && it->AttributeFlag(attribute)) return true;
  return false;
}

bool TLcfgPlayerItem::HandWeaponHasAttribute(int attribute) const {
  const TLcfItemItem* w = AttackingWeapon();
  return w && w->AttributeFlag(attribute);
}

int TLcfgPlayerItem::WeaponStateChance(int state) const {
  // The better weapon counts, not the sum: chances of 30 and 20 give 30. A negative chance counts
  // as 0.
  int best = 0;
  for (int slot = 0; slot < 2; ++slot)
    if (const TLcfItemItem* it = EquippedItem(slot); it && it->IsWeapon() && it->StateFlag(state))
      best = std::max(best, std::max(0, it->stateChance));
  return best;
}

int TLcfgPlayerItem::HandStateChance(int state) const {
  const TLcfItemItem* w = AttackingWeapon();
  return w && w->StateFlag(state) ? std::max(0, w->stateChance) : 0;
}

int TLcfgPlayerItem::ArmorStateGuard(int state) const {
  // Only armour whose stateEffect is 0 guards, and the strongest piece alone decides.
  int best = 0;
  for (int slot = 0; slot < kEquipmentSlots; ++slot)
    if (const TLcfItemItem* it = EquippedItem(slot); it && it->IsArmour() && it->StateFlag(state) && it->stateEffect == 0)
      best = std::max(best, it->stateChance);
  return best;
}

double TLcfgPlayerItem::CriticalChance() const {
  const TLcfPlayerItem& db = DbActor();
  // A chance of one in fewer than one is read as one in one (never a division by zero).
  double base = db.criticalHits ? 100.0 / std::max(1, db.criticalChance) : 0.0;
  const TLcfItemItem* w = AttackingWeapon();
  // In percent: one in 30 with a weapon bonus of 10 gives about 13.3. The bonus counts even for an
  // actor without critical hits of their own.
  return base + (w ? w->criticalBonus : 0);
}

int TLcfgPlayerItem::HitRate() const {
  const TLcfItemItem* w = AttackingWeapon();
  // 90 percent applies both to an unarmed hand and to a weapon whose hit rate is -1.
  return !w || w->hitRate == -1 ? 90 : w->hitRate;
}

namespace {

// Shared scan behind the flags that a single item is enough to grant; the member pointer picks the
// flag, and weapons picks which kind of item is asked.
bool AnyEquipped(const TLcfgPlayerItem& a, bool weapons, bool TLcfItemItem::*flag) {
  for (int slot = 0; slot < kEquipmentSlots; ++slot)
    if (const TLcfItemItem* it = a.EquippedItem(slot); it && (weapons ? it->IsWeapon() : it->IsArmour()) && it->*flag)
      return true;
  return false;
}

}  // namespace

bool TLcfgPlayerItem::FirstStrike() const { return AnyEquipped(*this, true, &TLcfItemItem::attackFirst); }
// Depends on the attacking hand, unlike FirstStrike and AttackAll, which a weapon in either hand
// grants.
bool TLcfgPlayerItem::DoubleAttack() const {
  const TLcfItemItem* w = AttackingWeapon();
  return w && w->attackTwice;
}
bool TLcfgPlayerItem::AttackAll() const { return AnyEquipped(*this, true, &TLcfItemItem::attackAll); }
bool TLcfgPlayerItem::IgnoreEvasion() const {
  const TLcfItemItem* w = AttackingWeapon();
  return w && w->ignoreEvasion;
}
bool TLcfgPlayerItem::PreventCritical() const { return AnyEquipped(*this, false, &TLcfItemItem::preventCritical); }
bool TLcfgPlayerItem::RaiseEvasion() const { return AnyEquipped(*this, false, &TLcfItemItem::raiseEvasion); }
bool TLcfgPlayerItem::HalfSpCost() const { return AnyEquipped(*this, false, &TLcfItemItem::halfSPCost); }
bool TLcfgPlayerItem::NoTerrainDamage() const { return AnyEquipped(*this, false, &TLcfItemItem::noTerrainDamage); }
int TLcfgPlayerItem::AttackSpCost() const {
  const TLcfItemItem* w = AttackingWeapon();
  return w ? w->spConsumed : 0;
}

bool TLcfgPlayerItem::SameKind(const TLcfgUnitItem& other) const {
  return dynamic_cast<const TLcfgPlayerItem*>(&other) != nullptr;
}

// ---- catalog ----

std::unique_ptr<TCatalogItem> TLcfgPlayer::NewItem(int32_t id) const {
  // Each new entry gets the catalog's party here, before anyone else can use it.
  auto item = std::make_unique<TLcfgPlayerItem>(id);
  item->party = party_;
  return item;
}

void TLcfgPlayer::ResetAll() {
  const TLcfPlayer& db = DataBase().actors;
  // Actors that the database no longer holds are dropped.
  Clear();
  // Clear runs on every entry explicitly to set its new-game state from the database record with
  // the same ID.
  for (size_t i = 0; i < db.Count(); ++i) GetOrCreate(db.ItemAt(i)->ID).Clear();
}

void TLcfgPlayer::LoadFromStream(TReadStream& s) {
  TCatalogOf::LoadFromStream(s);
  const TLcfPlayer& db = DataBase().actors;
  for (size_t i = 0; i < db.Count(); ++i) {
    int32_t id = db.ItemAt(i)->ID;
    // Actors missing from the save are added, and those already loaded keep their saved state.
    // Unlike ResetAll, this loop drops no entries.
    if (!Find(id)) GetOrCreate(id);
  }
}

}  // namespace qav
