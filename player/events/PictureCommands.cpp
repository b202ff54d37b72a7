// The picture commands. A picture number outside 1..50 from game data does nothing.
#include "player/events/PictureCommands.h"

#include "player/events/CommandContext.h"
#include "player/events/CommandWaits.h"
#include "player/events/EventWorld.h"
#include "player/events/ScripterHost.h"
#include "player/world/LGD_Picture.h"

namespace qav {

namespace {

// The number is checked before PictureAt is reached; null tells each handler to stop without
// touching a picture.
TLcfgPictureItem* Picture(TCommandContext& c) {
  if (!c.world || !TLcfgPicture::ValidNumber(c.Param(0))) return nullptr;
  return &c.world->pictures.PictureAt(c.Param(0));
}

// (p2, p3), or the variables they name when p1 is set.
std::pair<int32_t, int32_t> Place(TCommandContext& c) {
  // With p1 = 1, p2 = 10 and p3 = 11, the place is the values of variables 10 and 11, not (10,
  // 11).
  if (c.Param(1) != 0) return {c.host.Variable(c.Param(2)), c.host.Variable(c.Param(3))};
  return {c.Param(2), c.Param(3)};
}

}  // namespace

void CmdShowPicture(TCommandContext& c) {
  TLcfgPictureItem* picture = Picture(c);
  if (!picture) return;
  const auto [x, y] = Place(c);
  TPictureShow show;
  show.name = c.line.text;
  show.x = x;
  show.y = y;
  show.scrollsWithMap = c.Param(4) != 0;
  show.zoom = c.Param(5);
  show.topTransparency = c.Param(6);
  // Shorter lines use the top transparency for the bottom too.
  show.bottomTransparency = c.line.ParamCount() > 15 ? c.Param(14) : c.Param(6);
  show.transparentColor0 = c.Param(7) != 0;
  show.red = c.Param(8);
  show.green = c.Param(9);
  show.blue = c.Param(10);
  show.saturation = c.Param(11);
  show.effect = c.Param(12);
  show.effectStrength = c.Param(13);
  picture->Show(show);
}

void CmdMovePicture(TCommandContext& c) {
  TLcfgPictureItem* picture = Picture(c);
  if (!picture) return;
  const auto [x, y] = Place(c);
  TPictureMove move;
  move.x = x;
  move.y = y;
  move.zoom = c.Param(5);
  move.topTransparency = c.Param(6);
  // The bottom value sits in p16 here, because p14 and p15 hold the duration and the wait flag.
  move.bottomTransparency = c.line.ParamCount() > 16 ? c.Param(16) : c.Param(6);
  move.red = c.Param(8);
  move.green = c.Param(9);
  move.blue = c.Param(10);
  move.saturation = c.Param(11);
  move.effect = c.Param(12);
  move.effectStrength = c.Param(13);
  // The duration is converted once, so the move and the optional wait below use the same frame
  // count.
  move.frames = TenthsToFrames(c.Param(14));
  picture->Move(move);
  // Only the interpreter that ran the line waits; with p15 = 0 it goes on while the picture moves.
  if (c.Param(15) != 0) WaitFrames(c.scripter, move.frames);
}

void CmdErasePicture(TCommandContext& c) {
  if (TLcfgPictureItem* picture = Picture(c)) picture->Erase();
}

}  // namespace qav
