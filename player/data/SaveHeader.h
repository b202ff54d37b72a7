// TLcfgSaveHeader: the short header of a save file (time, first member, four faces),
// and the header-only read the title and the save screen use.
#pragma once
#include <optional>
#include <string>

#include "player/data/FieldTable.h"

namespace qav {

inline constexpr const char* kSaveDataSignature = "LcfSaveData";
inline constexpr int32_t kSaveHeaderSection = 100;
inline constexpr int kSaveSlotCount = 15;

class TLcfgSaveHeader : public TTableRecord<TLcfgSaveHeader> {
public:
  TLcfgSaveHeader() { Clear(); }
  static const TFieldTable& Fields();

  // Face file and index of member 0..3; empty and 0 outside.
  std::string FaceName(int member) const;
  int32_t FaceIndex(int member) const;

  double saveTime = 0.0;  // days since 30 December 1899, local time
  std::string leaderName;
  int32_t leaderLevel = 0;
  int32_t leaderHp = 0;
  std::string face1, face2, face3, face4;
  int32_t faceIndex1 = 0, faceIndex2 = 0, faceIndex3 = 0, faceIndex4 = 0;
};

// "Save%.2d.lsd" of a slot.
std::string SaveFileName(int slot);

// Reads only section 100 of a save file held in memory, wherever it stands among the
// sections; nothing else is touched. nullopt when the signature is wrong, the file is
// damaged before the header, or there is no header.
std::optional<TLcfgSaveHeader> ReadSaveHeader(std::span<const uint8_t> file);

}  // namespace qav
