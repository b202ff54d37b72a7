// Every text a record holds, walked through the records' own field descriptions.
#include "player/data/GameTexts.h"

#include <algorithm>
#include <exception>

#include "player/data/LD_EventScript.h"

namespace qav {

// Gathers the non-empty texts of a tree of records into one list. The two overloads call each
// other: the catalog one visits its records by index, and the record one goes through its field
// codes and descends into nested records and catalogs. Both append to the same vector without
// clearing it, so texts come out depth first.
void CollectTexts(TCatalog& catalog, std::vector<std::string>& out) {
  for (size_t i = 0; i < catalog.Count(); ++i)
    if (TCatalogItem* item = catalog.ItemAt(i)) CollectTexts(*item, out);
}

void CollectTexts(TCatalogBaseItem& record, std::vector<std::string>& out) {
  const int32_t last = std::min(record.LastCode(), 999);
  for (int32_t code = 1; code <= last; ++code) {
    TCatalogVarData d;
    record.DescribeField(code, d, false);
    switch (d.kind) {
      case TFieldKind::Str: {
        const auto& text = *static_cast<const std::string*>(d.data);
        if (!text.empty()) out.push_back(text);
        break;
      }
      case TFieldKind::Item: CollectTexts(*static_cast<TCatalogBaseItem*>(d.data), out); break;
      case TFieldKind::Catalog: CollectTexts(*static_cast<TCatalog*>(d.data), out); break;
      case TFieldKind::Blob:
        if (d.hint == TFieldHint::EventScript) {
          const auto& block = *static_cast<const std::vector<uint8_t>*>(d.data);
          // Declared outside the try, so the loop below can still read it when decoding throws.
          TLcfEventScriptList list;
          try {
            DecodeEventScript(block, list);
          } catch (const std::exception&) {
            // A damaged list keeps the lines read before the damage.
          }
          for (const auto& line : list.lines)
            if (!line.text.empty()) out.push_back(line.text);
        }
        break;
      default: break;
    }
  }
}

}  // namespace qav
