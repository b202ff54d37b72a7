// The map-world stand-in scene: the start map with its events walking their routes.
#include "player/world/WorldHarnessScene.h"

#include <algorithm>

#include "player/data/LD_Map.h"
#include "player/data/LD_MapTree.h"
#include "player/main/LGD_System.h"
#include "player/main/NimbraDraw.h"
#include "player/main/Paths.h"
#include "player/main/RuntimeData.h"
#include "player/world/MapView.h"
#include "player/world/WorldObjects.h"

namespace qav {

// Shows the party's start map with one walker per map event, built from the event's first page.
// The first Update after a Reset enters the map, and every Update then moves the characters and
// scrolls the panorama. The scene works on the shared map and panorama of WorldObjects(), so its
// changes are seen by their other users. Draw goes through the same character list and hands those
// on screen to DrawMapView.
void TRouteWalkerList::Rebuild(const TLcfMap& map) {
  walkers_.clear();
  for (size_t i = 0; i < map.events.Count(); ++i) {
    const TLcfEventItem* event = map.events.ItemAt(i);
    const TLcfEventPageItem* page = event->pages.ItemAt(0);
    auto walker = std::make_unique<TRouteWalker>(event->ID);
    walker->map = &map_;
    walker->SetPosition(map.ID, event->x, event->y);
    // An event without a page still gets a walker, with default settings, so walker i stays event
    // i.
    if (page) {
      walker->SetSprite(page->charsetName, page->charsetIndex);
      walker->facing = walker->moveDirection = static_cast<uint8_t>(page->direction % 4);
      walker->pattern = std::clamp(page->pattern, 0, 3);
      walker->transparency = page->transparent ? 3 : 0;
      walker->layer = static_cast<uint8_t>(std::min<int>(page->layer, 2));
      walker->forbidOverlap = page->forbidOverlap != 0;
      walker->animationType = static_cast<uint8_t>(std::min<int>(page->animationType, 5));
      walker->facingLocked = walker->animationType >= 2 && walker->animationType <= 4;
      walker->speed = std::clamp(page->moveSpeed, 1, 6);
      // Out-of-range values move to the nearest limit: 0 becomes 1 and 12 becomes 8. ForceRoute
      // below is given the clamped frequency, so the clamp has to come first.
      walker->frequency = std::clamp(page->moveFrequency, 1, 8);
      if (page->moveRoute.Count() > 0) walker->ForceRoute(page->moveRoute, walker->frequency);
    }
    walkers_.push_back(std::move(walker));
  }
}

TLcfWorldHarnessScene::TLcfWorldHarnessScene()
    : map_(WorldObjects().map), panorama_(WorldObjects().panorama) {}

void TLcfWorldHarnessScene::Reset() {
  TLcfScene::Reset();
  entered_ = false;
}

void TLcfWorldHarnessScene::Enter() {
  const TLcfMapStartPosition& start = MapTree().startPositions;
  TPartyPlace place{start.MapId(TLcfMapStartPosition::kParty), start.X(TLcfMapStartPosition::kParty),
                    start.Y(TLcfMapStartPosition::kParty)};
  // The lambda holds its own copy of place, because the link outlives this call.
  WorldLinks().partyPlace = [place] { return place; };
  map_.Attach(Runtime().Map, &panorama_);
  map_.SetEventList(&walkers_);
  map_.EnterMap(GameFolder());
  entered_ = true;
  FadeIn(10);
}

void TLcfWorldHarnessScene::Update() {
  if (!entered_) Enter();
  // All flags are cleared before any character updates, so a flag set during one character's
  // Update is not wiped later in the pass.
  for (size_t i = 0; i < map_.CharacterCount(); ++i)
    if (TLcfgCharacter* c = map_.Character(i)) c->updated = false;
  for (size_t i = 0; i < map_.CharacterCount(); ++i)
    if (TLcfgCharacter* c = map_.Character(i)) c->Update();
  panorama_.AutoScroll();
}

void TLcfWorldHarnessScene::Draw() {
  TNimbraBoard& board = Runtime().Draw->Board;
  board.ClearBoard();
  if (!entered_) return;
  // `last` stays empty, and a null party is passed below.
  TMapDrawLists lists;
  for (size_t i = 0; i < map_.CharacterCount(); ++i) {
    TLcfgCharacter* c = map_.Character(i);
    if (!c || !c->active || !c->IsOnScreen()) continue;
    (c->layer == 0 ? lists.below : c->layer == 1 ? lists.same : lists.above).push_back(c);
  }
  DrawMapView(board, map_, &panorama_, lists, nullptr, 0, 0, Runtime().System ? Runtime().System->FrameCount : 0);
}

}  // namespace qav
