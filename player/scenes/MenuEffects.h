// What items and skills do when they are used from the main menu: medicine, books and
// seeds on members, skills on members, and the member who uses an item's skill.
#pragma once

namespace qav {

class TLcfItemItem;
class TLcfSkillItem;
class TLcfgPartyInfo;
class TLcfgPlayerItem;

// Medicine on one actor: HP and SP gains and removed states. True when anything changed.
bool MedicineOnActor(const TLcfItemItem& item, TLcfgPlayerItem& actor);
// A book teaches its skill to a living actor who may use it and does not know it yet.
bool BookOnActor(const TLcfItemItem& item, TLcfgPlayerItem& actor);
// A seed raises the six parameter bonuses of a living actor who may use it.
bool SeedOnActor(const TLcfItemItem& item, TLcfgPlayerItem& actor);
// A skill used by `user` on `target` outside battle. True when anything changed.
bool SkillInMenu(const TLcfgPlayerItem& user, const TLcfSkillItem& skill, TLcfgPlayerItem& target);
// The member who uses the skill of an item: the highest level among those who may use
// the item and can act (the first on equal levels); -1 when there is none.
int ItemSkillUser(const TLcfgPartyInfo& party, const TLcfItemItem& item);
// The SP the actor pays for the skill (halved by its equipment's half-cost property).
int MenuSkillCost(const TLcfgPlayerItem& actor, const TLcfSkillItem& skill);
// The actor may use the item by the database's per-actor or per-class setting.
bool MayUseItem(const TLcfgPlayerItem& actor, const TLcfItemItem& item);

}  // namespace qav
