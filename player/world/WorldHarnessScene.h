// A stand-in for the field scene until it exists: enters the party's start map, shows
// every map event of it as a character with its first page's sprite and settings, and
// lets each walk its page's move route. It lets end-to-end tests watch the map world.
#pragma once
#include <memory>
#include <vector>

#include "player/main/LS_Base.h"
#include "player/world/LG_Character.h"
#include "player/world/LG_Map.h"
#include "player/world/LG_Panorama.h"
#include "player/world/WorldLinks.h"

namespace qav {

// A character that walks its forced route and does nothing else.
class TRouteWalker : public TLcfgCharacter {
public:
  using TLcfgCharacter::TLcfgCharacter;
  void DecideMove() override { RunForcedRoute(); }
  bool IsMapEvent() const override { return true; }
};

// One walker per map event, from the event's first page.
class TRouteWalkerList : public TMapEventList {
public:
  explicit TRouteWalkerList(TLcfgMap& map) : map_(map) {}
  size_t Count() const override { return walkers_.size(); }
  TLcfgCharacter* At(size_t index) const override { return walkers_[index].get(); }
  void Rebuild(const TLcfMap& map) override;

private:
  TLcfgMap& map_;
  std::vector<std::unique_ptr<TRouteWalker>> walkers_;
};

class TLcfWorldHarnessScene : public TLcfScene {
public:
  TLcfWorldHarnessScene();
  void Reset() override;
  void Update() override;
  void Draw() override;

private:
  void Enter();

  TLcfgMap& map_;
  TLcfgPanorama& panorama_;
  TRouteWalkerList walkers_{map_};
  bool entered_ = false;
};

}  // namespace qav
