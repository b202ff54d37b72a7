// The nine scenes of the player, created in scene-index order.
//
// Adding a scene is one line here: replace the slot's entry with
//   slots[Slot(TSceneIndex::Title)] = std::make_unique<TLcfTitleScene>();
// (include its header and add its library to QAV_RT in CMakeLists.txt). The scene
// derives from TLcfScene and overrides Reset (calling the base), Update and Draw.
#include "app/SceneSlots.h"

#include "player/scenes/LS_Battle.h"
#include "player/scenes/LS_Debug.h"
#include "player/scenes/LS_Field.h"
#include "player/scenes/LS_GameOver.h"
#include "player/scenes/LS_Menu.h"
#include "player/scenes/LS_Name.h"
#include "player/scenes/LS_SaveFile.h"
#include "player/scenes/LS_Shop.h"
#include "player/scenes/LS_Title.h"

namespace qav {

namespace {
constexpr size_t Slot(TSceneIndex i) { return static_cast<size_t>(i); }
}  // namespace

std::array<std::unique_ptr<TLcfScene>, kSceneCount> CreateScenes() {
  std::array<std::unique_ptr<TLcfScene>, kSceneCount> slots;
  slots[Slot(TSceneIndex::Field)] = std::make_unique<TLcfFieldScene>();
  slots[Slot(TSceneIndex::Menu)] = std::make_unique<TLcfMenuScene>();
  slots[Slot(TSceneIndex::Battle)] = std::make_unique<TLcfBattleScene>();
  slots[Slot(TSceneIndex::Shop)] = std::make_unique<TLcfShopScene>();
  slots[Slot(TSceneIndex::Name)] = std::make_unique<TLcfNameScene>();
  slots[Slot(TSceneIndex::SaveFile)] = std::make_unique<TLcfSaveFileScene>();
  slots[Slot(TSceneIndex::Title)] = std::make_unique<TLcfTitleScene>();
  slots[Slot(TSceneIndex::GameOver)] = std::make_unique<TLcfGameOverScene>();
  slots[Slot(TSceneIndex::Debug)] = std::make_unique<TLcfDebugScene>();
  return slots;
}

}  // namespace qav
