// The start fields of the shop and the name input.
#include "player/party/SceneStarts.h"

namespace qav {

TShopStart& ShopStart() {
  static TShopStart start;
  return start;
}

TNameStart& NameStart() {
  static TNameStart start;
  return start;
}

}  // namespace qav
