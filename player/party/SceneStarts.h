// The start fields of the shop and the name input: the event command that opens one fills
// them, then the scene reads them when it opens.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace qav {

struct TShopStart {
  int32_t kind = 0;        // 0 buy and sell, 1 buy only, 2 sell only
  int32_t messageSet = 0;  // the vocabulary's shop message set 0..2
  std::vector<int32_t> goods;  // item IDs on sale, in display order
  // Receives 1 when the shop opens and 0 after each purchase or sale; empty when nobody
  // waits for it. The one who fills it checks that its receiver is still alive.
  std::function<void(int)> result;
};

struct TNameStart {
  int32_t actorId = 0;
  int32_t page = 0;              // the grid page shown first, 0 or 1
  bool fromCurrentName = false;  // the name starts as the actor's current name, else empty
};

// The one shop and name input of the game.
TShopStart& ShopStart();
TNameStart& NameStart();

}  // namespace qav
