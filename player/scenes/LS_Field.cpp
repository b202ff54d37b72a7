// The field scene: the per-frame order of the map world, teleports, battles, inn, game over.
#include "player/scenes/LS_Field.h"

#include <algorithm>

#include "player/audio/Sonvale.h"
#include "player/core/PlayLog.h"
#include "player/state/SaveData.h"
#include "player/events/LGD_Scripter.h"
#include "player/engine/LGD_System.h"
#include "player/engine/NimbraDraw.h"
#include "player/engine/RuntimeData.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/party/LGD_Player.h"
#include "player/scenes/FieldHost.h"
#include "player/scenes/FieldParts.h"
#include "player/ui/MessageWindow.h"
#include "player/world/LGD_Character.h"
#include "player/world/WorldLinks.h"
#include "platform/Events.h"

namespace qav {

namespace {

constexpr int kField = static_cast<int>(TSceneIndex::Field);
constexpr int kBattle = static_cast<int>(TSceneIndex::Battle);
constexpr int kGameOver = static_cast<int>(TSceneIndex::GameOver);
constexpr int kDebug = static_cast<int>(TSceneIndex::Debug);
// An erase transition of this type leaves the screen as it is during a teleport.
constexpr int kNoTeleportErase = 20;

TLcfgSystem& System() { return GameState().system; }
TLcfMessageWindow* Message() { return FieldMessageWindow(); }

}  // namespace

// The cast gives null when the field's slot is empty or holds another kind of scene, so callers
// have to check the result.
TLcfFieldScene* FieldScene() {
  TLcfScene* scene = Runtime().Scenes[static_cast<size_t>(kField)];
  return dynamic_cast<TLcfFieldScene*>(scene);
}

TLcfFieldScene::TLcfFieldScene()
    : host_(std::make_unique<TLcfFieldHost>(*this, &GameState().EventWorld())) {
  GameState().Host().SetField(host_.get());
  // The game state's party, vehicles and events answer the map world's questions; the
  // field answers for the message window and starts the battles.
  GameState().map.fieldLink = &link_;
}

bool TLcfFieldScene::TMapLink::MessageShowing() { return GameState().ActiveHost().Messages().Showing(); }

void TLcfFieldScene::TMapLink::ScreenColors(int (&colors)[8]) { GameState().screen.ScreenColors(colors); }

// The Follow methods take positive distances, so a negative delta is negated and sent to the
// opposite direction: dx = -3 becomes FollowLeft(3). The axes are handled separately, and a
// diagonal move calls both. Screen and pictures always get the same distance, which keeps them in
// step with the camera.
void TLcfFieldScene::TMapLink::CameraMoved(int32_t dx, int32_t dy) {
  TLcfgScreen& screen = GameState().screen;
  TLcfgPicture& pictures = GameState().pictures;
  if (dx > 0) {
    screen.FollowRight(dx);
    pictures.FollowRight(dx);
  } else if (dx < 0) {
    screen.FollowLeft(-dx);
    pictures.FollowLeft(-dx);
  }
  if (dy > 0) {
    screen.FollowDown(dy);
    pictures.FollowDown(dy);
  } else if (dy < 0) {
    screen.FollowUp(-dy);
    pictures.FollowUp(-dy);
  }
}

TLcfFieldScene::~TLcfFieldScene() {
  // The link and the host are taken out only if they are still this scene's own, so another field
  // scene that has registered itself meanwhile keeps its place. Without an installed game state
  // there is nothing to undo.
  if (GameStateInstalled()) {
    TLcfgSaveData& state = GameState();
    if (state.map.fieldLink == &link_) state.map.fieldLink = nullptr;
    if (&state.Host().Field() == host_.get()) state.Host().SetField(nullptr);
  }
}

// A teleport still waiting is dropped, and the next Update starts with a fade-in again.
void TLcfFieldScene::Reset() {
  TLcfScene::Reset();
  firstFrameDone_ = false;
  request_ = {};
}

std::pair<int, int> TLcfFieldScene::TransitionFocus() const {
  TLcfgCharacter* party = FieldParty();
  if (!party) return {160, 120};
  return {static_cast<int>(party->ScreenX()), static_cast<int>(party->ScreenY())};
}

// Runs before the common events and characters in Update, and again for each transfer in
// DoTeleport, so each pass starts with no character marked. Empty places in the map's list are
// skipped.
void TLcfFieldScene::ClearUpdatedMarks() {
  TLcfgMap& map = GameState().map;
  for (size_t i = 0; i < map.CharacterCount(); ++i)
    if (TLcfgCharacter* c = map.Character(i)) c->updated = false;
}

void TLcfFieldScene::RunCommonEvents() { RunParallelCommonEvents(); }

void TLcfFieldScene::UpdateCharacters() {
  // The map lists its characters in this order: map events, the party, the vehicles
  // on the party's map. A character may change the list (a teleport by a parallel
  // event), so the count is asked again each time.
  TLcfgMap& map = GameState().map;
  for (size_t i = 0; i < map.CharacterCount(); ++i)
    if (TLcfgCharacter* c = map.Character(i)) c->Update();
}

// The screen's tint, flash, shake, weather and map animation, then the pictures.
void TLcfFieldScene::RunScreenEffects() {
  GameState().screen.Update();
  GameState().pictures.UpdateAll();
}

void TLcfFieldScene::Update() {
  TRuntimeData& rt = Runtime();
  // The flag is cleared again below when the scene changes, so each return to the field fades in
  // once.
  if (!firstFrameDone_) {
    FadeIn(10);
    firstFrameDone_ = true;
  }
  TLcfMessageWindow* window = Message();
  if (window && window->ClosePhase > 0) window->ShownBefore = false;
  ClearUpdatedMarks();
  RunCommonEvents();
  UpdateCharacters();
  if (window) window->Update();
  GameState().partyInfo.UpdateTimers();
  RunScreenEffects();
  RunMainInterpreter();
  GameState().panorama.AutoScroll();
  // RequestTeleport only stores the request. Carrying it out here, after the characters and the
  // main interpreter, means the map is not exchanged while UpdateCharacters is walking its list,
  // and a request made earlier in this pass still takes effect in the same frame.
  DoTeleport();
  EndOfEventPass();
  if (window && window->ClosePhase == 7) ForceDraw = true;
  // Any step above may have chosen another scene. The debug key is looked at only when none did,
  // so F9 cannot override a battle or game over that has just begun.
  if (System().SceneIndex != kField) {
    FadeOut(10);
    firstFrameDone_ = false;
  } else if (rt.TestPlay && rt.Draw && rt.Draw->IsKeyDown(platform::vk::kF9) && rt.Scenes[kDebug]) {
    System().SceneIndex = static_cast<uint8_t>(kDebug);
  }
}

// There is room for one request: a second one made before DoTeleport runs replaces the first.
void TLcfFieldScene::RequestTeleport(int32_t mapId, int32_t x, int32_t y, int32_t direction, const void* requester) {
  request_ = {true, mapId, x, y, direction, requester};
}

void TLcfFieldScene::DoTeleport() {
  // While the party is leaving a vehicle the request stays pending and is tried again on the next
  // call.
  if (!request_.pending || PartyLeavingVehicle()) return;
  GameState().ActiveHost().Messages().Close();
  TNimbraBoard& screen = Runtime().Draw->Board;
  // Taken before the erase, which changes what is on the screen. If the screen was already dark,
  // neither the erase nor the show transition runs, and it stays dark.
  const bool shown = screen.Brightness > 0;
  const int erase = System().GetTransition(TSystemTransition::TeleportErase);
  if (shown && erase != kNoTeleportErase) {
    ResetPartyPattern();
    EraseWithTransition(erase);
  }
  std::vector<const void*> carriedOut;
  for (int transfers = 0; request_.pending && transfers < kMaxTransfersPerCall; ++transfers) {
    const TTeleportRequest r = request_;
    // A requester gets one transfer per call. If it asks again, the loop ends with the request
    // still pending, and the next call carries it out; this keeps two maps that teleport to each
    // other from holding up the frame. Requests with a null requester are bounded only by
    // kMaxTransfersPerCall.
    if (r.requester && std::find(carriedOut.begin(), carriedOut.end(), r.requester) != carriedOut.end()) break;
    if (r.requester) carriedOut.push_back(r.requester);
    // Cleared before the move, so that a request made by the new map's events below counts as a
    // new one and keeps the loop going. The work goes on with the copy r, since request_ may be
    // overwritten meanwhile.
    request_.pending = false;
    const int32_t oldMap = PartyPlaceNow().mapId;
    MovePartyTo(r.mapId, r.x, r.y);
    // A teleport within the same map skips this and keeps the map's effects.
    if (PartyPlaceNow().mapId != oldMap) LeaveMapEffects();
    if (screen.Brightness == 0) ResetPartyPattern();
    // Directions 1 to 4 mean up, right, down and left, so 2 reads index 1 and turns the party
    // right. Any other value leaves the facing as it was.
    if (r.direction >= 1 && r.direction <= 4) {
      if (TLcfgCharacter* party = FieldParty()) {
        constexpr uint8_t kDirections[] = {kDirUp, kDirRight, kDirDown, kDirLeft};
        party->moveDirection = kDirections[r.direction - 1];
        party->UpdateFacing();
      }
    }
    // The events of the map the party arrived on take one step (a parallel event there
    // may ask for the next teleport).
    ClearUpdatedMarks();
    RunCommonEvents();
    UpdateMapEvents();
    Runtime().Draw->PumpMessages();
  }
  if (shown) ShowWithTransition(System().GetTransition(TSystemTransition::TeleportShow));
}

void TLcfFieldScene::StartBattle() {
  LogEvent("battle", {{"troop", GameState().battleStart.troopId}});
  TLcfgSystem& system = System();
  GameState().ActiveHost().Messages().Close();
  if (system.GetTransition(TSystemTransition::TeleportErase) != kNoTeleportErase) ResetPartyPattern();
  DrawFrame();
  // The field's music has to be noted before StartMusic below puts the battle music in its place.
  system.PreBattleMusic = system.CurrentMusic;
  SonvaleStopSounds();
  system.StartSound(system.GetSound(TSystemSound::BattleStart));
  system.StartMusic(system.GetMusic(TSystemMusic::Battle), false);
  system.faceName.clear();
  system.LoadFace();
  // Read before the erase transition, which would otherwise make every screen look hidden. A
  // screen that was already dark gets no flash.
  const bool hidden = Runtime().Draw->Board.Brightness == 0;
  MarkBattleScreenHidden(hidden);
  if (!hidden) FlashScreen();
  EraseWithTransition(system.GetTransition(TSystemTransition::BattleStartErase));
  system.SceneIndex = static_cast<uint8_t>(kBattle);
  ChooseSpecialBattleCondition();
}

void TLcfFieldScene::InnSequence() {
  TLcfgSystem& system = System();
  // A copy, taken before the fade-out and the inn music, so that the map's own music can be
  // started again at the end.
  const TLcfMusic remembered = system.CurrentMusic;
  system.FadeOutMusic(800);
  GameState().ActiveHost().Messages().Close();
  ResetPartyPattern();
  FadeOut(3);
  system.StartMusic(system.GetMusic(TSystemMusic::Inn), false);
  if (TLcfgPartyInfo* party = &GameState().partyInfo)
    for (int i = 0; i < party->MemberCount(); ++i)
      if (TLcfgPlayerItem* member = party->Member(i)) member->FullRecovery();
  // At least one frame passes, even for music that has already ended.
  TNimbraDraw& draw = *Runtime().Draw;
  // The loop presents frames itself without calling Update, so the map stands still. It ends when
  // the music stops or has looped once, and after 600 frames at the latest.
  for (int frames = 0; frames < 600; ++frames) {
    draw.Present();
    draw.WaitFrame();
    if (!SonvaleIsMusicPlaying() || SonvaleHasMusicLooped()) break;
  }
  system.StartMusic(remembered, false);
  FadeIn(3);
}

void TLcfFieldScene::CheckGameOver() {
  const TLcfgPartyInfo* party = &GameState().partyInfo;
  // A party without members does not count as defeated; otherwise one living member is enough to
  // go on.
  if (!party || party->MemberCount() == 0) return;
  for (int i = 0; i < party->MemberCount(); ++i) {
    const TLcfgPlayerItem* member = party->Member(i);
    if (member && member->IsAlive()) return;
  }
  TLcfgSystem& system = System();
  if (system.SceneIndex == kField) {
    GameState().ActiveHost().Messages().Close();
    // On the field, whole frames are run until the message window has finished closing. The window
    // is asked for anew each time round because it may be null.
    while (Message() && Message()->IsOpen()) {
      Update();
      DrawFrame();
    }
  }
  system.StartMusic(system.GetMusic(TSystemMusic::GameOver), false);
  system.SceneIndex = static_cast<uint8_t>(kGameOver);
  FadeOut(3);
}

}  // namespace qav
