// The nine scenes of the player, created in scene-index order.
//
// Adding a scene is one line here: replace the slot's entry with
//   slots[Slot(TSceneIndex::Title)] = std::make_unique<TLcfTitleScene>();
// (include its header and add its library to QAV_RT in CMakeLists.txt). The scene
// derives from TLcfScene and overrides Reset (calling the base), Update and Draw.
#include "player/main/SceneSlots.h"

#include "player/data/LD_MapTree.h"
#include "player/main/PlaceholderScene.h"
#include "player/ui/ShowcaseScene.h"
#include "player/world/WorldHarnessScene.h"

namespace qav {

namespace {
constexpr size_t Slot(TSceneIndex i) { return static_cast<size_t>(i); }
}  // namespace

std::array<std::unique_ptr<TLcfScene>, kSceneCount> CreateScenes() {
  std::array<std::unique_ptr<TLcfScene>, kSceneCount> slots;
  slots[Slot(TSceneIndex::Field)] = nullptr;
  slots[Slot(TSceneIndex::Menu)] = nullptr;
  slots[Slot(TSceneIndex::Battle)] = nullptr;
  slots[Slot(TSceneIndex::Shop)] = nullptr;
  slots[Slot(TSceneIndex::Name)] = nullptr;
  slots[Slot(TSceneIndex::SaveFile)] = nullptr;
  // Until the title scene exists its slot shows the party's start map with its events
  // walking their routes, or, in a game that places no party, the windows with sample texts.
  if (MapTree().startPositions.MapId(TLcfMapStartPosition::kParty) != 0)
    slots[Slot(TSceneIndex::Title)] = std::make_unique<TLcfWorldHarnessScene>();
  else
    slots[Slot(TSceneIndex::Title)] = std::make_unique<TLcfWindowShowcaseScene>();
  slots[Slot(TSceneIndex::GameOver)] = nullptr;
  slots[Slot(TSceneIndex::Debug)] = nullptr;
  return slots;
}

}  // namespace qav
