// Common events of the database.
#pragma once
#include <string>

#include "player/data/LD_Event.h"

namespace qav {

// Models common events as command-list records with a trigger and an optional switch condition,
// kept in a catalog.
inline constexpr uint8_t kCommonAutoStart = 3;
inline constexpr uint8_t kCommonParallel = 4;
inline constexpr uint8_t kCommonCalled = 5;

class TLcfCommonEventItem : public TTableRecord<TLcfCommonEventItem, TLcfBaseEventPageItem> {
public:
  // These members have no initializers, so Clear gives them their first values, the trigger being
  // kCommonCalled.
  explicit TLcfCommonEventItem(int32_t id) : TTableRecord(id) { Clear(); }
  static const TFieldTable& Fields();

  std::string name;
  uint8_t trigger;  // 3 automatic start, 4 parallel process, 5 called only
  bool switchCondition;
  int32_t switchId;
};

class TLcfCommonEvent : public TCatalogOf<TLcfCommonEventItem> {
public:
  TLcfCommonEvent() : TCatalogOf("指定的公用事件為無效。") {}
};

}  // namespace qav
