// TLcfGameOverScene: the game-over picture until a key, then the game restarts.
#pragma once
#include "player/graphics/NimbraSheet.h"
#include "player/engine/LS_Base.h"

namespace qav {

class TLcfGameOverScene : public TLcfScene {
public:
  void Reset() override;
  void Update() override;
  void Draw() override;

private:
  bool entered_ = false;
  TNimbraSheet picture_;
};

}  // namespace qav
