// The field scene's picture: map and characters, screen effects, message window, timers, frame.
#include <algorithm>

#include "player/data/DataBaseObj.h"
#include "player/data/LD_Map.h"
#include "player/engine/LGD_System.h"
#include "player/engine/NimbraDraw.h"
#include "player/engine/RuntimeData.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/scenes/FieldParts.h"
#include "player/scenes/LS_Field.h"
#include "player/ui/MessageWindow.h"
#include "player/ui/UiRuntime.h"
#include "player/world/LGD_Character.h"
#include "player/world/MapView.h"
#include "player/world/WorldLinks.h"
#include "player/state/SaveData.h"

namespace qav {

namespace {

constexpr int kAirship = 3;

void AddByLayer(TMapDrawLists& lists, TLcfgCharacter* c) {
  switch (c->layer) {
    case kLayerBelow: lists.below.push_back(c); break;
    case kLayerSame: lists.same.push_back(c); break;
    default: lists.above.push_back(c); break;
  }
}

// Map events on screen by their layer, the party with the same layer, the vehicles on
// screen too (the airship aloft last, above everything).
TMapDrawLists CollectCharacters(TLcfgCharacter* party) {
  TMapDrawLists lists;
  TLcfgMap& map = GameState().map;
  if (const TMapEventList* events = map.EventList())
    for (size_t i = 0; i < events->Count(); ++i)
      if (TLcfgCharacter* e = events->At(i); e && e->active && e->IsOnScreen()) AddByLayer(lists, e);
  if (party) lists.same.push_back(party);
  for (int v = 1; v <= 3; ++v) {
    TLcfgCharacter* vehicle = map.VehicleCharacter(v);
    if (!vehicle || !vehicle->IsOnScreen()) continue;
    if (v == kAirship && vehicle->aloft)
      lists.last.push_back(vehicle);
    else
      lists.same.push_back(vehicle);
  }
  return lists;
}

// The screen's tint for the tile and panorama sheets (neutral until the screen exists).
void ApplyScreenTint(TLcfgMap& map, TLcfgPanorama& panorama) {
  int colors[8] = {100, 100, 100, 100, 0, 0, 0, 0};
  if (map.fieldLink) map.fieldLink->ScreenColors(colors);
  for (TNimbraSheet* sheet : {&map.ChipSetGraphic().Sheet(), &panorama.Sheet()})
    sheet->ScreenColorControl.SetColors(colors[0], colors[1], colors[2], colors[3], colors[4], colors[5], colors[6],
                                        colors[7]);
}

}  // namespace

void TLcfFieldScene::Draw() {
  ForceDraw = false;
  TRuntimeData& rt = Runtime();
  TNimbraBoard& board = rt.Draw->Board;
  board.ClearBoard();
  TLcfgMap& map = GameState().map;
  TLcfgPanorama& panorama = GameState().panorama;
  if (map.MapFile() && map.MapFile()->ID != 0) {
    TLcfgCharacter* party = FieldParty();
    TMapDrawLists lists = CollectCharacters(party);
    ApplyScreenTint(map, panorama);
    const TScreenShake shake = ScreenShake();
    DrawMapView(board, map, &panorama, lists, party, shake.x, shake.y, GameState().system.FrameCount);
  }
  DrawScreenEffectsAndPictures();
  if (TLcfMessageWindow* window = FieldMessageWindow()) window->Paint(board);
  DrawTimers();
  if (DataBase().system.showFrame == 1 && Ui().Graphic) Ui().Graphic->DrawFrameOverlay(board);
}

// Weather, then the pictures (with the screen's flash, not its tint), then the map
// animation. The tint and flash reach the map's own sheets through their screen colour
// controls, so no overlay is drawn over the whole screen.
void TLcfFieldScene::DrawScreenEffectsAndPictures() {
  TNimbraBoard& board = Runtime().Draw->Board;
  TLcfgScreen& screen = GameState().screen;
  screen.DrawWeather(board);
  int colors[8];
  screen.ScreenColors(colors);
  const int flash[4] = {colors[4], colors[5], colors[6], colors[7]};
  GameState().pictures.DrawAll(board, flash, screen.ShakeX(), screen.ShakeY());
  screen.DrawAnimation(board);
}

void TLcfFieldScene::DrawTimers() {
  const TLcfgPartyInfo* party = &GameState().partyInfo;
  TLcfSystemGraphic* graphic = Ui().Graphic.get();
  if (!party || !graphic) return;
  const TLcfMessageWindow* window = FieldMessageWindow();
  const int y = window && window->IsOpen() && window->Position == 0 ? 220 : 4;
  TNimbraBoard& board = Runtime().Draw->Board;
  if (party->Timer(0).visible) graphic->DrawTimer(board, 4, y, party->Timer(0).frames);
  if (party->Timer(1).visible) graphic->DrawTimer(board, 276, y, party->Timer(1).frames);
}

}  // namespace qav
