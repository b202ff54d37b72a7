// The party character: saved fields, the per-frame decision, the camera and arrival on
// a map. Events, encounters and step effects are in LGD_PartyEvents.cpp, vehicles in
// LGD_PartyVehicle.cpp.
#include "player/world/LGD_Party.h"

#include <algorithm>
#include <cstdlib>

#include "player/data/DataBaseObj.h"
#include "player/data/LD_Map.h"
#include "player/data/LD_MapTree.h"
#include "player/input/MultiInput.h"
#include "player/engine/LGD_System.h"
#include "player/core/Paths.h"
#include "player/engine/RuntimeData.h"
#include "player/party/BattleState.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/party/LGD_Player.h"
#include "player/world/LGD_Map.h"
#include "player/world/WorldLinks.h"

namespace qav {

namespace {

// Runs the player's character: reading keys, starting steps, events, encounters and the menu, and
// keeping the map's camera on the party. Update notes a menu key, runs the character's own update,
// settles boarding and leaving, and moves a camera pan on; DecideMove chooses what happens next,
// and Step lets the camera follow the movement. Camera and party are tied by the anchor, the
// party's distance from the screen's left and top edge in 1/16 pixel, so the camera stands at
// position * 256 - anchor. Code that moves one of the three has to keep the others in step.
constexpr int32_t kPanSpeeds[6] = {4, 8, 16, 32, 64, 128};

// A link that was not set counts as false; calling an empty std::function would throw.
bool Linked(const std::function<bool()>& query) { return query && query(); }

// The move direction of a direction key (2 down, 4 left, 6 right, 8 up); -1 for none.
int MoveOfKey(int key) {
  switch (key) {
    case 2: return kDirDown;
    case 4: return kDirLeft;
    case 6: return kDirRight;
    case 8: return kDirUp;
    default: return -1;
  }
}

int64_t FloorMod(int64_t a, int64_t m) {
  const int64_t r = a % m;
  return r < 0 ? r + m : r;
}

// Pan distances and scroll amounts are computed in 64 bits and held to the int32_t range here, so
// huge tile counts cannot overflow.
int32_t ClampToInt(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

int32_t PanSpeed(int index) { return kPanSpeeds[std::clamp(index, 1, 6) - 1]; }

TLcfgParty::TLcfgParty() : TTableRecord(0) { Clear(); }

const TFieldTable& TLcfgParty::Fields() {
  using P = TLcfgParty;
  // The numbers are the codes under which a saved game stores the fields, so changing one makes
  // older saves lose that value. They stay above 100 because DescribeField sends lower codes to
  // the character's table.
  static const TFieldTable table{
      BoolField<&P::boarding>(101, "boarding", false),
      BoolField<&P::aboard>(102, "aboard", false),
      IntField<&P::vehicleType>(103, "vehicleType", 0),
      BoolField<&P::leaving>(104, "leaving", false),
      IntField<&P::walkingSpeed>(105, "walkingSpeed", 4),
      BoolField<&P::menuRequested>(108, "menuRequested", false),
      BoolField<&P::cameraFollows>(111, "cameraFollows", true),
      IntField<&P::anchorX>(112, "anchorX", kAnchorX),
      IntField<&P::anchorY>(113, "anchorY", kAnchorY),
      IntField<&P::targetAnchorX>(114, "targetAnchorX", kAnchorX),
      IntField<&P::targetAnchorY>(115, "targetAnchorY", kAnchorY),
      IntField<&P::panSpeed>(121, "panSpeed", 16),
      IntField<&P::encounterSteps>(124, "encounterSteps", 0),
      BoolField<&P::encounterPending>(125, "encounterPending", false),
      IntField<&P::mapSaveCount>(131, "mapSaveCount", 0),
      IntField<&P::databaseSaveCount>(132, "databaseSaveCount", 0),
  };
  return table;
}

void TLcfgParty::DescribeField(int32_t code, TCatalogVarData& d, bool reading) {
  if (code > 100) Fields().Describe(*this, code, d);
  else TLcfgCharacter::DescribeField(code, d, reading);
}

void TLcfgParty::Clear() {
  TTableRecord::Clear();
  // Has to follow the base Clear, since speed belongs to the character and not to the party's
  // table.
  speed = 4;
}

void TLcfgParty::LoadFromStream(TReadStream& s) {
  TTableRecord::LoadFromStream(s);
  // Values from the file index tables and divide: keep them where the game puts them.
  if (vehicleType < kVehicleNone || vehicleType > kVehicleAirship) vehicleType = kVehicleNone;
  // On foot both flags must be off: Update and SetPosition read them together with the vehicle
  // type.
  if (vehicleType == kVehicleNone) aboard = boarding = false;
  walkingSpeed = std::clamp(walkingSpeed, 1, 6);
  if (panSpeed <= 0) panSpeed = PanSpeed(3);
  if (!map || !map->MapFile() || mapId == 0) return;
  // Kept aside because EnterMap overwrites all four; without the copies a game saved during a pan
  // would resume with a centred camera.
  const int32_t ax = anchorX, ay = anchorY, tx = targetAnchorX, ty = targetAnchorY;
  map->EnterMap(GameFolder());
  // Entering centres the camera; a saved pan stays as it was.
  anchorX = ax, anchorY = ay, targetAnchorX = tx, targetAnchorY = ty;
  // The camera is put back from the restored anchor: at x = 20 with anchor 2304 it stands at 5120
  // - 2304 = 2816, tile 11, which shows the party nine tiles from the left.
  map->SetScrollX(int64_t{x} * kTileUnits - anchorX);
  map->SetScrollY(int64_t{y} * kTileUnits - anchorY);
}

void TLcfgParty::SaveToStream(TWriteStream& s) const {
  // The counters are mutable so that this const method can refresh them, and they are set before
  // the base call writes the fields. Without a map file the map counter is 0.
  mapSaveCount = map && map->MapFile() ? map->MapFile()->saveCount : 0;
  databaseSaveCount = DataBase().system.saveCount;
  TTableRecord::SaveToStream(s);
}

TLcfgShip* TLcfgParty::Vehicle(int type) const {
  return type >= kVehicleBoat && type <= kVehicleAirship ? vehicles[type - 1] : nullptr;
}

// ---- arrival ----

void TLcfgParty::SetPosition(int32_t newMapId, int32_t nx, int32_t ny) {
  // Read before the base call, which takes over the new map id; afterwards a change of map could
  // no longer be told.
  const int32_t oldMapId = mapId;
  TLcfgCharacter::SetPosition(newMapId, nx, ny);
  encounterSteps = 0;
  menuRequested = false;
  // The vehicle type alone is not enough: the vehicle comes along only while the party rides it or
  // is stepping onto it.
  if (TLcfgShip* v = VehicleAboard(); v && (aboard || boarding)) v->SetPosition(newMapId, nx, ny);
  if (map) {
    // On the same map only the camera and the panorama settings are renewed, without reloading the
    // image. Another map is entered in full first, and then its music and permissions are applied.
    if (newMapId == oldMapId) {
      map->SetScrollX(int64_t{x} * kTileUnits - anchorX);
      map->SetScrollY(int64_t{y} * kTileUnits - anchorY);
      map->ConfigurePanorama(false);
    } else {
      ResetPattern();
      map->EnterMap(GameFolder());
      ApplyMapSettings(newMapId);
    }
  }
  RefreshSprite();
}

void TLcfgParty::ApplyMapSettings(int32_t arrivedMapId) {
  TLcfgSystem* system = (map ? map->system : nullptr);
  if (!system) return;
  const TLcfMapTree& tree = MapTree();
  // Each setting is looked up on its own, so music and backdrop may come from different nodes of
  // the tree. Any music mode other than 2 leaves the current music playing.
  if (const TLcfMapTreeItem* node = tree.DecidingNode(arrivedMapId, &TLcfMapTreeItem::musicMode);
      node && node->musicMode == 2) {
    // On a vehicle its music goes on; the map's plays once the party is on foot.
    if (vehicleType != kVehicleNone) system->VehicleReturnMusic = node->music;
    else system->StartMusic(node->music, false);
  }
  // An empty answer from the tree leaves the permission as it was before arrival; the next two
  // lines work the same way.
  if (auto allowed = tree.Permission(arrivedMapId, &TLcfMapTreeItem::teleport)) system->teleportAllowed = *allowed;
  if (auto allowed = tree.Permission(arrivedMapId, &TLcfMapTreeItem::escape)) system->escapeAllowed = *allowed;
  if (auto allowed = tree.Permission(arrivedMapId, &TLcfMapTreeItem::save)) system->saveAllowed = *allowed;
  if (const TLcfMapTreeItem* node = tree.DecidingNode(arrivedMapId, &TLcfMapTreeItem::backgroundMode)) {
    // A picture of the map tree stands for no terrain; otherwise the terrain's own is used.
    system->mapBattleBackdrop = node->backgroundMode == 2 ? node->background : std::string();
    system->mapBattleTerrain = 0;
  }
}

void TLcfgParty::RefreshSprite() {
  const TLcfgPartyInfo* info = partyInfo;
  const TLcfgPlayerItem* first = info ? info->Member(0) : nullptr;
  // With an empty party the sprite is cleared too, so the picture of a member who has left does
  // not stay on the map.
  if (!first) {
    SetSprite(std::string(), 0);
    transparency = 0;
    return;
  }
  SetSprite(first->MapGraphic(), first->MapGraphicIndex());
  transparency = first->MapGraphicTranslucency();
}

void TLcfgParty::ResetPattern() {
  pattern = 1;
  animationCounter = 0;
}

// ---- camera ----

void TLcfgParty::SetAnchorX(int32_t units) { anchorX = targetAnchorX = units; }
// Anchor and target are set together, so UpdatePan finds no distance left on this axis.
void TLcfgParty::SetAnchorY(int32_t units) { anchorY = targetAnchorY = units; }

// Only moves the target; UpdatePan brings the anchor after it frame by frame. Distances add up
// over several calls. Two tiles to the right lower the target from 2304 to 1792, which takes 32
// frames at speed 16. An unknown direction changes only the speed.
void TLcfgParty::PanCamera(int direction, int32_t tiles, int speedIndex) {
  const int64_t distance = int64_t{tiles} * kTileUnits;
  switch (direction) {
    case 0: targetAnchorY = ClampToInt(targetAnchorY + distance); break;
    case 1: targetAnchorX = ClampToInt(targetAnchorX - distance); break;
    case 2: targetAnchorY = ClampToInt(targetAnchorY - distance); break;
    case 3: targetAnchorX = ClampToInt(targetAnchorX + distance); break;
    default: break;
  }
  panSpeed = PanSpeed(speedIndex);
}

void TLcfgParty::ResetCamera(int speedIndex) {
  targetAnchorX = kAnchorX;
  targetAnchorY = kAnchorY;
  panSpeed = PanSpeed(speedIndex);
}

// Rounds up, as a last partial step costs a full frame: 100 units at 16 per frame take (100 + 15)
// / 16 = 7. Both axes move at the same time, so the longer one decides.
int32_t TLcfgParty::PanFramesLeft() const {
  const int64_t step = std::max(panSpeed, 1);
  const int64_t fx = (std::abs(int64_t{targetAnchorX} - anchorX) + step - 1) / step;
  const int64_t fy = (std::abs(int64_t{targetAnchorY} - anchorY) + step - 1) / step;
  return ClampToInt(std::max(fx, fy));
}

void TLcfgParty::UpdatePan() {
  if (!map) return;
  const int32_t step = std::max(panSpeed, 1);
  // A larger anchor puts the camera further left (or up); the anchor only moves when
  // the map could scroll.
  if (anchorX != targetAnchorX) {
    // Held to the distance left, so the anchor ends exactly on its target instead of swinging
    // around it.
    const int32_t d = ClampToInt(std::min<int64_t>(step, std::abs(int64_t{targetAnchorX} - anchorX)));
    if (anchorX < targetAnchorX ? map->ScrollLeft(d) : map->ScrollRight(d))
      anchorX += anchorX < targetAnchorX ? d : -d;
  }
  if (anchorY != targetAnchorY) {
    const int32_t d = ClampToInt(std::min<int64_t>(step, std::abs(int64_t{targetAnchorY} - anchorY)));
    if (anchorY < targetAnchorY ? map->ScrollUp(d) : map->ScrollDown(d))
      anchorY += anchorY < targetAnchorY ? d : -d;
  }
}

void TLcfgParty::FollowWithCamera(int32_t amount, bool wasJumping) {
  // How far the party is from its anchor point on the screen, positive to the right: x = 12 with
  // the camera at 0 and anchor 2304 gives 3072 - 2304 = 768, three tiles.
  int64_t dx = int64_t{x} * kTileUnits - map->ScrollX() - anchorX;
  int64_t dy = int64_t{y} * kTileUnits - map->ScrollY() - anchorY;
  if (map->HorizontalLoop() && map->Width() > 0) {
    // On a looping map the shorter way round counts. At width 20, half is 2560; a party going from
    // column 19 to 0 with the camera at 2560 has dx = -4864, which becomes 256, one tile to the
    // right.
    const int64_t half = int64_t{map->Width()} * 128;
    dx = FloorMod(dx + half, 2 * half) - half;
  }
  if (map->VerticalLoop() && map->Height() > 0) {
    const int64_t half = int64_t{map->Height()} * 128;
    dy = FloorMod(dy + half, 2 * half) - half;
  }
  if (wasJumping) {
    // The camera keeps pace with the jump on each axis where the party leaves the anchor.
    const int64_t jx = int64_t{x} - jumpStartX, jy = int64_t{y} - jumpStartY;
    // A jump covers all its cells in the time of one movement, so the camera moves faster by the
    // number of cells on that axis.
    const auto by = [amount](int64_t cells) { return ClampToInt(int64_t{amount} * std::abs(cells)); };
    if (dy > 0 && jy > 0) map->ScrollDown(by(jy));
    if (dx < 0 && jx < 0) map->ScrollLeft(by(jx));
    if (dx > 0 && jx > 0) map->ScrollRight(by(jx));
    if (dy < 0 && jy < 0) map->ScrollUp(by(jy));
    // The frame that ends the jump lines the camera up with whole tiles again.
    if (!jumping) SnapCamera();
    return;
  }
  // The camera moves only when the party is past the anchor in its walking direction. After a map
  // edge has held the camera back, the party first walks up to the anchor again.
  const int d = moveDirection;
  if ((d == kDirRight || d == kDirUpRight || d == kDirDownRight) && dx > 0) map->ScrollRight(amount);
  if ((d == kDirLeft || d == kDirDownLeft || d == kDirUpLeft) && dx < 0) map->ScrollLeft(amount);
  if ((d == kDirUp || d == kDirUpRight || d == kDirUpLeft) && dy < 0) map->ScrollUp(amount);
  if ((d == kDirDown || d == kDirDownRight || d == kDirDownLeft) && dy > 0) map->ScrollDown(amount);
}

void TLcfgParty::SnapCamera() {
  // Rounds to the nearest whole tile: 700 becomes (700 + 128) / 256 = 3 tiles, or 768.
  const auto snap = [](int32_t v) { return ClampToInt((int64_t{v} + kTileUnits / 2) / kTileUnits * kTileUnits); };
  const int32_t cx = map->ScrollX(), sx = snap(cx);
  if (sx > cx) map->ScrollRight(sx - cx);
  else if (sx < cx) map->ScrollLeft(cx - sx);
  const int32_t cy = map->ScrollY(), sy = snap(cy);
  if (sy > cy) map->ScrollDown(sy - cy);
  else if (sy < cy) map->ScrollUp(cy - sy);
}

// ---- per frame ----

void TLcfgParty::CheckMenuRequest() {
  const TMultiInput* input = Runtime().Input;
  const TLcfgSystem* system = (map ? map->system : nullptr);
  if (!input || !input->IsPressed(TInputButton::Cancel)) return;
  if (system && !system->menuAllowed) return;
  const TWorldLinks& links = WorldLinks();
  // The key press is only noted here and acted on in DecideMove. During a message or an event it
  // is ignored, so the menu does not open afterwards.
  if (Linked(links.messageShowing) || Linked(links.eventRunning)) return;
  menuRequested = true;
}

void TLcfgParty::Update() {
  if (!active || updated) return;
  CheckMenuRequest();
  TLcfgCharacter::Update();
  TLcfgShip* vehicle = VehicleAboard();
  // Boarding ends with the step onto the vehicle; from then on the party is aboard and moves at
  // the vehicle's speed.
  if (boarding && !Moving()) {
    boarding = false;
    aboard = true;
    facing = kDirLeft;
    if (vehicle) speed = vehicle->speed;
  }
  if (leaving && !Moving()) leaving = false;
  // Comes after the party's own update, so the vehicle is given this frame's position and not the
  // last one.
  if (aboard && vehicle) vehicle->FollowParty(*this);
  UpdatePan();
}

void TLcfgParty::Step(int32_t amount) {
  // Read before the base step, which may end the jump; the last frame of a jump still has to be
  // followed as one, or SnapCamera would not run.
  const bool wasJumping = jumping;
  TLcfgCharacter::Step(amount);
  if (cameraFollows && map) FollowWithCamera(amount, wasJumping);
  // Events underfoot start once the movement has ended, and not while a forced route is moving the
  // party.
  if (!forcedActive && !Moving()) {
    StartEventsHere(kTriggerTouch, false);
    StartEventsHere(kTriggerCollision, false);
  }
}

void TLcfgParty::DecideMove() {
  TLcfgShip* airship = Vehicle(kVehicleAirship);
  // While the airship rises or lands, nothing else is decided: no route, event, menu or key.
  if (aloft && airship && airship->RisingOrLanding()) {
    AdvanceAirship(*airship);
    return;
  }
  // Runs before the check for a running event, so a route can carry on while that event is still
  // executing.
  RunForcedRoute();
  const TWorldLinks& links = WorldLinks();
  if (Linked(links.eventRunning)) {
    menuRequested = false;
    return;
  }
  if (halted || forcedActive || Linked(links.messageShowing)) return;
  TLcfgSystem* system = (map ? map->system : nullptr);
  // A pending encounter comes before the menu and drops its request. If no battle follows, the
  // rest of the decision goes on as usual.
  if (encounterPending) {
    menuRequested = false;
    StartEncounter();
    if (system && system->SceneIndex == static_cast<int>(TSceneIndex::Battle)) return;
  }
  if (menuRequested) {
    menuRequested = false;
    if (system) {
      system->SceneIndex = static_cast<uint8_t>(TSceneIndex::Menu);
      system->StartSound(system->GetSound(TSystemSound::Decision));
    }
    ResetPattern();
    return;
  }
  StartEventsHere(kTriggerCollision, false);
  // An event that is about to start takes the turn, so no key moves the party away first.
  if (Linked(links.eventStartPending)) return;

  const TMultiInput* input = Runtime().Input;
  const int direction = input ? MoveOfKey(input->Direction) : -1;
  const bool testThrough = Runtime().TestPlay && input && input->IsHeld(TInputButton::Ctrl);
  bool stepped = false;
  if (direction >= 0) {
    // In a test run, holding Ctrl lets the party pass obstacles. The flag is set for this one move
    // and then put back to the route's value, so it does not outlast the key.
    through = routeThrough || testThrough;
    Move(direction);
    through = routeThrough;
    stepped = Moving();
  }
  // Only a step that really began counts, wears on the members and may lead to an encounter. A
  // blocked one falls through to the events in front.
  if (stepped) {
    if (TLcfgPartyInfo* info = partyInfo) {
      info->CountStep();
      for (int i = 0; i < info->MemberCount(); ++i)
        if (TLcfgPlayerItem* member = info->Member(i)) member->StepEffects();
    }
    CheckEncounter();
    return;
  }
  if (direction >= 0) {
    StartEventsInFront(kTriggerTouch, false);
    StartEventsInFront(kTriggerCollision, false);
  }
  // Boarding or leaving a vehicle uses up the key press; only when TryVehicle does nothing are
  // events started by it.
  if (input && input->IsPressed(TInputButton::Decision) && !TryVehicle()) {
    StartEventsInFront(kTriggerTouch, true);
    StartEventsInFront(kTriggerCollision, true);
    StartEventsHere(kTriggerKey, true);
    StartEventsInFront(kTriggerKey, true);
  }
}

void TLcfgParty::Move(int direction) {
  // Taken before the base move, so the step effects run once for a step begun from rest and not
  // for a call made during one. Directions outside 0..7 have none.
  const bool standing = remaining == 0;
  TLcfgCharacter::Move(direction);
  if (standing && Moving() && direction >= 0 && direction <= 7) StepEffects();
}

bool TLcfgParty::IgnoresCollisionWith(const TLcfgCharacter& other) const {
  const TLcfgShip* airship = Vehicle(kVehicleAirship);
  return airship && airship == &other;
}

bool TLcfgParty::CanMove(bool hasFrom, int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
  // Aboard, the vehicle decides where the party may go.
  TLcfgShip* vehicle = VehicleAboard();
  // Tests aboard and not boarding: the step onto the vehicle is still judged by the rules for
  // walking.
  if (!aboard || !vehicle) return TLcfgCharacter::CanMove(hasFrom, fromX, fromY, toX, toY);
  // Checked before the through flag, so even a party that passes obstacles cannot ride off the
  // map.
  if (!map || !map->InMap(toX, toY)) return false;
  if (through) return true;
  return vehicle->CanMove(hasFrom, fromX, fromY, toX, toY);
}

void TLcfgParty::Draw(TNimbraBoard& board, int shakeX, int shakeY) {
  // During boarding the party is still drawn, because aboard is set only when that step has ended.
  if (aboard || hidden) return;
  TLcfgCharacter::Draw(board, shakeX, shakeY);
}

}  // namespace qav
