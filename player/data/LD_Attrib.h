// Attributes of the database (section 17): kind and damage rate per rank.
#pragma once
#include <cstdint>
#include <string>

#include "player/data/FieldTable.h"

namespace qav {

inline constexpr const char* kAttributeNotFound = "指定的屬性為無效。";

class TLcfAttribItem : public TTableRecord<TLcfAttribItem, TCatalogItem> {
public:
  explicit TLcfAttribItem(int32_t id) : TTableRecord(id) { Clear(); }
  static const TFieldTable& Fields();

  // Damage rate in percent at rank 0..4 (A..E); 0 outside.
  int Rate(int rank) const;

  std::string name;
  uint8_t kind = 0;  // 0 physical, 1 magical
  int32_t rateA = 300;
  int32_t rateB = 200;
  int32_t rateC = 100;
  int32_t rateD = 50;
  int32_t rateE = 0;
};

class TLcfAttrib : public TCatalogOf<TLcfAttribItem> {
public:
  TLcfAttrib() : TCatalogOf(kAttributeNotFound) {}
};

}  // namespace qav
