// Fuzz target: the database, map tree and map readers on arbitrary bytes. A bad
// file must end in an error, never a crash, a hang or a huge allocation.
#include <cstddef>
#include <cstdint>
#include <span>

#include "player/data/DataBaseObj.h"
#include "player/data/LD_Map.h"
#include "player/data/LD_MapTree.h"

namespace {

// The same bytes behind each signature, so one input reaches every reader.
std::vector<uint8_t> WithSignature(const char* signature, std::span<const uint8_t> body) {
  qav::TWriteStream w;
  qav::WriteCompressedString(w, signature);
  w.Write(body);
  return w.Take();
}

template <class F>
void Try(F&& f) {
  try {
    f();
  } catch (const qav::Error&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> body(data, size);
  static qav::TLcfDataBase db;
  Try([&] { db.LoadFromBytes(WithSignature(qav::kDataBaseSignature, body)); });
  qav::TLcfMapTree tree;
  Try([&] { tree.LoadFromBytes(WithSignature(qav::kMapTreeSignature, body)); });
  if (tree.Count() > 0) (void)tree.DecidingNode(tree.ItemAt(0)->ID, &qav::TLcfMapTreeItem::musicMode);
  qav::TLcfMap map;
  Try([&] {
    map.LoadFromBytes(WithSignature(qav::kMapUnitSignature, body));
    (void)map.SaveToBytes();
  });
  return 0;
}
