// The section classes of the database whose records live in their own units
// (actors, classes, skills, items, enemies, troops, terrains, attributes, states,
// battle animations, battle layout, battler animations).
//
// Until a unit lands, its section is a placeholder here: recognised by the loader,
// reset to one cleared record, and its chunks skipped. A unit replaces its
// placeholder by an include of its header; the loader needs no other change.
#pragma once
#include "player/data/FieldTable.h"

namespace qav {

// An item without described fields: every chunk of it is skipped.
class TPendingSectionItem : public TTableRecord<TPendingSectionItem, TCatalogItem> {
public:
  explicit TPendingSectionItem(int32_t id) : TTableRecord(id) { Clear(); }
  static const TFieldTable& Fields() {
    static const TFieldTable table{};
    return table;
  }
};

class TLcfPlayer : public TCatalogOf<TPendingSectionItem> {
public:
  TLcfPlayer() : TCatalogOf("指定的主角為無效。") {}
};
class TLcfSkill : public TCatalogOf<TPendingSectionItem> {
public:
  TLcfSkill() : TCatalogOf("指定的特殊技能為無效。") {}
};
class TLcfItem : public TCatalogOf<TPendingSectionItem> {};
class TLcfMonster : public TCatalogOf<TPendingSectionItem> {
public:
  TLcfMonster() : TCatalogOf("指定的敵方角色為無效。") {}
};
class TLcfMonGroup : public TCatalogOf<TPendingSectionItem> {
public:
  TLcfMonGroup() : TCatalogOf("指定的敵方群體為無效。") {}
};
class TLcfGround : public TCatalogOf<TPendingSectionItem> {
public:
  TLcfGround() : TCatalogOf("指定的地形為無效。") {}
};
class TLcfAttrib : public TCatalogOf<TPendingSectionItem> {
public:
  TLcfAttrib() : TCatalogOf("指定的屬性為無效。") {}
};
class TLcfStatus : public TCatalogOf<TPendingSectionItem> {
public:
  TLcfStatus() : TCatalogOf("指定的狀態為無效。") {}
};
class TLcfAnimation : public TCatalogOf<TPendingSectionItem> {
public:
  TLcfAnimation() : TCatalogOf("指定的戰鬥動畫為無效。") {}
};
class TLcfJob : public TCatalogOf<TPendingSectionItem> {
public:
  TLcfJob() : TCatalogOf("指定的職業為無效。") {}
};
class TLcfAnimation2 : public TCatalogOf<TPendingSectionItem> {
public:
  TLcfAnimation2() : TCatalogOf("指定的戰鬥動畫為無效。") {}
};
class TLcfBattle : public TTableRecord<TLcfBattle> {
public:
  TLcfBattle() { Clear(); }
  static const TFieldTable& Fields() {
    static const TFieldTable table{};
    return table;
  }
};

}  // namespace qav
