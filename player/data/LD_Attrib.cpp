// Record table of the attributes.
#include "player/data/LD_Attrib.h"

namespace qav {

// Ties an attribute's fields to their codes and defaults, and picks one of its five rates by rank.
const TFieldTable& TLcfAttribItem::Fields() {
  using T = TLcfAttribItem;
  static const TFieldTable table{TFieldRows{{
      StrField<&T::name>(1, "name", kOmitEmpty),
      BytesField<&T::kind>(2, "kind"),
      IntField<&T::rateA>(11, "rateA", 300),
      IntField<&T::rateB>(12, "rateB", 200),
      IntField<&T::rateC>(13, "rateC", 100),
      IntField<&T::rateD>(14, "rateD", 50),
      IntField<&T::rateE>(15, "rateE", 0),
  }}};
  return table;
}

int TLcfAttribItem::Rate(int rank) const {
  // Rank 2 gives rateC, 100 on a cleared record; a rank outside 0..4 gives 0, the same as the
  // default rateE.
  switch (rank) {
    case 0: return rateA;
    case 1: return rateB;
    case 2: return rateC;
    case 3: return rateD;
    case 4: return rateE;
    default: return 0;
  }
}

}  // namespace qav
