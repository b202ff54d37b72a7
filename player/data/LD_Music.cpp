// Record tables of the music and sound settings.
#include "player/data/LD_Music.h"

namespace qav {

// One row per chunk code: code, field name (used by the file tool), default.
const TFieldTable& TLcfMusic::Fields() {
  static const TFieldTable table{TFieldRows{{
      StrField<&TLcfMusic::fileName>(1, "fileName", kWriteEmpty, kSoundOff),
      IntField<&TLcfMusic::fadeIn>(2, "fadeIn", 0),
      IntField<&TLcfMusic::volume>(3, "volume", 100),
      IntField<&TLcfMusic::tempo>(4, "tempo", 100),
      IntField<&TLcfMusic::balance>(5, "balance", 50),
  }}};
  return table;
}

void TLcfMusic::Assign(const TCatalogBaseItem& source) {
  if (auto* m = dynamic_cast<const TLcfMusic*>(&source)) *this = *m;
}

const TFieldTable& TLcfSound::Fields() {
  static const TFieldTable table{TFieldRows{{
      StrField<&TLcfSound::fileName>(1, "fileName", kWriteEmpty, kSoundOff),
      IntField<&TLcfSound::volume>(3, "volume", 100),
      IntField<&TLcfSound::tempo>(4, "tempo", 100),
      IntField<&TLcfSound::balance>(5, "balance", 50),
  }}};
  return table;
}

void TLcfSound::Assign(const TCatalogBaseItem& source) {
  if (auto* m = dynamic_cast<const TLcfSound*>(&source)) *this = *m;
}

}  // namespace qav
