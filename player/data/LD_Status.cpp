// Record table of the states, with the knock-out state's own defaults.
#include "player/data/LD_Status.h"

namespace qav {

// Describes a state record as numbered fields and gives the knock-out state, recognised by its ID,
// different defaults. Those defaults have to agree in two places: clearing sets them, and the
// field description used for writing leaves them out. Loading runs the common path and then
// empties two messages for that state. A separate lookup turns a rank into the matching success
// rate.
const TFieldTable& TLcfStatusItem::Fields() {
  using T = TLcfStatusItem;
  // These defaults hold for ordinary states; Clear and DescribeField replace those of fields 2 to
  // 5 for the knock-out state.
  static const TFieldTable table{TFieldRows{{
      StrField<&T::name>(1, "name", kOmitEmpty),
      BytesField<&T::persistence>(2, "persistence"),
      IntField<&T::color>(3, "color", 6),
      IntField<&T::priority>(4, "priority", 50),
      BytesField<&T::restriction>(5, "restriction"),
      IntField<&T::rateA>(11, "rateA", 100),
      IntField<&T::rateB>(12, "rateB", 80),
      IntField<&T::rateC>(13, "rateC", 60),
      IntField<&T::rateD>(14, "rateD", 30),
      IntField<&T::rateE>(15, "rateE", 0),
      IntField<&T::holdTurns>(21, "holdTurns", 0),
      IntField<&T::autoRecovery>(22, "autoRecovery", 0),
      IntField<&T::hitRecovery>(23, "hitRecovery", 0),
      IntField<&T::paramEffect>(30, "paramEffect", 0),
      BoolField<&T::affectAttack>(31, "affectAttack", false),
      BoolField<&T::affectDefense>(32, "affectDefense", false),
      BoolField<&T::affectSpirit>(33, "affectSpirit", false),
      BoolField<&T::affectAgility>(34, "affectAgility", false),
      IntField<&T::hitRatio>(35, "hitRatio", 100),
      BoolField<&T::evadePhysical>(36, "evadePhysical", false),
      BoolField<&T::reflectMagic>(37, "reflectMagic", false),
      BoolField<&T::cursed>(38, "cursed", false),
      IntField<&T::pose>(39, "pose", 6),
      BoolField<&T::sealPhysical>(41, "sealPhysical", false),
      IntField<&T::sealPhysicalLevel>(42, "sealPhysicalLevel", 0),
      BoolField<&T::sealMagic>(43, "sealMagic", false),
      IntField<&T::sealMagicLevel>(44, "sealMagicLevel", 0),
      IntField<&T::hpChange>(45, "hpChange", 0),
      IntField<&T::spChange>(46, "spChange", 0),
      StrField<&T::messageAlly>(51, "messageAlly", kOmitEmpty),
      StrField<&T::messageEnemy>(52, "messageEnemy", kOmitEmpty),
      StrField<&T::messageAlready>(53, "messageAlready", kOmitEmpty),
      StrField<&T::messageTurn>(54, "messageTurn", kOmitEmpty),
      StrField<&T::messageRecovered>(55, "messageRecovered", kOmitEmpty),
      IntField<&T::hpTurnPercent>(61, "hpTurnPercent", 0),
      IntField<&T::hpTurnPoints>(62, "hpTurnPoints", 0),
      IntField<&T::hpMapSteps>(63, "hpMapSteps", 0),
      IntField<&T::hpMapPoints>(64, "hpMapPoints", 0),
      IntField<&T::spTurnPercent>(65, "spTurnPercent", 0),
      IntField<&T::spTurnPoints>(66, "spTurnPoints", 0),
      IntField<&T::spMapSteps>(67, "spMapSteps", 0),
      IntField<&T::spMapPoints>(68, "spMapPoints", 0),
  }}};
  return table;
}

namespace {

// The knock-out state's cleared values, which its writer also leaves out.
constexpr uint8_t kKnockOutPersistence = 1;
constexpr int32_t kKnockOutColor = 5;
constexpr int32_t kKnockOutPriority = 100;
// Changing one of these four values alters what a knock-out record means when the field is absent
// from a file, since Clear supplies it on loading.
constexpr uint8_t kKnockOutRestriction = 1;

}  // namespace

void TLcfStatusItem::Clear() {
  TTableRecord::Clear();
  // ID must already be set when this runs, or the knock-out state would keep the ordinary
  // defaults, such as color 6 instead of 5.
  if (ID != kKnockOutState) return;
  persistence = kKnockOutPersistence;
  color = kKnockOutColor;
  priority = kKnockOutPriority;
  restriction = kKnockOutRestriction;
}

void TLcfStatusItem::DescribeField(int32_t code, TCatalogVarData& d, bool reading) {
  // The base fills in the description first; the changes below only adjust it.
  TTableRecord::DescribeField(code, d, reading);
  // Reading keeps the plain description, so a stored value is accepted whatever it is.
  if (reading || ID != kKnockOutState) return;
  switch (code) {
    case 2:
      // A byte row has no integer default to swap, so the field is switched off when it holds the
      // knock-out value. Any other value, such as 0, is still written.
      if (persistence == kKnockOutPersistence) d.kind = TFieldKind::None;
      break;
    // With 5 as default, a color of 6 gets written. Under the table's default it would be left out
    // and come back as 5 after Clear.
    case 3: d.defaultInt = kKnockOutColor; break;
    case 4: d.defaultInt = kKnockOutPriority; break;
    case 5:
      if (restriction == kKnockOutRestriction) d.kind = TFieldKind::None;
      break;
    default: break;
  }
}

void TLcfStatusItem::LoadFromStream(TReadStream& s) {
  TTableRecord::LoadFromStream(s);
  if (ID != kKnockOutState) return;
  // Whatever the file held, these two texts end up empty for the knock-out state, and their
  // kOmitEmpty rows then leave them out on the next write.
  messageAlready.clear();
  messageTurn.clear();
}

int TLcfStatusItem::SuccessRate(int rank) const {
  // Ranks 0 to 4 stand for A to E, so with the default rates rank 1 gives 80 and rank 3 gives 30.
  // A rank outside that range gives 0, so the state never succeeds.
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
