// Every text a record holds: its Str fields, those of nested records and catalogs, and
// the texts of its event command lists.
#pragma once
#include <string>
#include <vector>

#include "player/data/Catalog.h"

namespace qav {

// Appends the record's non-empty texts to `out`, in field order.
void CollectTexts(TCatalogBaseItem& record, std::vector<std::string>& out);
void CollectTexts(TCatalog& catalog, std::vector<std::string>& out);

}  // namespace qav
