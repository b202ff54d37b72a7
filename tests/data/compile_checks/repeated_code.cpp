// Must not compile: a record table that lists code 2 twice. Built by the data tests,
// which expect the compiler to report CodesMustBeUniqueAndAscending.
#include <cstdint>

#include "player/data/FieldTable.h"

namespace qav {

class TTwice : public TTableRecord<TTwice> {
public:
  static const TFieldTable& Fields() {
    static const TFieldTable table{TFieldRows{{
        IntField<&TTwice::a>(1, "a", 0),
        IntField<&TTwice::b>(2, "b", 0),
        IntField<&TTwice::c>(2, "c", 0),
    }}};
    return table;
  }
  int32_t a = 0, b = 0, c = 0;
};

const TFieldTable& Use() { return TTwice::Fields(); }

}  // namespace qav
