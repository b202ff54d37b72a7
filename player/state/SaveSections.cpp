// The save file's sections over a game state's objects, the file tool's schema, and the
// split of a file into its sections.
#include "player/state/SaveSections.h"

#include "player/data/SaveHeader.h"
#include "player/state/SaveData.h"

namespace qav {

namespace {
// Ties each section code to a live state object by pointer, so loading and saving act directly on
// the game state. An entry carries either a record or a catalog, and Load and Save choose the
// stream routine by testing the catalog pointer. Splitting a file touches no state: it only cuts
// byte ranges, which the loader later matches to entries by code.
TSaveSection Record(int32_t code, const char* name, TCatalogBaseItem& r) { return {code, name, &r, nullptr}; }
TSaveSection Catalog(int32_t code, const char* name, TCatalog& c) { return {code, name, nullptr, &c}; }
}  // namespace

void TSaveSection::Load(TReadStream& s) const {
  if (catalog)
    catalog->LoadFromStream(s);
  else
    record->LoadFromStream(s);
}

void TSaveSection::Save(TWriteStream& s) const {
  if (catalog)
    catalog->SaveToStream(s);
  else
    record->SaveToStream(s);
}

// An entry's index must equal its code minus 100, since Find and the loader index by that
// difference: code 104 sits at index 4.
TSaveSections SaveSectionsOf(TLcfgSaveData& g) {
  return {
      Record(100, "header", g.header),
      Record(101, "system", g.system),
      Record(102, "screen", g.screen),
      Catalog(103, "pictures", g.pictures),
      Record(104, "party", g.party),
      Record(105, "boat", g.boat),
      Record(106, "ship", g.ship),
      Record(107, "airship", g.airship),
      Catalog(108, "actors", g.actors),
      Record(109, "partyInfo", g.partyInfo),
      Catalog(110, "teleport", g.teleport),
      Record(111, "map", g.map),
      Record(112, "panorama", g.panorama),
      Record(113, "scripter", g.scripter),
      Catalog(114, "commonEvents", g.commonEvents),
  };
}

// The sections point into the state, so the state must be built first; member declaration order
// ensures that.
TSaveSchema::TSaveSchema() : state_(std::make_unique<TLcfgSaveData>()), sections_(SaveSectionsOf(*state_)) {}

TSaveSchema::~TSaveSchema() = default;

const TSaveSection* TSaveSchema::Find(int32_t code) const {
  if (code < kFirstSaveSection || code >= kFirstSaveSection + kSaveSectionCount) return nullptr;
  return &sections_[static_cast<size_t>(code - kFirstSaveSection)];
}

std::vector<TSaveFileSection> SplitSaveFile(std::span<const uint8_t> file) {
  TReadStream s(file);
  if (ReadCompressedString(s) != kSaveDataSignature) throw EReadError(kInvalidSignature, 0);
  std::vector<TSaveFileSection> sections;
  while (!s.AtLimit()) {
    int32_t code = ReadCompressedInt(s);
    int32_t length = ReadCompressedInt(s);
    // A length equal to the bytes left is accepted, so the last section may end exactly at the
    // file's end.
    if (length < 0 || static_cast<uint64_t>(length) > s.Left()) throw EReadError(kStreamReadError, s.Position());
    sections.push_back({code, s.Read(static_cast<uint64_t>(length))});
  }
  return sections;
}

}  // namespace qav
