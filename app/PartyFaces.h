// TPartyFaces: the screen the party's members draw their faces on (menus, save slots).
#pragma once
#include <array>
#include <string>

#include "player/graphics/NimbraSheet.h"
#include "player/party/PartyLink.h"

namespace qav {

class TNimbraBoard;

class TPartyFaces : public TPartyScreen {
public:
  explicit TPartyFaces(TNimbraBoard& board) : board_(board) {}
  // The 48 x 48 cell `index` of a FaceSet picture (four to a row); no picture: nothing.
  void LoadFace(int position, const std::string& file, int index) override;
  void DrawFace(int position, int x, int y) override;

private:
  TNimbraBoard& board_;
  std::array<TNimbraSheet, 4> faces_{TNimbraSheet{48, 48}, TNimbraSheet{48, 48}, TNimbraSheet{48, 48},
                                     TNimbraSheet{48, 48}};
};

}  // namespace qav
