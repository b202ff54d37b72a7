// Creation of the text and window services and their connection to the running player.
#include "player/ui/UiRuntime.h"

#include "player/core/Paths.h"

#include "player/data/DataBaseObj.h"
#include "platform/Errors.h"
#include "player/engine/LGD_System.h"
#include "player/engine/RuntimeData.h"
#include "player/party/BattleState.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/party/LGD_Player.h"

namespace qav {

namespace {

// Holds one process-wide set of UI services and connects it to the game objects through callbacks.
// PrepareUi has to store the glyph source before StartUi, which builds the skin holder, then the
// window environment, then the message window, each using the one before. The callbacks keep
// pointers instead of copies, so they see current values, and the system, party and actors must
// stay alive while the UI runs. StopUi unhooks the skin reload first and then frees the users
// before the things they use.
bool SceneIs(const TLcfgSystem& s, TSceneIndex scene) { return static_cast<TSceneIndex>(s.SceneIndex) == scene; }

// The message window reads the system state, the party and the actors as they are
// at each call, so the order in which they are created does not matter.
TMessageHooks GameMessageHooks(TLcfgSystem& system, const TLcfgPartyInfo& partyInfo, const TLcfgPlayer& actorList) {
  TLcfgSystem* s = &system;
  const TLcfgPartyInfo* party = &partyInfo;
  const TLcfgPlayer* actors = &actorList;
  TMessageHooks h;
  h.System = s;
  h.Sources.Variable = [s](int32_t n) { return s->GetVariable(n); };
  // An actor number that Find does not know gives an empty name.
  h.Sources.ActorName = [actors](int32_t n) {
    const TLcfgPlayerItem* actor = actors->Find(n);
    return actor ? actor->GetName() : std::string();
  };
  h.Sources.FirstMember = [party] { return party->MemberId(0); };
  h.InField = [s] { return SceneIs(*s, TSceneIndex::Field); };
  h.InBattle = [s] { return SceneIs(*s, TSceneIndex::Battle); };
  h.TestPlay = [] { return Runtime().TestPlay; };
  h.Gold = [party] { return static_cast<int>(party->gold); };
  h.Currency = [] { return DataBase().vocabulary.Text(vocab::kCurrency); };
  h.PlaySound = [s](TSystemSound sound) { s->StartSound(s->GetSound(sound)); };
  h.CodePage = [] { return GameCodePage(); };
  return h;
}

}  // namespace

TUiRuntime& Ui() {
  // Created at the first call and kept until the process ends, so StopUi has to free the members
  // itself.
  static TUiRuntime ui;
  return ui;
}

void PrepareUi(std::unique_ptr<platform::GlyphSource> glyphs) { Ui().Glyphs = std::move(glyphs); }

void StartUi(TLcfgSystem& system, const TMultiInput& input, const TLcfgPartyInfo& party, const TLcfgPlayer& actors) {
  TUiRuntime& ui = Ui();
  // The skin holder below takes a reference to the glyph source, so it must exist by now.
  if (!ui.Glyphs) Fail("UiRuntime", "StartUi before PrepareUi");
  ui.System = &system;
  ui.Graphic = std::make_unique<TLcfSystemGraphic>(*ui.Glyphs);
  // A fresh environment drops pointers and callbacks left from an earlier start.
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
  // Needs the battle scene itself, unlike the transparency option above, which also holds in the
  // field.
  ui.Windows.CompactRows = [s] {
    return DataBase().battle.windowSize == 1 && static_cast<TSceneIndex>(s->SceneIndex) == TSceneIndex::Battle;
  };
  TLcfSystemGraphic* skin = ui.Graphic.get();
  // The hook keeps a raw pointer to the skin holder. Wallpaper mode and font are set before
  // LoadSkin runs.
  system.OnReloadSkin = [skin](const std::string& name, const std::string& name2, const std::string& frame,
                               int32_t wallpaper, int32_t font) {
    skin->WallpaperMode = wallpaper;
    skin->SetFont(font);
    skin->LoadSkin(name, name2, frame);
  };
  ui.Message = std::make_unique<TLcfMessageWindow>(ui.Windows, GameMessageHooks(system, party, actors));
  ui.Pool.Clear();
}

void ResetMessages() {
  TUiRuntime& ui = Ui();
  // Before StartUi there is no message window, and only the pool is emptied.
  if (ui.Message) ui.Message->Discard();
  ui.Pool.Clear();
}

void StopUi() {
  TUiRuntime& ui = Ui();
  // The hook points into Graphic, so it goes before Graphic is freed. The null test lets StopUi
  // run without a StartUi, or twice.
  if (ui.System) ui.System->OnReloadSkin = nullptr;
  ui.System = nullptr;
  ui.Message.reset();
  ui.Pool.Clear();
  ui.Windows = TWindowEnvironment{};
  ui.Graphic.reset();
  ui.Glyphs.reset();
}

}  // namespace qav
