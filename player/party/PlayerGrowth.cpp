// Actors' growth: experience curves, level changes with their messages and learned
// skills, parameter bonuses, the skill list, class change and battle commands.
#include <algorithm>
#include <cmath>

#include "player/core/Paths.h"
#include "player/data/DataBaseObj.h"
#include "player/party/BattleState.h"
#include "player/party/LGD_Player.h"

namespace qav {

namespace {

// Keeps level, experience, skills and parameters in step with each other. Experience leads:
// GainExp and LoseExp change it and move the level to match the thresholds of ExpForLevel, while
// RaiseLevel and LowerLevel turn a level into an amount of experience and go through them. A gain
// also queues messages and calls LearnForLevels. ChangeClass drops the actor to level 1 and climbs
// back with classChanging_ set, so the new class's curve and skill list apply. The skill list must
// stay sorted, as its searches are binary.
void Queue(const std::string& line) {
  PartyLink().QueueMessage(line);
}

// The word between the actor's name and the level term, in the game's code page.
std::string IsWord(int codePage) {
  switch (codePage) {
    case 932: return "\x90\xA5";
    case 936: return "\xCA\xC7";
    case 949: return "\xE3\xC0";
    case 1252: return " ";
    default: return "\xAC\x4F";
  }
}

}  // namespace

std::string LevelUpText(const std::string& actorName, int level, int codePage) {
  const TLcfVocabulary& v = DataBase().vocabulary;
  return actorName + IsWord(codePage) + v.Text(vocab::kLevel) + '\x01' + std::to_string(level) + '\x01' +
         v.Text(vocab::kLevelUp);
}

// ---- experience ----

int TLcfgPlayerItem::ExpForLevel(int lv) const {
  if (lv < 2) return 0;
  // Levels end at 99; the level after the last one still has a threshold.
  lv = std::min(lv, kMaxLevel + 1);
  // With a class, its curve replaces the actor's own entirely.
  const TLcfJobItem* c = CurrentClass();
  const TLcfPlayerItem& a = DbActor();
  double basis = c ? c->expBasis : a.expBasis;
  double extra = c ? c->expExtra : a.expExtra;
  double correction = c ? c->expCorrection : a.expCorrection;
  int n = lv - 1;
  double sum = 0, value = 0;
  // Only the extra part grows in the loop; n stays fixed. Basis 30, extra 10 and correction 0 at
  // level 4 give 3 * 30 + 10 * (1 + 2 + 3) = 150.
  for (int k = 1; k <= n; ++k) {
    sum += extra * k;
    value = std::trunc(n * correction + n * basis + sum);
    // One above the limit marks a level out of reach, because experience is never let past
    // kMaxExperience.
    if (value > kMaxExperience) return kMaxExperience + 1;
  }
  // Negative curve values can sink below the int range, where the conversion would be undefined.
  return static_cast<int>(std::max(value, -2147483648.0));
}

// Walks down from the actor's final level to the first one whose threshold can be reached, so a
// steep curve may end the climb early.
int TLcfgPlayerItem::MaxLevel() const {
  int last = static_cast<int>(ClampRange(DbActor().finalLevel, 1, kMaxLevel));
  for (int lv = last; lv >= 1; --lv)
    if (ExpForLevel(lv) <= kMaxExperience) return lv;
  return 1;
}

void TLcfgPlayerItem::GainExp(int amount, bool show) {
  // The sum is taken in 64 bits and then limited, so a huge amount cannot wrap around.
  experience = static_cast<int32_t>(ClampRange(int64_t{experience} + amount, 0, kMaxExperience));
  int old = level;
  int top = MaxLevel();
  while (level < top && experience >= ExpForLevel(level + 1)) ++level;
  // A class change enters here even if the level stays the same, as an actor returning to level 1
  // still has to learn that level's skills.
  if (level > old || classChanging_) {
    if (show) Queue(LevelUpText(GetName(), level, GameCodePage()));
    // Passing both ends covers levels jumped over in one gain.
    LearnForLevels(old, level, show);
    if (show) Queue("");
  }
  CutHpSp();
}

// Levels fall until the experience meets the threshold again. Skills learned on the way up are
// kept.
void TLcfgPlayerItem::LoseExp(int amount) {
  experience = static_cast<int32_t>(ClampRange(int64_t{experience} - amount, 0, kMaxExperience));
  while (level > 1 && experience < ExpForLevel(level)) --level;
  CutHpSp();
}

// Lands exactly on the target's threshold. With 120 experience and a threshold of 150 it adds 30,
// so progress within the old level is not carried over.
void TLcfgPlayerItem::RaiseLevel(int steps, bool show) {
  int target = static_cast<int>(ClampRange(int64_t{level} + steps, 1, kMaxLevel));
  GainExp(static_cast<int>(ClampRange(int64_t{ExpForLevel(target)} - experience, INT32_MIN, INT32_MAX)), show);
}

// Leaves the experience at the start of the target level, dropping what was gained beyond it.
void TLcfgPlayerItem::LowerLevel(int steps) {
  int target = static_cast<int>(ClampRange(int64_t{level} - steps, 1, kMaxLevel));
  LoseExp(static_cast<int>(ClampRange(int64_t{experience} - ExpForLevel(target), INT32_MIN, INT32_MAX)));
}

void TLcfgPlayerItem::LearnForLevels(int oldLevel, int newLevel, bool show) {
  const TLcfJobItem* c = CurrentClass();
  const TCatalog& list = c ? static_cast<const TCatalog&>(c->learning) : DbActor().learning;
  for (size_t i = 0; i < list.Count(); ++i) {
    const auto* e = static_cast<const TLcfLearningItem*>(list.ItemAt(i));
    // The old level is excluded and the new one included: from 3 to 5 teaches levels 4 and 5.
    // Level 1 entries can never fall in that range, so a class change admits them separately.
    bool due = (oldLevel < e->level && e->level <= newLevel) || (classChanging_ && c && e->level == 1);
    // Passing over known skills also avoids announcing them again.
    if (!due || KnowsSkill(e->skillId)) continue;
    const TLcfSkillItem* skill = DataBase().skills.Find(e->skillId);
    if (!skill) continue;  // a list entry naming a skill the database does not hold
    LearnSkill(e->skillId);
    if (show) Queue(skill->name + DataBase().vocabulary.Text(vocab::kSkillLearned));
  }
}

// The numbering 0 to 5 matches the arrays in ChangeClass. Bonuses may be negative; maximum HP has
// the wider limit, and other numbers are ignored.
void TLcfgPlayerItem::ChangeBonus(int parameter, int amount) {
  switch (parameter) {
    case 0: bonusMaxHp = static_cast<int32_t>(ClampRange(int64_t{bonusMaxHp} + amount, -9999, 9999)); break;
    case 1: bonusMaxSp = static_cast<int32_t>(ClampRange(int64_t{bonusMaxSp} + amount, -999, 999)); break;
    case 2: bonusAttack = static_cast<int32_t>(ClampRange(int64_t{bonusAttack} + amount, -999, 999)); break;
    case 3: bonusDefense = static_cast<int32_t>(ClampRange(int64_t{bonusDefense} + amount, -999, 999)); break;
    case 4: bonusSpirit = static_cast<int32_t>(ClampRange(int64_t{bonusSpirit} + amount, -999, 999)); break;
    case 5: bonusAgility = static_cast<int32_t>(ClampRange(int64_t{bonusAgility} + amount, -999, 999)); break;
    default: return;
  }
  CutHpSp();
}

// Only ever lowers the values. Call it after anything that can reduce a maximum, or HP or SP would
// stand above it.
void TLcfgPlayerItem::CutHpSp() {
  hp = std::min(hp, MaxHp());
  sp = std::min(sp, MaxSp());
}

// ---- skills ----

bool TLcfgPlayerItem::KnowsSkill(int id) const { return std::binary_search(skills.begin(), skills.end(), id); }

// Inserting at the lower bound keeps the list sorted and free of duplicates, which KnowsSkill and
// ForgetSkill need. IDs below 1 are dropped, as SkillAt uses 0 for no skill.
void TLcfgPlayerItem::LearnSkill(int id) {
  if (id < 1) return;
  auto at = std::lower_bound(skills.begin(), skills.end(), id);
  if (at != skills.end() && *at == id) return;
  skills.insert(at, id);
}

void TLcfgPlayerItem::ForgetSkill(int id) {
  auto at = std::lower_bound(skills.begin(), skills.end(), id);
  if (at != skills.end() && *at == id) skills.erase(at);
}

int TLcfgPlayerItem::SkillAt(int index) const {
  return index >= 0 && index < SkillCount() ? skills[index] : 0;
}

// ---- class change ----

void TLcfgPlayerItem::ChangeClass(int newClass, bool levelToOne, bool show, int parametersMode, int skillsMode) {
  std::vector<int32_t> keptSkills = skills;
  int oldClass = ClassOrDefault();
  int oldLevel = level;
  // Saved now because LowerLevel cuts HP and SP to the small maximums of level 1; the end of the
  // method restores them from here.
  int oldHp = hp, oldSp = sp;
  const std::array<int64_t, 6> oldValues{MaxHp(), MaxSp(), Attack(), Defense(), Spirit(), Agility()};
  bool differs = newClass != oldClass;
  // Choosing the class the actor already has keeps equipment and skills in place.
  if (differs) {
    for (int slot = 0; slot < kEquipmentSlots; ++slot) Unequip(slot);
    skills.clear();
  }
  if (newClass > 0) {
    const TLcfJobItem& c = DataBase().classes.ById(newClass);
    classId = newClass;
    twoWeapons = c.twoWeapons, lockEquipment = c.lockEquipment, autoBattle = c.autoBattle, mightyGuard = c.mightyGuard;
    battleGraphic = c.battlerAnimation;
    battleCommands = c.battleCommands;
  } else {
    const TLcfPlayerItem& a = DbActor();
    classId = 0;
    twoWeapons = a.twoWeapons, lockEquipment = a.lockEquipment, autoBattle = a.autoBattle, mightyGuard = a.mightyGuard;
    battleGraphic = a.battlerAnimation;
    battleCommands = a.battleCommands;
  }
  // From here on Command reads the copied list instead of the actor's record.
  commandsChanged = true;
  // Takes any level down to 1. It has to follow the class assignment, so that the climb back uses
  // the new curve.
  LowerLevel(kMaxLevel - 1);
  bool learnNew = skillsMode > 0 && differs;
  // Must be cleared right after the climb, or any later gain would announce a level and teach
  // level 1 skills.
  classChanging_ = true;
  if (!levelToOne) {
    // From level 1, oldLevel - 1 steps lead back to the old level, as far as MaxLevel allows under
    // the new curve.
    RaiseLevel(oldLevel - 1, show && learnNew);
  } else if (learnNew) {
    // The range from 1 to 1 is empty, so just the new class's level 1 skills are taught.
    LearnForLevels(1, 1, show);
    if (show) Queue("");
  }
  classChanging_ = false;
  // Mode 0 puts the old list back over whatever was learned, mode 2 merges both, and other modes
  // keep the list as it now stands.
  if (skillsMode == 0) {
    skills = keptSkills;
  } else if (skillsMode == 2) {
    for (int32_t id : keptSkills) LearnSkill(id);
  }
  // Cleared before the new values are measured, or the old bonuses would be counted into the
  // differences.
  bonusMaxHp = bonusMaxSp = bonusAttack = bonusDefense = bonusSpirit = bonusAgility = 0;
  std::array<int32_t*, 6> bonuses{&bonusMaxHp, &bonusMaxSp, &bonusAttack, &bonusDefense, &bonusSpirit, &bonusAgility};
  if (parametersMode == 0 || parametersMode == 1 || parametersMode == 2) {
    const std::array<int64_t, 6> newValues{MaxHp(), MaxSp(), Attack(), Defense(), Spirit(), Agility()};
    for (int i = 0; i < 6; ++i) {
      // With an old value of 120 and a new one of 90, mode 0 gives +30 and mode 1 gives 60 - 90 =
      // -30. Mode 2 takes the curve back to level 1: 40 there against 90 now gives -50.
      int64_t b = parametersMode == 0   ? oldValues[i] - newValues[i]
                  : parametersMode == 1 ? oldValues[i] / 2 - newValues[i]
                                        : int64_t{Curve(i, 1)} - Curve(i, level);
      *bonuses[i] = static_cast<int32_t>(i == 0 ? ClampRange(b, -9999, 9999) : ClampRange(b, -999, 999));
    }
  }
  // A knocked-out actor stays knocked out; a living one keeps at least 1 HP.
  hp = oldHp == 0 ? 0 : static_cast<int32_t>(ClampRange(oldHp, 1, MaxHp()));
  sp = static_cast<int32_t>(ClampRange(oldSp, 0, MaxSp()));
}

// ---- battle commands ----

int TLcfgPlayerItem::Command(int index) const {
  // Answers -1 outside the six positions 0 to 5.
  if (index < 0 || index > 5) return -1;
  return commandsChanged ? battleCommands[index] : DbActor().BattleCommand(index);
}

void TLcfgPlayerItem::ChangeCommand(int id, bool add) {
  if (id < 0 || id > static_cast<int>(DataBase().battle.commands.Count())) return;
  // The first change copies the actor's record, which itself stays untouched.
  if (!commandsChanged) {
    battleCommands = DbActor().battleCommands;
    commandsChanged = true;
  }
  if (add) {
    // Takes the first position holding a value below 1. A command already met is not added twice,
    // and with six commands in place the new one is dropped.
    for (int i = 0; i <= 5; ++i) {
      if (battleCommands[i] == id) return;
      if (battleCommands[i] < 1) {
        battleCommands[i] = id;
        // Moves the closing 0 one place on: 1, 2, 0 plus command 5 becomes 1, 2, 5, 0. As i
        // reaches 5, the array needs a seventh entry.
        battleCommands[i + 1] = 0;
        return;
      }
    }
    return;
  }
  // Removing command 0 empties the list: 0 in front and -1 in the rest.
  if (id == 0) {
    battleCommands.fill(-1);
    battleCommands[0] = 0;
    return;
  }
  for (size_t i = 0; i < battleCommands.size(); ++i) {
    if (battleCommands[i] != id) continue;
    // Closes the gap by shifting left, so 1, 2, 5, 0 without 2 becomes 1, 5, 0; the freed last
    // entry gets -1.
    for (size_t j = i; j + 1 < battleCommands.size(); ++j) battleCommands[j] = battleCommands[j + 1];
    battleCommands.back() = -1;
    return;
  }
}

}  // namespace qav
