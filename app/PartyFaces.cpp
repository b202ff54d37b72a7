// The party members' faces, loaded from FaceSet pictures and drawn on the board.
#include "app/PartyFaces.h"

#include "player/core/Assets.h"
#include "player/graphics/NimbraBoard.h"

namespace qav {

// Keeps one 48 x 48 sheet per party position, which LoadFace fills or clears and DrawFace copies
// to the board. Both ignore positions outside the array.
void TPartyFaces::LoadFace(int position, const std::string& file, int index) {
  if (position < 0 || position >= static_cast<int>(faces_.size())) return;
  TNimbraSheet& sheet = faces_[static_cast<size_t>(position)];
  if (file.empty()) {
    sheet.ClearSheet();
    return;
  }
  // Index 6 is column 2, row 1, so its cell starts at 96, 48.
  if (auto path = FindAssetToLoad(file, "FaceSet", kImageExtensions))
    sheet.LoadFromFile(*path, 48 * (index % 4), 48 * (index / 4), true);
  else
    sheet.ClearSheet();
}

void TPartyFaces::DrawFace(int position, int x, int y) {
  if (position < 0 || position >= static_cast<int>(faces_.size())) return;
  board_.Draw(x, y, faces_[static_cast<size_t>(position)], TRect{0, 0, 48, 48});
}

}  // namespace qav
