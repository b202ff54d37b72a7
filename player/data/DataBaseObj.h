// The database file: its eighteen section objects, the section table, loading
// and (for tools) writing.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "player/data/DataBaseSections.h"
#include "player/data/DataFiles.h"
#include "player/data/LD_ChipSet.h"
#include "player/data/LD_CmnEvent.h"
#include "player/data/LD_Switch.h"
#include "player/data/LD_System.h"
#include "player/data/LD_Vocabulary.h"

namespace qav {

// One section of the database file: a catalog or a record.
struct TDataBaseSection {
  int32_t code = 0;
  const char* name = "";
  TCatalog* catalog = nullptr;
  TCatalogBaseItem* record = nullptr;
};

class TLcfDataBase {
public:
  static constexpr size_t kSectionCount = 18;

  TLcfDataBase();
  TLcfDataBase(const TLcfDataBase&) = delete;
  TLcfDataBase& operator=(const TLcfDataBase&) = delete;

  // The section objects, in the order they are created.
  TLcfPlayer actors;
  TLcfSkill skills;
  TLcfItem items;
  TLcfMonster enemies;
  TLcfMonGroup troops;
  TLcfGround terrains;
  TLcfAttrib attributes;
  TLcfStatus states;
  TLcfAnimation animations;
  TLcfChipSet chipsets;
  TLcfVocabulary vocabulary;
  TLcfSystem system;
  TLcfSwitch switches;
  TLcfVariable variables;
  TLcfCommonEvent commonEvents;
  TLcfJob classes;
  TLcfBattle battle;
  TLcfAnimation2 battlerAnimations;

  // The section table, by ascending code.
  std::span<const TDataBaseSection> Sections() const { return sections_; }
  const TDataBaseSection* FindSection(int32_t code) const;

  // Every catalog to one cleared record with ID 1; the three records cleared.
  void Reset();
  // Loads QAV_RT.ldb from `folder`. When the file's size and date equal those of
  // the last load, the sections are kept (and read again over); otherwise they are
  // reset first.
  void LoadDatabase(const std::string& folder);
  // Reads the signature and the sections (no reset). Bad signature: EReadError
  // "無效的簽署。"; sections read before an error stay as they are.
  void LoadFromBytes(std::span<const uint8_t> bytes);
  // The whole file: signature, then every section in code order.
  std::vector<uint8_t> SaveToBytes() const;

  // Size and date of the file loaded last (both 0 at first).
  TFileStamp lastFile;

private:
  std::array<TDataBaseSection, kSectionCount> sections_;
};

// The process-wide database.
TLcfDataBase& DataBase();

}  // namespace qav
