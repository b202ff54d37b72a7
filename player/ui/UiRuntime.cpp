// Creation of the text and window services and their connection to the running player.
#include "player/ui/UiRuntime.h"

#include "player/data/DataBaseObj.h"
#include "player/main/Errors.h"
#include "player/main/LGD_System.h"
#include "player/main/RuntimeData.h"

namespace qav {

TUiRuntime& Ui() {
  static TUiRuntime ui;
  return ui;
}

void PrepareUi(std::unique_ptr<platform::GlyphSource> glyphs) { Ui().Glyphs = std::move(glyphs); }

void StartUi(TLcfgSystem& system, const TMultiInput& input) {
  TUiRuntime& ui = Ui();
  if (!ui.Glyphs) Fail("UiRuntime", "StartUi before PrepareUi");
  ui.System = &system;
  ui.Graphic = std::make_unique<TLcfSystemGraphic>(*ui.Glyphs);
  ui.Windows = TWindowEnvironment{};
  ui.Windows.Graphic = ui.Graphic.get();
  ui.Windows.Input = &input;
  TLcfgSystem* s = &system;
  ui.Windows.MessageTransparent = [s] { return s->messageTransparent != 0; };
  ui.Windows.PlayCursorSound = [s] { s->StartSound(s->GetSound(TSystemSound::Cursor)); };
  // The battle layout's window options apply in the field and the battle.
  ui.Windows.SemiTransparentWindows = [s] {
    const auto scene = static_cast<TSceneIndex>(s->SceneIndex);
    return DataBase().battle.transparentWindows && (scene == TSceneIndex::Field || scene == TSceneIndex::Battle);
  };
  ui.Windows.CompactRows = [s] {
    return DataBase().battle.windowSize == 1 && static_cast<TSceneIndex>(s->SceneIndex) == TSceneIndex::Battle;
  };
  TLcfSystemGraphic* skin = ui.Graphic.get();
  system.OnReloadSkin = [skin](const std::string& name, const std::string& name2, const std::string& frame,
                               int32_t wallpaper, int32_t font) {
    skin->WallpaperMode = wallpaper;
    skin->SetFont(font);
    skin->LoadSkin(name, name2, frame);
  };
}

void StopUi() {
  TUiRuntime& ui = Ui();
  if (ui.System) ui.System->OnReloadSkin = nullptr;
  ui.System = nullptr;
  ui.Windows = TWindowEnvironment{};
  ui.Graphic.reset();
  ui.Glyphs.reset();
}

}  // namespace qav
