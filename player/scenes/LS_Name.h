// TLcfNameScene (scene 4): the player names an actor by picking characters from a grid
// of two pages; the grid's own cells switch the page and confirm.
#pragma once
#include "player/engine/LS_Base.h"
#include "player/graphics/NimbraSheet.h"
#include "player/scenes/NameWindows.h"

namespace qav {

class TLcfNameScene : public TLcfScene {
public:
  TLcfNameScene();
  // The base reset; closed, the windows discarded, the face emptied.
  void Reset() override;
  void Update() override;
  void Draw() override;

  bool Opened() const { return open_; }

  TLcfWindow FaceFrame;
  TLcfNameViewWindow NameView;
  TLcfNameInputWindow Grid;
  TNimbraSheet Face;  // 48 x 48, Transparent

private:
  void Open();
  void Leave();
  void Decide();

  bool open_ = false;
  int32_t actorId_ = 0;
};

}  // namespace qav
