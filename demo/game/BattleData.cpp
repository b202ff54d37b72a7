// The database's battle side: heroes and their classes, skills, items and equipment, enemies and
// troops (with battle events), terrains, attributes, states, battle animations and battler poses.
#include <string>

#include "demo/game/Database.h"
#include "demo/game/Ids.h"
#include "demo/game/Script.h"
#include "demo/game/Text.h"

namespace qav::demo {
namespace {

using namespace ids;

// A curve growing linearly from `start` at level 1 to `end` at level 99.
void Curve(TParamCurves& curves, int curve, int start, int end) {
  // Levels count from 1 but are stored from 0, one curve after another. The product is taken
  // before the division so that whole numbers lose little: with 99 levels, 60 to 1200 gives 60 +
  // 1140 * 49 / 98 = 630 at level 50, while dividing first would give 60 + 11 * 49 = 599. Results
  // must fit in 16 bits.
  for (int level = 1; level <= kCurveLevels; ++level)
    curves[static_cast<size_t>(curve * kCurveLevels + level - 1)] =
        static_cast<uint16_t>(start + (end - start) * (level - 1) / (kCurveLevels - 1));
}

// The arguments are the level 1 values; the last level has 20 times the HP and SP and 12 times the
// other four. Rin's 60 HP grow to 1200 and her attack of 14 to 168. The curve numbers 0 to 5 fix
// the order in which the values are stored.
void Stats(TParamCurves& c, int hp, int sp, int atk, int def, int spi, int agi) {
  Curve(c, 0, hp, hp * 20), Curve(c, 1, sp, sp * 20), Curve(c, 2, atk, atk * 12);
  Curve(c, 3, def, def * 12), Curve(c, 4, spi, spi * 12), Curve(c, 5, agi, agi * 12);
}

// The numbers 1 to 4 follow the order in which Animations fills the battle commands, counted from
// one; the other three slots stay 0. Heroes and classes share this list, so a change here reaches
// both.
void Commands(TBattleCommandSlots& slots) { slots = {1, 2, 3, 4, 0, 0, 0}; }

// Fills the heroes and then their classes. Other tables are named by id only: skills, items,
// animations and battler sets are built by the functions below, so an id used here must also have
// its row there.
void Actors(TLcfDataBase& db) {
  struct Hero {
    int id;
    const char* name;
    const char* title;
    int charIndex;
    int cls;
    int hp, sp, atk, def, spi, agi;
    int weapon, armour;
  };
  // After the names come the picture index, the class id, the six level 1 values in the order
  // Stats takes them, and the starting weapon and armour. The starting weapon should be one that
  // Items lets this hero use.
  const Hero heroes[] = {
      {kRin, "Rin", "Fencer 劍士", 0, 1, 60, 8, 14, 10, 6, 10, kBronzeSword, kClothArmour},
      {kTao, "Tao", "Monk 武僧", 1, 2, 70, 6, 16, 8, 5, 12, kIronClaw, kClothArmour},
      {kMei, "Mei", "Healer 醫者", 2, 3, 45, 20, 8, 7, 14, 9, kOakStaff, kClothArmour},
      {kBo, "Bo", "Mage 法師", 3, 4, 40, 24, 7, 6, 16, 7, kOakStaff, kClothArmour},
  };
  db.actors.Clear();
  for (const Hero& h : heroes) {
    TLcfPlayerItem& a = db.actors.GetOrCreate(h.id);
    a.name = T(h.name);
    a.title = T(h.title);
    a.charsetName = "Heroes";
    a.charsetIndex = h.charIndex;
    a.faceName = "Heroes";
    a.faceIndex = h.charIndex;
    a.initialLevel = 1;
    a.finalLevel = 50;
    a.classId = h.cls;
    Stats(a.curves, h.hp, h.sp, h.atk, h.def, h.spi, h.agi);
    // Five slots, of which the first takes the weapon and the third the armour; 0 leaves a slot
    // empty. The casts are needed because a braced list does not accept an int variable for a
    // 16-bit element.
    a.initialEquipment = {static_cast<uint16_t>(h.weapon), 0, static_cast<uint16_t>(h.armour), 0, 0};
    // Animations makes the battler sets with ids 1 to 4, and the weapons' battler data also runs
    // over actors 1 to 4, so hero ids have to stay in that range.
    a.battlerAnimation = h.id;
    // Staggers the party: odd ids stand at x 256 and even ones at 240, each 24 pixels below the
    // one before. Id 1 is at (256, 84), id 2 at (240, 108).
    a.battleX = 240 + (h.id % 2) * 16;
    a.battleY = 60 + h.id * 24;
    a.unarmedAnimation = kSlashAnim;
    Commands(a.battleCommands);
    a.learning.Clear();
    auto learn = [&a](int level, int skill) {
      TLcfLearningItem& l = a.learning.Append();
      l.level = level;
      l.skillId = skill;
    };
    // The comma keeps every call on the line under its if; a semicolon in its place would teach
    // the later skills to all heroes.
    if (h.id == kRin) learn(1, kPowerSlash), learn(5, kWhirlwind);
    if (h.id == kTao) learn(1, kFocus), learn(4, kWhirlwind);
    if (h.id == kMei) learn(1, kHeal), learn(3, kCureAll), learn(6, kEscapeSkill);
    if (h.id == kBo) learn(1, kFire), learn(4, kInferno);
  }
  db.classes.Clear();
  const char* classes[] = {"Swordswoman", "Monk", "Healer", "Mage"};
  for (int i = 0; i < 4; ++i) {
    TLcfJobItem& c = db.classes.GetOrCreate(i + 1);
    c.name = T(classes[i]);
    // All four classes get the same plain curves, HP from 50 to 1000 for instance, so the
    // differences between the heroes come from their own curves.
    Stats(c.curves, 50, 10, 10, 10, 10, 10);
    c.battlerAnimation = i + 1;
    Commands(c.battleCommands);
  }
}

// Several fields are not in the table but derived from the animation, the heal flag or the id, so
// changing one column can change more than it seems to.
void Skills(TLcfDataBase& db) {
  struct Spec {
    int id;
    const char* name;
    const char* description;
    int scope, cost, power, animation;
    bool heal, field;
  };
  // In these rows scope 0 goes with one foe, 1 with every foe, 3 with one ally and 4 with the
  // whole party. The last two columns tell whether the skill heals and whether it can be used on
  // the field.
  const Spec skills[] = {
      {kPowerSlash, "Power Slash", "A heavy strike. 重擊", 0, 3, 30, kSlashAnim, false, false},
      {kFire, "Fire", "Burns one foe. 火焰", 0, 4, 25, kFireAnim, false, false},
      {kHeal, "Heal", "Restores HP to one ally. 治療", 3, 3, 40, kHealAnim, true, true},
      {kFocus, "Focus", "Tao strikes with his whole spirit.", 0, 4, 35, kSlashAnim, false, false},
      {kInferno, "Inferno", "Burns every foe. 烈焰", 1, 12, 45, kFireAnim, false, false},
      {kCureAll, "Cure All", "Restores HP to everyone.", 4, 10, 35, kHealAnim, true, true},
      {kEscapeSkill, "Retreat", "Leave a dungeon at once.", 2, 6, 0, kHealAnim, false, true},
      {kWhirlwind, "Whirlwind", "Strikes every foe.", 1, 8, 28, kSlashAnim, false, false},
  };
  db.skills.Clear();
  for (const Spec& s : skills) {
    TLcfSkillItem& k = db.skills.GetOrCreate(s.id);
    k.name = T(s.name);
    k.description = T(s.description);
    // The text opens with a blank so that it can follow a name: Heal gives " casts Heal!" and Fire
    // " uses Fire!".
    k.message1 = T(s.heal ? " casts " : " uses ") + T(s.name) + "!";
    // Retreat is the one skill of another type; the same id test further down takes away its
    // effect on HP and its use in battle, leaving it to the field.
    k.type = s.id == kEscapeSkill ? 2 : 0;
    k.scope = static_cast<uint8_t>(s.scope);
    k.spCost = s.cost;
    k.power = s.power;
    k.battleAnimation = s.animation;
    k.affectHP = s.id != kEscapeSkill;
    k.usableOnField = s.field;
    k.usableInBattle = s.id != kEscapeSkill;
    // The animation also decides what the skill's strength rests on: a slash is purely physical (5
    // and 0), anything else purely magical (0 and 5). Giving a skill another animation therefore
    // changes its effect as well as its look.
    k.physicalRate = s.animation == kSlashAnim ? 5 : 0;
    k.magicalRate = s.animation == kSlashAnim ? 0 : 5;
    k.variance = 3;
    k.hitRate = 100;
    k.sound.fileName = s.animation == kFireAnim ? "Fire" : (s.heal ? "Heal" : "Slash");
  }
}

void Items(TLcfDataBase& db) {
  struct Spec {
    int id;
    const char* name;
    const char* description;
    TItemType type;
    int price, attack, defense, hp, sp;
  };
  // The five numbers are price, attack, defense, HP and SP restored. Whether an item can be used,
  // its animation and its wearers are worked out below from the type and the id.
  const Spec items[] = {
      {kPotion, "Potion", "Restores 50 HP. 藥水", TItemType::Medicine, 30, 0, 0, 50, 0},
      {kEther, "Ether", "Restores 20 MP. 魔力水", TItemType::Medicine, 80, 0, 0, 0, 20},
      {kHerb, "Herb", "Cures poison. 藥草", TItemType::Medicine, 10, 0, 0, 10, 0},
      {kEmber, "Ember", "The living flame of the vale. 火種", TItemType::Common, 0, 0, 0, 0, 0},
      {kBronzeSword, "Bronze Sword", "A simple blade. 青銅劍", TItemType::Weapon, 100, 8, 0, 0, 0},
      {kOakStaff, "Oak Staff", "A mage's staff. 橡木杖", TItemType::Weapon, 80, 4, 0, 0, 0},
      {kIronClaw, "Iron Claw", "Claws for the fist. 鐵爪", TItemType::Weapon, 120, 10, 0, 0, 0},
      {kLeatherShield, "Leather Shield", "Light and sturdy. 皮盾", TItemType::Shield, 60, 0, 4, 0, 0},
      {kClothArmour, "Cloth Armour", "Padded cloth. 布衣", TItemType::Armour, 40, 0, 3, 0, 0},
      {kChainMail, "Chain Mail", "Rings of iron. 鎖子甲", TItemType::Armour, 200, 0, 8, 0, 0},
      {kLeatherCap, "Leather Cap", "Keeps the head safe. 皮帽", TItemType::Helmet, 50, 0, 2, 0, 0},
      {kLuckyCharm, "Lucky Charm", "Raises agility. 幸運符", TItemType::Accessory, 150, 0, 1, 0, 0},
      {kPhoenixFeather, "Phoenix Feather", "Revives a fallen ally. 鳳凰羽", TItemType::Medicine, 300, 0, 0, 100, 0},
  };
  db.items.Clear();
  for (const Spec& s : items) {
    TLcfItemItem& i = db.items.GetOrCreate(s.id);
    i.name = T(s.name);
    i.description = T(s.description);
    i.type = static_cast<uint8_t>(s.type);
    i.price = s.price;
    i.attack = s.attack;
    i.defense = s.defense;
    i.hpPoints = s.hp;
    i.spPoints = s.sp;
    i.usableOnField = s.type == TItemType::Medicine;
    i.usableInBattle = s.type == TItemType::Medicine;
    // Limits the feather to fallen allies; the state flag set at the end of the loop is what lifts
    // the knock-out.
    i.knockedOutOnly = s.id == kPhoenixFeather;
    i.battleAnimation = s.type == TItemType::Weapon ? kSlashAnim : kHealAnim;
    // Agility has no column in the table, as the charm is the only item that raises it.
    if (s.id == kLuckyCharm) i.agility = 5;
    // Equipment: the sword and shield for Rin, the claw for Tao, staves for Mei and Bo, the rest for all.
    if (i.EquipmentSlot() >= 0) {
      // One flag for each hero, in id order. All four are allowed first and the lines below narrow
      // that for single items, so new equipment is open to everyone unless it gets a line here.
      // The count must match the number of flags.
      i.actorUsableCount = 4;
      i.actorUsable = {1, 1, 1, 1};
      if (s.id == kBronzeSword || s.id == kLeatherShield) i.actorUsable = {1, 0, 0, 0};
      if (s.id == kIronClaw) i.actorUsable = {0, 1, 0, 0};
      if (s.id == kOakStaff) i.actorUsable = {0, 0, 1, 1};
    }
    // In battle each hero holds the weapon's picture (entry 0 of its battler set); the sword
    // steps forward to strike, the claw jumps, the staves strike where they stand.
    if (s.type == TItemType::Weapon) {
      i.battlerData.Clear();
      for (int actor = 1; actor <= 4; ++actor) {
        TLcfCBADataItem& d = i.battlerData.GetOrCreate(actor);
        d.weaponDisplay = 0;
        d.weaponPicture = 0;
        // A weapon not named here gets 0 and strikes from where the hero stands, like the staff.
        d.movement = s.id == kBronzeSword ? 1 : s.id == kIronClaw ? 2 : 0;
      }
    }
    // The flags go by state id counted from 1, so the second one is poison and the first the
    // knock-out. The count has to cover the last flag that is set: 2 for the herb, 1 for the
    // feather.
    if (s.id == kHerb) i.stateCount = 2, i.states = {0, 1};  // cures poison
    if (s.id == kPhoenixFeather) i.stateCount = 1, i.states = {1};  // cures knock-out
  }
}

// Fills the enemies first and then the troops that place them by id. Dropped items and skills are
// ids into the tables of Items and Skills.
void Enemies(TLcfDataBase& db) {
  struct Spec {
    int id;
    const char* name;
    const char* picture;
    int hp, sp, atk, def, spi, agi, exp, gold, drop;
  };
  // After the picture come HP, SP, attack, defense, spirit, agility, experience, gold and the
  // dropped item, where 0 names no item.
  const Spec enemies[] = {
      {kSlime, "Slime 史萊姆", "Slime", 20, 0, 8, 4, 4, 6, 3, 5, kHerb},
      {kBat, "Bat 蝙蝠", "Bat", 16, 0, 10, 3, 4, 14, 4, 6, 0},
      {kGoblin, "Goblin 哥布林", "Goblin", 40, 0, 14, 8, 4, 8, 9, 14, kPotion},
      {kWolf, "Wolf 狼", "Wolf", 34, 0, 16, 6, 4, 16, 8, 10, 0},
      {kSkeleton, "Skeleton 骷髏", "Skeleton", 50, 10, 18, 10, 8, 9, 14, 20, kEther},
      {kGolem, "Stone Guardian 石像守衛", "Golem", 300, 30, 24, 18, 12, 6, 120, 200, kPhoenixFeather},
  };
  db.enemies.Clear();
  for (const Spec& s : enemies) {
    TLcfMonsterItem& m = db.enemies.GetOrCreate(s.id);
    m.name = T(s.name);
    m.fileName = s.picture;
    m.maxHP = s.hp, m.maxSP = s.sp, m.attack = s.atk, m.defense = s.def, m.spirit = s.spi, m.agility = s.agi;
    m.exp = s.exp, m.gold = s.gold, m.dropItem = s.drop, m.dropChance = 30;
    m.floating = s.id == kBat;
    m.actions.Clear();
    // Each action is filled in completely before the next Append, so no reference is used after
    // the list has grown. Keep that order when adding actions.
    TLcfMonsterActItem& attack = m.actions.Append();
    attack.kind = 0, attack.basic = 0, attack.rating = 50;
    // The skeleton knows Fire, which costs 4 of its 10 SP, and the guardian Whirlwind, which costs
    // 8 of its 30. Both are rated 30 against 50 for the plain attack.
    if (s.id == kSkeleton || s.id == kGolem) {
      TLcfMonsterActItem& spell = m.actions.Append();
      spell.kind = 1, spell.skillId = s.id == kGolem ? kWhirlwind : kFire, spell.rating = 30;
    }
    if (s.id == kGolem) {
      TLcfMonsterActItem& guard = m.actions.Append();
      guard.kind = 0, guard.basic = 1, guard.rating = 20;
    }
  }
  struct Group {
    int id;
    const char* name;
    // The list does not own its triples; they live as long as the array below. A Group copied out
    // of this function would point at dead memory.
    std::initializer_list<std::array<int, 3>> members;  // enemy, x, y
  };
  const Group troops[] = {
      {kTwoSlimes, "Slime x2", {{kSlime, 110, 100}, {kSlime, 170, 110}}},
      {kBatAndSlime, "Bat, Slime", {{kBat, 120, 70}, {kSlime, 170, 110}}},
      {kGoblinPack, "Goblin, Wolf", {{kGoblin, 100, 100}, {kWolf, 180, 110}}},
      {kSkeletons, "Skeleton x2", {{kSkeleton, 110, 100}, {kSkeleton, 180, 104}}},
      {kGolemBoss, "Stone Guardian", {{kGolem, 140, 90}}},
  };
  db.troops.Clear();
  for (const Group& g : troops) {
    TLcfMonGroupItem& t = db.troops.GetOrCreate(g.id);
    t.name = T(g.name);
    t.members.Clear();
    for (auto [enemy, x, y] : g.members) {
      TLcfMonGroupMonsterItem& m = t.members.Append();
      m.enemyId = enemy, m.x = x, m.y = y;
    }
    // Troops have no events by default. The guardian's pages are added after this loop, because
    // here they would be cleared again.
    t.pages.Clear();
  }
  // The guardian's battle events: a taunt on the first turn, a roar when its HP falls below half.
  TLcfMonGroupItem& boss = *db.troops.Find(kGolemBoss);
  // The lookup above is used without a test, so the guardian's troop must stay in the table. This
  // page is finished before the next one is appended.
  TLcfBattleEventPageItem& taunt = boss.pages.Append();
  taunt.trigger.flags = kTriggerPartyTurn;
  taunt.trigger.turnFrom = 0;
  taunt.trigger.turnEvery = 0;
  taunt.commands = Script().Message("The guardian's eyes burn like coals.\n守衛的眼睛像炭火般燃燒。").Build();
  // Index 0 is the guardian, the troop's only member. The range of 0 to 50 is in percent, so with
  // 300 HP it is reached at 150.
  TLcfBattleEventPageItem& roar = boss.pages.Append();
  roar.trigger.flags = kTriggerEnemyHP;
  roar.trigger.enemyIndex = 0;
  roar.trigger.enemyHPLow = 0;
  roar.trigger.enemyHPHigh = 50;
  // The burst is named by id and has to exist among the animations built below.
  roar.commands = Script().Message("The guardian roars! Cracks run through its stone!").Line(13260, {kBurstAnim, 0, 1, 0, 0}).Build();
}

// Fills terrains, attributes and states. The backdrop is the name of a picture, and several
// terrains share one.
void World(TLcfDataBase& db) {
  struct Spec {
    int id;
    const char* name;
    const char* backdrop;
    int damage;
    bool boat, ship;
  };
  // The columns after the backdrop are damage, boat and ship. Shallows carry both vessels, the
  // ocean only the ship, and lava is the only ground that hurts.
  const Spec terrains[] = {
      {kGrassland, "Grassland", "Grassland", 0, false, false}, {kRoad, "Road", "Grassland", 0, false, false},
      {kBeach, "Beach", "Grassland", 0, false, false},         {kWoods, "Woods", "Grassland", 0, false, false},
      {kShallows, "Shallows", "Grassland", 0, true, true},     {kOcean, "Ocean", "Grassland", 0, false, true},
      {kCaveGround, "Cave floor", "Cave", 0, false, false},     {kLavaGround, "Lava", "Cave", 5, false, false},
      {kIndoors, "Indoors", "Castle", 0, false, false},
  };
  db.terrains.Clear();
  for (const Spec& s : terrains) {
    TLcfGroundItem& g = db.terrains.GetOrCreate(s.id);
    g.name = T(s.name);
    g.backdrop = s.backdrop;
    g.damage = s.damage;
    g.boatPass = s.boat;
    g.shipPass = s.ship;
    // Roads have half the encounter rate of all other ground, which makes them the calmer way.
    g.encounterRate = s.id == kRoad ? 50 : 100;
    g.bushDepth = s.id == kWoods ? 1 : 0;
  }
  db.attributes.Clear();
  const char* attributes[] = {"Sword", "Blunt", "Fire", "Ice", "Holy"};
  for (int i = 0; i < 5; ++i) {
    TLcfAttribItem& a = db.attributes.GetOrCreate(i + 1);
    a.name = T(attributes[i]);
    // The first two attributes, Sword and Blunt, are of kind 0; the three after them are of kind
    // 1. The split goes by position, so a new weapon attribute must be put in front and the limit
    // raised.
    a.kind = i < 2 ? 0 : 1;
  }
  db.states.Clear();
  {
    // Only the fields that differ from a new record are set for each state. The messages open with
    // a blank because the battler's name goes in front of them.
    TLcfStatusItem& ko = db.states.GetOrCreate(kKnockedOut);
    ko.name = T("Fallen");
    ko.persistence = 1;
    ko.restriction = 1;
    ko.priority = 100;
    ko.color = 2;
    ko.messageAlly = T(" has fallen!");
    ko.messageEnemy = T(" is defeated!");
    // Poison works in two places: hpTurnPercent counts by turns, while hpMapSteps and hpMapPoints
    // belong together as 1 point for every 4 steps.
    TLcfStatusItem& poison = db.states.GetOrCreate(kPoison);
    poison.name = T("Poison 中毒");
    poison.persistence = 1;
    poison.color = 4;
    poison.hpTurnPercent = 5;
    poison.hpMapSteps = 4, poison.hpMapPoints = 1;
    poison.messageAlly = T(" is poisoned!");
    // Sleep has the same restriction as the knock-out, but it is given ways to end: holdTurns and
    // hitRecovery.
    TLcfStatusItem& sleep = db.states.GetOrCreate(kSleep);
    sleep.name = T("Sleep");
    sleep.restriction = 1;
    sleep.holdTurns = 3;
    sleep.hitRecovery = 50;
    sleep.messageAlly = T(" falls asleep.");
    // Of the values a state can change, only defense is marked here. No message is set.
    TLcfStatusItem& guard = db.states.GetOrCreate(kGuard);
    guard.name = T("Guard");
    guard.paramEffect = 1;
    guard.affectDefense = true;
    guard.holdTurns = 2;
  }
}

// Battle animations: one row of cells per file (five columns, two rows of 96 x 96 cells).
void Animations(TLcfDataBase& db) {
  struct Spec {
    int id;
    const char* name;
    const char* file;
    const char* sound;
    int flashR, flashG, flashB;
  };
  // The last three numbers are the flash colour, whose parts go up to 31 and not 255.
  const Spec specs[] = {{kSlashAnim, "Slash", "Slash", "Slash", 31, 31, 31},
                        {kFireAnim, "Fire", "Fire", "Fire", 31, 12, 0},
                        {kHealAnim, "Heal", "Heal", "Heal", 10, 31, 16},
                        {kBurstAnim, "Burst", "Burst", "BattleStart", 31, 28, 12}};
  db.animations.Clear();
  for (const Spec& s : specs) {
    TLcfAnimationItem& a = db.animations.GetOrCreate(s.id);
    a.name = T(s.name);
    a.fileName = s.file;
    // The burst uses five large cells (folder Battle2) over the whole screen.
    const bool large = s.id == kBurstAnim;
    // The number of cells is also the number of frames, since each frame shows a single cell of
    // the picture, in order.
    const int cells = large ? 5 : 10;
    a.largeCells = large;
    a.scope = large ? 1 : 0;
    a.position = 1;
    a.frames.Resize(cells);
    for (int f = 0; f < cells; ++f) {
      TLcfAnimationPatternItem& frame = *a.frames.ItemAt(static_cast<size_t>(f));
      frame.cells.Resize(1);
      TLcfAnimationCellItem& cell = *frame.cells.ItemAt(0);
      cell.cell = f;
      cell.zoom = 100;
      // The last three frames fade out and the others are opaque. With 10 cells, frames 7, 8 and 9
      // get 20, 40 and 60; with 5 cells, frames 2, 3 and 4 get the same.
      cell.transparency = f < cells - 3 ? 0 : (f - cells + 4) * 20;
    }
    a.timings.Clear();
    // Two timings share the work: the first brings the sound at the start, the second the flash.
    // Its frame, 4, must stay within the shortest animation, the burst with its 5 frames.
    TLcfAnimationTimingItem& t = a.timings.Append();
    t.frame = 1;
    t.sound.fileName = s.sound;
    TLcfAnimationTimingItem& flash = a.timings.Append();
    flash.frame = 4;
    flash.sound.fileName = "(OFF)";
    flash.flashScope = 1;
    flash.flashRed = s.flashR, flash.flashGreen = s.flashG, flash.flashBlue = s.flashB;
    flash.flashStrength = 20;
  }
  // The heroes' battle poses: strip k of their BattleCharSet picture for pose entry k.
  const char* files[] = {"Rin", "Tao", "Mei", "Bo"};
  db.battlerAnimations.Clear();
  for (int h = 0; h < 4; ++h) {
    // The ids 1 to 4 are those that the heroes and the classes give as their battlerAnimation, so
    // the order of the names above must follow the hero ids.
    TLcfAnimation2Item& set = db.battlerAnimations.GetOrCreate(h + 1);
    set.name = T(files[h]);
    set.speed = 20;
    for (int k = 0; k < kPoseCount; ++k) {
      // Nothing is resized first, unlike the frames above: the code counts on a new set having an
      // entry for every pose, and one for the weapon below.
      TLcfBattleMyCharacterItem& pose = *set.poses.ItemAt(static_cast<size_t>(k));
      pose.fileName = files[h];
      // The picture needs 12 strips; poses from 12 on show strip 0 again.
      pose.stripIndex = k < 12 ? k : 0;
      pose.kind = 0;
    }
    // This is the entry 0 that the weapons' battler data in Items points to.
    TLcfCBAWeaponItem& weapon = *set.weapons.ItemAt(0);
    weapon.name = T("Blade");
    weapon.fileName = "Weapons";
    // The strip goes by hero and not by the weapon held: 0 for Rin, 2 for Tao, 1 for Mei and Bo.
    // It fits because each hero can use only one kind of weapon; a hero with two kinds would need
    // further entries.
    weapon.stripIndex = h == 0 ? 0 : (h == 1 ? 2 : 1);
  }
  db.battle.layout = 0;
  db.battle.autoPlacement = 0;
  // Names and types are paired by position, and the slots set in Commands refer to this order, so
  // a reordering has to be made in all three places.
  db.battle.commands.Resize(4);
  const char* commands[] = {"Attack", "Skill", "Defend", "Item"};
  const TBattleCommandType types[] = {TBattleCommandType::Attack, TBattleCommandType::Skill, TBattleCommandType::Defend,
                                      TBattleCommandType::Item};
  for (int i = 0; i < 4; ++i) {
    TLcfBattleCMDItem& c = *db.battle.commands.ItemAt(static_cast<size_t>(i));
    c.name = T(commands[i]);
    c.type = static_cast<int32_t>(types[i]);
  }
}

}  // namespace

// Replaces the battle tables of db. The builders refer to each other's records by id only and
// never read another's table, so their order is free, but all of them must run before those ids
// lead anywhere. The tables are cleared first, so records they held before are lost.
void BuildBattleData(TLcfDataBase& db) {
  Actors(db);
  Skills(db);
  Items(db);
  Enemies(db);
  World(db);
  Animations(db);
}

}  // namespace qav::demo
