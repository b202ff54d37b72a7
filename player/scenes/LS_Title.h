// TLcfTitleScene: the start-up logo (once per process), the title picture and music,
// and the new game / continue / quit menu.
#pragma once
#include <memory>

#include "player/graphics/NimbraSheet.h"
#include "player/engine/LS_Base.h"
#include "player/ui/GameWindows.h"

namespace qav {

class TLcfTitleScene : public TLcfScene {
public:
  void Reset() override;
  void Update() override;
  void Draw() override;

  bool CanContinue = false;
  bool Entered() const { return entered_; }
  const TLcfWindow* CommandWindow() const { return window_.get(); }

private:
  void Enter();
  void ShowLogo();
  void Leave();
  void NewGame();

  bool entered_ = false;
  bool firstTime_ = true;
  TNimbraSheet titleSheet_;
  std::unique_ptr<TLcfWindow> window_;
};

}  // namespace qav
