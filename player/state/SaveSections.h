// The fifteen sections of a save file: which state object of a game state each code
// holds, the file tool's schema over a fresh game state, and the split of a file.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "player/data/FieldTable.h"

namespace qav {

class TLcfgSaveData;

// One section: its code, its name in the file tool, and the object it holds: a record
// (a chunk list ended by code 0) or a catalog (count, then ID and chunk list per item).
struct TSaveSection {
  int32_t code = 0;
  const char* name = "";
  TCatalogBaseItem* record = nullptr;
  TCatalog* catalog = nullptr;

  void Load(TReadStream& s) const;
  void Save(TWriteStream& s) const;
};

inline constexpr int32_t kFirstSaveSection = 100;
inline constexpr int32_t kLastSaveSection = 114;
inline constexpr int kSaveSectionCount = kLastSaveSection - kFirstSaveSection + 1;
using TSaveSections = std::array<TSaveSection, kSaveSectionCount>;

// The sections over the state objects of `state`, in code order.
TSaveSections SaveSectionsOf(TLcfgSaveData& state);

// Sections over a freshly made game state, for reading a save file's structure without
// touching the game (the file tool).
class TSaveSchema {
public:
  TSaveSchema();
  ~TSaveSchema();
  TSaveSchema(const TSaveSchema&) = delete;
  TSaveSchema& operator=(const TSaveSchema&) = delete;
  // The section of `code`; nullptr for a code outside 100..114.
  const TSaveSection* Find(int32_t code) const;

private:
  std::unique_ptr<TLcfgSaveData> state_;
  TSaveSections sections_;
};

// A save file split into its sections, in file order. Raises EReadError with
// "無效的簽署。" when the signature is not "LcfSaveData", and the stream's read error
// when a section's code or length is cut or a length passes the end of the file.
struct TSaveFileSection {
  int32_t code = 0;
  std::span<const uint8_t> data;
};
std::vector<TSaveFileSection> SplitSaveFile(std::span<const uint8_t> file);

}  // namespace qav
