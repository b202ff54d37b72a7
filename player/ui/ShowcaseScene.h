// A stand-in for the title until it exists: the test pattern of the placeholder scene
// with this library's windows over it, showing sample texts in the game's code page
// (a help line, a two-column list that the cursor keys move through, a gold box and
// the timer). Without a window skin it is the plain test pattern.
#pragma once
#include <memory>
#include <vector>

#include "player/main/PlaceholderScene.h"
#include "player/ui/GameListWindows.h"

namespace qav {

class TLcfWindowShowcaseScene : public TPlaceholderScene {
public:
  TLcfWindowShowcaseScene();
  void Reset() override;
  void Update() override;
  void Draw() override;

private:
  void Open();
  bool opened_ = false;
  std::unique_ptr<TLcfItemWindow> items_;
  std::unique_ptr<TLcfGoldWindow> gold_;
  std::vector<TListEntry> entries_;
  int frames_ = 0;
};

// Sample rows in the code page's own script (Big5 for 950, Shift-JIS for 932, ...).
std::vector<TListEntry> ShowcaseEntries(int codePage);

}  // namespace qav
