// The process-wide links of the map world to the layers above it.
#include "player/world/WorldLinks.h"


namespace qav {

TWorldLinks& WorldLinks() {
  static TWorldLinks links;
  return links;
}

}  // namespace qav
