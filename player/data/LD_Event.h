// Map events: events with their pages, page conditions and command lists, and the
// base of every record that holds a command list.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "player/data/FieldTable.h"
#include "player/data/LD_EventScript.h"
#include "player/data/LD_MoveRoute.h"

namespace qav {

// A record holding a command list, stored as an encoded block and its size (subclasses
// give the two chunk codes and convert through the functions below). Clear leaves one
// line of code 0.
class TLcfBaseEventPageItem : public TCatalogItem {
public:
  using TCatalogItem::TCatalogItem;
  void Clear() override;

  // The stored forms: the list's byte count, and the list encoded.
  static int32_t StoredSize(const TLcfBaseEventPageItem& page);
  static std::vector<uint8_t> StoredCommands(const TLcfBaseEventPageItem& page);
  // Decodes the list from a block read, as far as the size read before reaches.
  static void LoadCommands(TLcfBaseEventPageItem& page, std::span<const uint8_t> block);

  TLcfEventScriptList commands;
  // The list's byte count as the file gave it: it bounds the block's decoding.
  int32_t commandSize = 4;
};

// Condition flag bits of a page.
inline constexpr uint8_t kConditionSwitchA = 1 << 0;
inline constexpr uint8_t kConditionSwitchB = 1 << 1;
inline constexpr uint8_t kConditionVariable = 1 << 2;
inline constexpr uint8_t kConditionItem = 1 << 3;
inline constexpr uint8_t kConditionActor = 1 << 4;
inline constexpr uint8_t kConditionTimer1 = 1 << 5;
inline constexpr uint8_t kConditionTimer2 = 1 << 6;

class TLcfEventCondition : public TTableRecord<TLcfEventCondition> {
public:
  TLcfEventCondition() { Clear(); }
  static const TFieldTable& Fields();
  void Clear() override;

  uint8_t flags;
  int32_t switchA;
  int32_t switchB;
  int32_t variableId;
  int32_t variableValue;
  int32_t itemId;
  int32_t actorId;  // written unless 0; a cleared record holds 1
  int32_t timer1;
  int32_t timer2;
  int32_t compare;  // 0 ==, 1 >=, 2 <=, 3 >, 4 <, 5 != (variable on the left)
};

class TLcfEventPageItem : public TTableRecord<TLcfEventPageItem, TLcfBaseEventPageItem> {
public:
  explicit TLcfEventPageItem(int32_t id) : TTableRecord(id) { Clear(); }
  static const TFieldTable& Fields();

  TLcfEventCondition condition;
  std::string charsetName;
  int32_t charsetIndex;
  uint8_t direction;
  int32_t pattern;
  uint8_t transparent;
  uint8_t moveType;
  int32_t moveFrequency;
  uint8_t trigger;
  uint8_t layer;
  uint8_t forbidOverlap;
  uint8_t animationType;
  int32_t moveSpeed;
  TLcfMoveRoute moveRoute;
};

class TLcfEventPage : public TCatalogOf<TLcfEventPageItem> {
public:
  TLcfEventPage() : TCatalogOf("指定的事件分頁為無效。") {}
};

class TLcfEventItem : public TTableRecord<TLcfEventItem, TCatalogItem> {
public:
  explicit TLcfEventItem(int32_t id) : TTableRecord(id) { Clear(); }
  static const TFieldTable& Fields();
  // Name and position cleared, exactly one cleared page with ID 1.
  void Clear() override;

  std::string name;
  int32_t x;
  int32_t y;
  TLcfEventPage pages;
};

class TLcfEvent : public TCatalogOf<TLcfEventItem> {
public:
  TLcfEvent() : TCatalogOf("指定的事件為無效。") {}
};

}  // namespace qav
