// The game state's answers to the map world (its party character with the vehicles, and
// its map events with the main interpreter) and to the party (scene, permissions, messages).
#pragma once
#include <string>

#include "player/party/PartyLink.h"
#include "player/world/WorldLinks.h"

namespace qav {

class TLcfgParty;
class TLcfgSaveData;
struct TEventWorld;

class TStatePartyLink : public TMapParty {
public:
  explicit TStatePartyLink(TLcfgParty& party) : party_(party) {}
  TLcfgCharacter* Party() override;
  TLcfgCharacter* Vehicle(int type) override;
  void MoveParty(int32_t mapId, int32_t x, int32_t y) override;
  void LeaveVehicle() override;
  void RefreshSprite() override;
  void SetCameraAnchor(int32_t x, int32_t y) override;

private:
  TLcfgParty& party_;
};

class TStateEventsLink : public TMapEvents {
public:
  explicit TStateEventsLink(const TEventWorld& world) : world_(world) {}
  bool EventRunning() override;
  bool EventStartPending() override;
  void RefreshPages() override;

private:
  const TEventWorld& world_;
};

class TGamePartyLink : public TPartyLink {
public:
  explicit TGamePartyLink(TLcfgSaveData& game) : game_(game) {}
  int SceneIndex() override;
  bool TeleportAllowed() override;
  bool EscapeAllowed() override;
  int TeleportTargetCount() override;
  bool EscapePointSet() override;
  bool AboardVehicle() override;
  void RecheckPages() override;
  void QueueMessage(const std::string& line) override;
  void PartyChanged() override;
  void Flash(int red, int green, int blue, int strength, int frames) override;

private:
  TLcfgSaveData& game_;
};

}  // namespace qav
