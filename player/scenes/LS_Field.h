// TLcfFieldScene: the map seen from above with the party on it; runs the map world once
// per frame in a fixed order, draws it, and carries teleports, battles, the inn and the
// game-over check.
#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "player/engine/LS_Base.h"
#include "player/world/WorldLinks.h"

namespace qav {

class TLcfFieldHost;
class TScripterHost;
class TLcfgCharacter;

struct TTeleportRequest {
  bool pending = false;
  int32_t mapId = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t direction = 0;  // 0 keep, 1 up, 2 right, 3 down, 4 left
  // The interpreter that asked (null: the field itself or a test).
  const void* requester = nullptr;
};

class TLcfFieldScene : public TLcfScene {
public:
  TLcfFieldScene();
  ~TLcfFieldScene() override;

  // The base reset, then the first-frame flag and the teleport request are cleared.
  void Reset() override;
  void Update() override;
  void Draw() override;
  // The zoom transition's focus: the party character on the screen.
  std::pair<int, int> TransitionFocus() const override;

  void RequestTeleport(int32_t mapId, int32_t x, int32_t y, int32_t direction, const void* requester = nullptr);
  // Carries out a pending request, with the teleport transitions when the screen shows.
  // A request made while one is carried out (by an event of the map the party arrives
  // on) is carried out in the same call, but an interpreter whose request was already
  // carried out in this call waits for the next one: a parallel event that always
  // teleports moves the party once per frame instead of holding the game.
  void DoTeleport();
  // The battle's start fields are set: music, sounds, transition, then the battle scene.
  void StartBattle();
  void InnSequence();
  void CheckGameOver();

  const TTeleportRequest& Request() const { return request_; }
  bool Entered() const { return firstFrameDone_; }

  // Steps of one frame, in their order (Update runs them; exposed for the arrival pass
  // of a teleport and for tests).
  // Every character on the map loses its updated-this-frame mark.
  static void ClearUpdatedMarks();
  // Every common event runs its parallel step.
  static void RunCommonEvents();
  // The map events in list order, then the party, then the vehicles on its map.
  static void UpdateCharacters();

private:
  void RunScreenEffects();
  void DrawScreenEffectsAndPictures();
  void DrawTimers();

  bool firstFrameDone_ = false;
  TTeleportRequest request_;
  // The field's answers to the map world: the message window, the battle's start.
  class TMapLink : public TMapField {
  public:
    explicit TMapLink(TLcfFieldScene& scene) : scene_(scene) {}
    bool MessageShowing() override;
    void StartBattle() override { scene_.StartBattle(); }
    void ScreenColors(int (&colors)[8]) override;
    void CameraMoved(int32_t dx, int32_t dy) override;

  private:
    TLcfFieldScene& scene_;
  };

  std::unique_ptr<TLcfFieldHost> host_;  // the field part of the game state's host
  TMapLink link_{*this};
};

// The field scene in slot 0; null while the slot holds none.
TLcfFieldScene* FieldScene();

// At most this many transfers happen in one DoTeleport call, whatever the requests.
inline constexpr int kMaxTransfersPerCall = 16;

}  // namespace qav
