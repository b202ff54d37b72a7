// The process-wide references of the running player: display, input, system state, scenes.
#include "player/engine/RuntimeData.h"

namespace qav {

TRuntimeData& Runtime() {
  static TRuntimeData data;
  return data;
}

}  // namespace qav
