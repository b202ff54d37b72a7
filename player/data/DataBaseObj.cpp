// The database file: section table, reset state, load and save.
#include "player/data/DataBaseObj.h"

namespace qav {

// The table holds the addresses of this object's own members, which stay valid because the class
// cannot be copied. Each row sets either the catalog or the record, and the row order is the order
// in which SaveToBytes writes the sections.
TLcfDataBase::TLcfDataBase()
    : sections_{{
          {11, "actors", &actors, nullptr},
          {12, "skills", &skills, nullptr},
          {13, "items", &items, nullptr},
          {14, "enemies", &enemies, nullptr},
          {15, "troops", &troops, nullptr},
          {16, "terrains", &terrains, nullptr},
          {17, "attributes", &attributes, nullptr},
          {18, "states", &states, nullptr},
          {19, "animations", &animations, nullptr},
          {20, "chipsets", &chipsets, nullptr},
          {21, "vocabulary", nullptr, &vocabulary},
          {22, "system", nullptr, &system},
          {23, "switches", &switches, nullptr},
          {24, "variables", &variables, nullptr},
          {25, "commonEvents", &commonEvents, nullptr},
          {29, "battle", nullptr, &battle},
          {30, "classes", &classes, nullptr},
          {32, "battlerAnimations", &battlerAnimations, nullptr},
      }} {
  Reset();
}

// Null for a code without a row, such as 26; the loader then skips that section.
const TDataBaseSection* TLcfDataBase::FindSection(int32_t code) const {
  for (const auto& s : sections_)
    if (s.code == code) return &s;
  return nullptr;
}

void TLcfDataBase::Reset() {
  for (auto& s : sections_) {
    if (s.catalog) s.catalog->Resize(1);
    if (s.record) s.record->Clear();
  }
}

void TLcfDataBase::LoadDatabase(const std::string& folder) {
  std::string path = JoinPath(folder, DataBaseFileName());
  LoadDataFile(path, [&](std::span<const uint8_t> bytes) {
    TFileStamp stamp = FileStamp(path);
    // Size 0 is also what lastFile starts with, so an equal stamp of that size does not count as
    // an unchanged file.
    if (!(stamp == lastFile) || stamp.size == 0) {
      Reset();
      lastFile = stamp;
    }
    LoadFromBytes(bytes);
  });
}

void TLcfDataBase::LoadFromBytes(std::span<const uint8_t> bytes) {
  TReadStream s(bytes);
  if (ReadCompressedString(s) != kDataBaseSignature) throw EReadError(kInvalidSignature, 0);
  while (!s.AtLimit()) {
    int32_t code = ReadCompressedInt(s);
    uint64_t length = static_cast<uint32_t>(ReadCompressedInt(s));
    if (length > s.Left()) throw EReadError(kStreamReadError, s.Position());
    uint64_t end = s.Position() + length;
    if (const TDataBaseSection* sec = FindSection(code)) {
      // Keeps a section from reading into the next one.
      TStreamLimit limit(s, end);
      if (sec->catalog) sec->catalog->LoadFromStream(s);
      if (sec->record) sec->record->LoadFromStream(s);
    }
    // Steps over unknown sections and any bytes a section left unread.
    s.Seek(end);
  }
}

std::vector<uint8_t> TLcfDataBase::SaveToBytes() const {
  TWriteStream w;
  WriteCompressedString(w, kDataBaseSignature);
  // Every section is written, even an empty one, and no end mark follows: the reader stops at the
  // end of the bytes.
  for (const auto& sec : sections_) {
    TWriteStream data;
    if (sec.catalog) sec.catalog->SaveToStream(data);
    if (sec.record) sec.record->SaveToStream(data);
    WriteCompressedInt(w, sec.code);
    WriteCompressedInt(w, static_cast<int32_t>(data.Size()));
    w.Write(data.Bytes());
  }
  return w.Take();
}

TLcfDataBase& DataBase() {
  // Built on the first call, so its constructor has already reset the sections before a caller
  // sees them.
  static TLcfDataBase db;
  return db;
}

}  // namespace qav
