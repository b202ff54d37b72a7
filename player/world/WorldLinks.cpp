// The process-wide links of the map world to the layers above it, and its objects.
#include "player/world/WorldLinks.h"

#include "player/world/WorldObjects.h"

namespace qav {

TWorldLinks& WorldLinks() {
  static TWorldLinks links;
  return links;
}

TWorldObjects& WorldObjects() {
  static TWorldObjects objects;
  return objects;
}

}  // namespace qav
