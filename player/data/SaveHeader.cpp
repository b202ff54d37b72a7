// The save header's record table and the header-only read.
#include "player/data/SaveHeader.h"

#include <cstdio>

#include "player/data/StreamUtils.h"

namespace qav {

// Describes the save header's chunks as a table and picks that one section out of a whole save
// held in memory. The table ties chunk codes to members, and the inherited record code uses it
// when ReadSaveHeader calls LoadFromStream. ReadSaveHeader checks the signature, then steps from
// section to section by their lengths until the header turns up, turning stream errors into an
// empty result.
const TFieldTable& TLcfgSaveHeader::Fields() {
  static const TFieldTable table{TFieldRows{{
      RealField<&TLcfgSaveHeader::saveTime>(1, "saveTime", 0.0),
      StrField<&TLcfgSaveHeader::leaderName>(11, "leaderName", kOmitEmpty),
      IntField<&TLcfgSaveHeader::leaderLevel>(12, "leaderLevel", 0),
      IntField<&TLcfgSaveHeader::leaderHp>(13, "leaderHp", 0),
      StrField<&TLcfgSaveHeader::face1>(21, "face1", kOmitEmpty),
      IntField<&TLcfgSaveHeader::faceIndex1>(22, "faceIndex1", 0),
      StrField<&TLcfgSaveHeader::face2>(23, "face2", kOmitEmpty),
      IntField<&TLcfgSaveHeader::faceIndex2>(24, "faceIndex2", 0),
      StrField<&TLcfgSaveHeader::face3>(25, "face3", kOmitEmpty),
      IntField<&TLcfgSaveHeader::faceIndex3>(26, "faceIndex3", 0),
      StrField<&TLcfgSaveHeader::face4>(27, "face4", kOmitEmpty),
      IntField<&TLcfgSaveHeader::faceIndex4>(28, "faceIndex4", 0),
  }}};
  return table;
}

std::string TLcfgSaveHeader::FaceName(int member) const {
  switch (member) {
    case 0: return face1;
    case 1: return face2;
    case 2: return face3;
    case 3: return face4;
    default: return {};
  }
}

int32_t TLcfgSaveHeader::FaceIndex(int member) const {
  switch (member) {
    case 0: return faceIndex1;
    case 1: return faceIndex2;
    case 2: return faceIndex3;
    case 3: return faceIndex4;
    default: return 0;
  }
}

std::string SaveFileName(int slot) {
  char name[32];
  // "%.2d" pads to two digits, so slot 3 gives "Save03.lsd" and slot 12 gives "Save12.lsd".
  std::snprintf(name, sizeof name, "Save%.2d.lsd", slot);
  return name;
}

std::optional<TLcfgSaveHeader> ReadSaveHeader(std::span<const uint8_t> file) {
  try {
    TReadStream s(file);
    if (ReadCompressedString(s) != kSaveDataSignature) return std::nullopt;
    while (!s.AtLimit()) {
      int32_t code = ReadCompressedInt(s);
      int32_t length = ReadCompressedInt(s);
      // The sign test must come before the cast, which would turn a negative length into a huge
      // one. Comparing with the bytes left keeps `end` within the limit, so the Seek below stays
      // in range.
      if (length < 0 || static_cast<uint64_t>(length) > s.Left()) return std::nullopt;
      uint64_t end = s.Position() + static_cast<uint64_t>(length);
      if (code == kSaveHeaderSection) {
        TLcfgSaveHeader header;
        // Keeps the record reader inside this section; the destructor restores the old limit on
        // return and on a throw alike.
        TStreamLimit limit(s, end);
        header.LoadFromStream(s);
        return header;
      }
      s.Seek(end);
    }
  } catch (const Error&) {
  }
  // Reached when the sections run out without a header, or after an error was caught above.
  return std::nullopt;
}

}  // namespace qav
