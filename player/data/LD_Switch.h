// Names of switches and variables (shown by the debug scene).
#pragma once
#include <string>

#include "player/data/FieldTable.h"

namespace qav {

// Gives switches and variables their names: each item type is a catalog record whose field table
// holds a single text, and each catalog type collects such items by ID and hands its base the
// message for an invalid one.
class TLcfSwitchItem : public TTableRecord<TLcfSwitchItem, TCatalogItem> {
public:
  explicit TLcfSwitchItem(int32_t id) : TTableRecord(id) { Clear(); }
  static const TFieldTable& Fields();
  std::string name;
};

class TLcfSwitch : public TCatalogOf<TLcfSwitchItem> {
public:
  TLcfSwitch() : TCatalogOf("指定的開關為無效。") {}
};

class TLcfVariableItem : public TTableRecord<TLcfVariableItem, TCatalogItem> {
public:
  explicit TLcfVariableItem(int32_t id) : TTableRecord(id) { Clear(); }
  static const TFieldTable& Fields();
  std::string name;
};

class TLcfVariable : public TCatalogOf<TLcfVariableItem> {
public:
  TLcfVariable() : TCatalogOf("指定的變數為無效。") {}
};

}  // namespace qav
