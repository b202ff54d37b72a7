// The interpreters' host: its parts, and the shared answers about scenes, keys, variables
// and common events over the game's run-time state.
#include "player/events/ScripterHost.h"

#include "player/audio/Sonvale.h"
#include "player/data/DataBaseObj.h"
#include "player/engine/LGD_System.h"
#include "player/engine/LS_Base.h"
#include "player/engine/NimbraDraw.h"
#include "player/engine/RuntimeData.h"
#include "player/events/EventWorld.h"
#include "player/events/GameSources.h"
#include "player/input/MultiInput.h"
#include "player/events/LGD_Scripter.h"
#include "player/party/BattleState.h"
#include "platform/Events.h"

namespace qav {

namespace {
// Answers the interpreters' questions about scene, keys, variables and common events from the
// world's system state and the shared run-time objects. Calls that need the system go through
// System(), which is null without a world, and each then falls back to a neutral result. Scene
// changes are requests: they write SceneIndex or ask the display for a reset, and return. A global
// pointer names the installed host, with a world-less default behind it.
TScripterHost gDefaultHost;
TScripterHost* gHost = nullptr;
}  // namespace

// Looked up on each call, so a reference kept from before SetScripterHost still names the earlier
// host.
TScripterHost& ScripterHost() { return gHost ? *gHost : gDefaultHost; }
void SetScripterHost(TScripterHost* host) { gHost = host; }

// Asks the battle state installed at the moment of the call, so the default part can answer for
// enemies too.
TLcfgUnitItem* TBattleHost::Enemy(int32_t index) { return BattleState().Enemy(index); }

// The message and field parts get the same world as the host. The battle part takes none, and all
// three pointers start on these defaults.
TScripterHost::TScripterHost(TEventWorld* world)
    : world_(world), defaultMessages_(world), defaultField_(world) {}

bool TScripterHost::OnField() {
  const TLcfgSystem* system = System();
  // Without a system state the answer is true, so a host with no game behaves as if on the field.
  return !system || system->SceneIndex == static_cast<int>(TSceneIndex::Field);
}

const TLcfEventScriptList* TScripterHost::CommonEventList(int32_t id) {
  const TLcfCommonEventItem* item = DataBase().commonEvents.Find(id);
  // The list belongs to the database record and is not copied, so the caller must not free it.
  return item ? &item->commands : nullptr;
}

int32_t TScripterHost::Variable(int32_t id) {
  const TLcfgSystem* system = System();
  return system ? system->GetVariable(id) : 0;
}

void TScripterHost::SetVariable(int32_t id, int32_t value) {
  if (TLcfgSystem* system = System()) system->SetVariable(id, value);
}

TLcfgSystem* TScripterHost::System() { return world_ ? &world_->system : nullptr; }

std::unique_ptr<TOperandSource> TScripterHost::Operands(const TLcfgScriptData& frame) {
  // The source gets the battle part installed right now; a part installed later is not seen by a
  // source already made.
  return std::make_unique<TGameOperandSource>(world_, &Battle(), frame.eventId);
}

std::unique_ptr<TConditionSource> TScripterHost::Conditions(const TLcfgScriptData& frame) {
  return std::make_unique<TGameConditionSource>(world_, frame.eventId, frame.byDecision);
}

// Each enabled key group is tested in turn and a later match overwrites an earlier one, so the
// order of the tests is the priority. With decision and shift both enabled and down, code goes
// from 5 to 7. Nothing matching gives 0. Reordering the tests changes what events read when
// several keys are down.
int32_t TScripterHost::KeyCode(const TLcfgBaseScripter& scripter, bool pressed) {
  const TMultiInput* input = Runtime().Input;
  if (!input) return 0;
  const TInputSet keys = pressed ? input->Pressed : input->Held;
  auto on = [&](TInputButton b) { return (keys & InputBit(b)) != 0; };
  int32_t code = 0;
  if (scripter.keyDirections) {
    if (pressed) {
      for (auto [b, n] : {std::pair{TInputButton::Down, 1}, {TInputButton::Left, 2}, {TInputButton::Right, 3},
                          {TInputButton::Up, 4}})
        if (on(b)) code = n;
    } else if (input->Direction != 0) {
      // Halving gives the same codes as the pressed branch: 2, 4, 6 and 8 become 1 (down), 2
      // (left), 3 (right) and 4 (up).
      code = input->Direction / 2;
    }
  }
  if (scripter.keyDecision && on(TInputButton::Decision)) code = 5;
  if (scripter.keyCancel && on(TInputButton::Cancel)) code = 6;
  if (scripter.keyDigits)
    for (int d = 0; d <= 9; ++d)
      if (on(DigitButton(d))) code = 10 + d;
  if (scripter.keyArithmetic)
    for (int b = static_cast<int>(TInputButton::Plus); b <= static_cast<int>(TInputButton::Point); ++b)
      if (on(static_cast<TInputButton>(b))) code = b;
  if (scripter.keyShift && on(TInputButton::Shift)) code = 7;
  // The single-direction switches come last and therefore beat every group above, including shift.
  if (scripter.keyDown && on(TInputButton::Down)) code = 1;
  if (scripter.keyLeft && on(TInputButton::Left)) code = 2;
  if (scripter.keyRight && on(TInputButton::Right)) code = 3;
  if (scripter.keyUp && on(TInputButton::Up)) code = 4;
  return code;
}

bool TScripterHost::DecisionPressed() {
  const TMultiInput* input = Runtime().Input;
  return input && input->IsPressed(TInputButton::Decision);
}

void TScripterHost::FlushInput() {
  if (TMultiInput* input = Runtime().Input) input->Flush();
}

void TScripterHost::UpdateInput() {
  if (TMultiInput* input = Runtime().Input) input->Update();
}

bool TScripterHost::TestPlayEndKeyHeld() {
  TNimbraDraw* draw = Runtime().Draw;
  // Asks the display for the key itself instead of the input object, and only in a test play.
  return Runtime().TestPlay && draw && draw->IsKeyDown(platform::vk::kF10);
}

void TScripterHost::GameOver() {
  TLcfgSystem* system = System();
  if (!system) return;
  system->StartMusic(system->GetMusic(TSystemMusic::GameOver), false);
  const bool battle = system->SceneIndex == static_cast<int>(TSceneIndex::Battle);
  // Any scene but battle is treated as the field. The scene to fade must be picked before
  // SceneIndex is overwritten below, or the battle could no longer be told apart.
  TLcfScene* scene = Runtime().Scenes[static_cast<size_t>(battle ? TSceneIndex::Battle : TSceneIndex::Field)];
  if (scene) scene->FadeOut(3);
  system->SceneIndex = static_cast<uint8_t>(TSceneIndex::GameOver);
}

void TScripterHost::ReturnToTitle() {
  SonvaleStopMusic();
  SonvaleStopSounds();
  // Sound stops even without a display, but the reset itself is only requested here.
  if (TNimbraDraw* draw = Runtime().Draw) draw->RequestReset();
}

void TScripterHost::OpenSaveScene() {
  // Set before the scene changes, so that the shared save scene opens for saving and not for
  // loading.
  Runtime().SaveSceneLoads = false;
  if (TLcfgSystem* system = System()) system->SceneIndex = static_cast<uint8_t>(TSceneIndex::SaveFile);
}

void TScripterHost::PlayMovie(const std::string& path, int left, int top, int width, int height) {
  if (TNimbraDraw* draw = Runtime().Draw) draw->PlayMovie(path, left, top, width, height);
}

void TScripterHost::OpenMainMenu() {
  if (TLcfgSystem* system = System()) system->SceneIndex = static_cast<uint8_t>(TSceneIndex::Menu);
}

}  // namespace qav
