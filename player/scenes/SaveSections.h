// The fifteen sections of a save file: which state object each code holds, over the
// live objects of the game or over fresh ones (the file tool's schema).
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "player/data/FieldTable.h"
#include "player/data/SaveHeader.h"

namespace qav {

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

// The sections over the game's live state objects (those whose owners exist; the others
// over stand-ins that always hold their cleared form).
TSaveSections LiveSaveSections();

// Sections over freshly made objects, for reading a save file's structure without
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
  struct Objects;
  std::unique_ptr<Objects> objects_;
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

// The save header held as section 100 of the game (refreshed before each save).
TLcfgSaveHeader& SaveHeaderObject();

}  // namespace qav
